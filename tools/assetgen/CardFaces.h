#pragma once
// Card faces: corner indices, pip layouts for the number cards, drawn court figures, in several
// face themes that differ in colours, lettering and index size.

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Jobs.h"
#include "tools/assetgen/Suits.h"

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int CardWidth = 300;
inline constexpr int CardHeight = 420;
inline constexpr double CardRadius = 18;

struct FaceStyle {
    std::string id;             // folder name of the theme
    Rgb paper, border;
    Rgb suitColor[4];           // by suit value - 1
    Font indexFont;
    bool largeIndex;            // rank and suit side by side across the top, no lower corner
    Rgb robe[4];                // court robes by suit value - 1
    Rgb trim;                   // gold of crowns and robe bands
};

const std::vector<FaceStyle>& FaceStyles();

// Draws one face into the box (0, 0, CardWidth, CardHeight) of cr.
void DrawCardFace(cairo_t* cr, const FaceStyle& style, Suit suit, int rank);
// The blank card shape (paper and border) every face and back starts from; leaves the shape as
// the current path clipped.
void DrawCardBlank(cairo_t* cr, const Rgb& paper, const Rgb& border);

// Queues the faces of every theme and their thumbnails, under <root>/Themes/Faces/<id>/.
void QueueCardFaces(Jobs& jobs, const std::string& root);

// "<suit>_<rank two digits>.png", e.g. "hearts_01.png".
std::string FaceFileName(Suit suit, int rank);

} // namespace assetgen
