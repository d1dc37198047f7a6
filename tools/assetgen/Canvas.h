#pragma once
// Drawing helpers shared by the generators: an image surface with its Cairo context, colours,
// rounded shapes and text set in the DejaVu faces loaded straight from their font files (so the
// output does not depend on the machine's font configuration).

#include <cstdint>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an optional alpha.
Rgb Hex(std::uint32_t rgb, double alpha = 1.0);
Rgb Mix(const Rgb& a, const Rgb& b, double t);   // t = 0 gives a, 1 gives b
Rgb Lighter(const Rgb& c, double amount);         // towards white
Rgb Darker(const Rgb& c, double amount);          // towards black

enum class Font { Sans, SansBold, SansCondensedBold, Serif, SerifBold };

// One ARGB image being drawn. Saving writes a PNG and creates the folders on the way.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }
    int Width() const { return width; }
    int Height() const { return height; }

    void Save(const std::string& path) const;     // throws std::runtime_error on failure

private:
    int width, height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// ---- path and paint helpers (they act on the current path of cr) ----
void SetColor(cairo_t* cr, const Rgb& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void FillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& c);
void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
void RadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer);
// A soft shadow under the current path: fills it several times, growing and fading.
void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);

// ---- text ----
// The font face of a DejaVu file (from KV_FONT_DIR when set), loaded once and shared by every thread.
// Throws std::runtime_error when the font file cannot be read.
cairo_font_face_t* FontFace(Font font);
struct TextBox {
    double width, height;     // ink extents
    double bearingX, bearingY;
};
TextBox MeasureText(cairo_t* cr, Font font, double size, const std::string& text);
// Draws text whose ink box is centred on (cx, cy).
void CenteredText(cairo_t* cr, Font font, double size, const std::string& text, double cx, double cy, const Rgb& c);
// Largest size (up to maxSize) at which the text's ink fits in the box.
double FitTextSize(cairo_t* cr, Font font, double maxSize, const std::string& text, double maxWidth, double maxHeight);

// Deterministic pseudo-random numbers for textures (a fixed seed gives the same image every run).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    double Next();              // uniform in [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state;
};

} // namespace assetgen
