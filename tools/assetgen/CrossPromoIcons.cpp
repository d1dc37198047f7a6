/*
 * Renders a set of square game icons and reports their keys. A single table pairs each key with a
 * ground colour and a motif function; rendering paints the coloured rounded square first and then
 * calls the motif with the same colour, from which most shades are derived. The key list and the
 * file names both come from that table, so a new entry extends both. Motifs use fixed canvas
 * coordinates and are not clipped to the square, so they must keep inside it themselves.
 */
#include "tools/assetgen/CrossPromoIcons.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr double S = CrossPromoIconSize;

struct Game {
    const char* key;
    std::uint32_t colour;
    std::function<void(cairo_t*, const Rgb&)> motif;   // drawn in white over the ground
};

// Draws a card centred on (cx, cy) and turned about that point. The shadow goes first and has to
// leave the path in place, because the white fill right after it uses the same outline.
void Card(cairo_t* cr, double cx, double cy, double w, double h, double angle, Suit suit, const Rgb& ground)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    RoundedRect(cr, -w / 2, -h / 2, w, h, w * 0.12);
    SoftShadow(cr, 3, 5, 6, 0.25);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_new_path(cr);
    SuitPath(cr, suit, 0, 0, h * 0.42);
    SetColor(cr, IsRed(suit) ? Hex(0xD32F2F) : Darker(ground, 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Grid(cairo_t* cr, const Rgb& ground)
{
    const double x0 = 58, size = 140, cell = size / 3;
    FillRoundedRect(cr, x0, x0, size, size, 10, Hex(0xFFFFFF));
    SetColor(cr, Darker(ground, 0.3));
    cairo_set_line_width(cr, 3);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x0 + i * cell, x0 + 6);
        cairo_line_to(cr, x0 + i * cell, x0 + size - 6);
        cairo_move_to(cr, x0 + 6, x0 + i * cell);
        cairo_line_to(cr, x0 + size - 6, x0 + i * cell);
    }
    cairo_stroke(cr);
    const char* digits[9] = {"5", "", "3", "", "9", "", "1", "", "7"};
    for (int i = 0; i < 9; ++i) {
        if (!*digits[i]) continue;
        // The remainder gives the column and the quotient the row, with 0.5 added to reach the
        // cell's middle. Index 6 is column 0, row 2: x = 58 + 23.3 = 81.3 and y = 58 + 116.7 =
        // 174.7.
        CenteredText(cr, Font::SansBold, 34, digits[i], x0 + (i % 3 + 0.5) * cell, x0 + (i / 3 + 0.5) * cell, ground);
    }
}

void Tile(cairo_t* cr, const Rgb& ground)
{
    FillRoundedRect(cr, 78, 52, 108, 150, 14, Darker(ground, 0.35));
    FillRoundedRect(cr, 70, 44, 108, 150, 14, Hex(0xFFF8E1));
    // The middle dot is the centre of the front face, (70 + 54, 44 + 75), and the other two lie 24
    // across and 39 down from it in opposite directions.
    const double dots[3][2] = {{100, 80}, {124, 119}, {148, 158}};
    for (const auto& d : dots) {
        cairo_new_path(cr);
        cairo_arc(cr, d[0], d[1], 16, 0, 2 * M_PI);
        SetColor(cr, ground);
        cairo_fill(cr);
    }
}

void Letters(cairo_t* cr, const Rgb& ground)
{
    FillRoundedRect(cr, 48, 70, 76, 96, 12, Hex(0xFFFFFF));
    FillRoundedRect(cr, 132, 90, 76, 96, 12, Hex(0xFFFFFF));
    CenteredText(cr, Font::SansBold, 62, "W", 86, 118, Darker(ground, 0.35));
    CenteredText(cr, Font::SansBold, 62, "L", 170, 138, Darker(ground, 0.35));
}

void Web(cairo_t* cr, const Rgb&)
{
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 5);
    const double cx = S / 2, cy = S / 2;
    for (int i = 0; i < 8; ++i) {
        const double a = M_PI * i / 4;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * 92, cy + std::sin(a) * 92);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    for (double r : {28.0, 56.0, 84.0}) {
        cairo_new_path(cr);
        // Nine points for eight corners: the last repeats the first and closes the ring. On an
        // empty path cairo treats the first line_to as a move_to, which is why each ring starts
        // with a new path.
        for (int i = 0; i <= 8; ++i) {
            const double a = M_PI * i / 4;
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx + 20, cy + 38, 14, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Pyramid(cairo_t* cr, const Rgb& ground)
{
    const double w = 34, h = 44;
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i <= row; ++i) {
            // Centres a row of row + 1 cards with a step of 38; the last row starts at 128 - 76 =
            // 52. Rows are also 38 apart but cards are 44 high, so each row covers the bottom 6
            // units of the one above.
            const double x = S / 2 - (row + 1) * (w + 4) / 2 + i * (w + 4);
            const double y = 50 + row * (h - 6);
            cairo_new_path(cr);
            RoundedRect(cr, x, y, w, h, 5);
            SetColor(cr, Hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            SetColor(cr, Darker(ground, 0.35));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

void Knight(cairo_t* cr, const Rgb&)
{
    // A board corner and a knight glyph of the DejaVu face.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if ((i + j) % 2) continue;
            cairo_rectangle(cr, 48 + i * 40, 48 + j * 40, 40, 40);
        }
    }
    SetColor(cr, Hex(0xFFFFFF, 0.18));
    cairo_fill(cr);
    CenteredText(cr, Font::Sans, 150, "\u265E", S / 2, S / 2 + 4, Hex(0xFFFFFF));
}

void Puzzle(cairo_t* cr, const Rgb& ground)
{
    // Four pieces with knobs.
    const Rgb colours[4] = {Hex(0xFFFFFF), Lighter(ground, 0.55), Lighter(ground, 0.55), Hex(0xFFFFFF)};
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + (i % 2) * 70, y = 60 + (i / 2) * 70;
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y, 66, 66);
        SetColor(cr, colours[i]);
        cairo_fill(cr);
        cairo_new_path(cr);
        // Left-hand pieces get a knob on the right edge and upper pieces one on the bottom edge.
        // Piece 0 gets both: cairo joins the two circles with a line, which closing the path
        // retraces, so it adds no area. Piece 3 gets none.
        if (i % 2 == 0) cairo_arc(cr, x + 66, y + 33, 12, 0, 2 * M_PI);
        if (i / 2 == 0) cairo_arc(cr, x + 33, y + 66, 12, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

const std::vector<Game>& Games()
{
    static const std::vector<Game> games{
        {"freecell", 0x00897B, [](cairo_t* cr, const Rgb& g) {
             // Centres run from 70 to 184 in steps of 38 and tilts from -0.18 to 0.18 radians, so
             // each 64-wide card partly covers the one before.
             for (int i = 0; i < 4; ++i) Card(cr, 70 + i * 38, 128, 64, 92, (i - 1.5) * 0.12, AllSuits[i], g);
         }},
        {"sudoku", 0x3949AB, Grid},
        {"solitaire", 0x2E7D32, [](cairo_t* cr, const Rgb& g) {
             Card(cr, 104, 132, 88, 124, -0.2, Suit::Hearts, g);
             Card(cr, 152, 124, 88, 124, 0.15, Suit::Spades, g);
         }},
        {"mahjong", 0xC62828, Tile},
        {"wordlantern", 0xFF8F00, Letters},
        {"spider", 0x6A1B9A, Web},
        {"pyramid", 0xC89B1E, Pyramid},
        {"chess", 0x37474F, Knight},
        {"jigsaw", 0x0288D1, Puzzle},
    };
    return games;
}

void Render(const Game& game, const std::string& path)
{
    Canvas canvas(CrossPromoIconSize, CrossPromoIconSize);
    cairo_t* cr = canvas.Cr();
    const Rgb ground = Hex(game.colour);
    cairo_new_path(cr);
    RoundedRect(cr, 8, 8, S - 16, S - 16, 48);
    VerticalGradient(cr, 8, S - 8, Lighter(ground, 0.25), Darker(ground, 0.2));
    cairo_fill(cr);
    game.motif(cr, ground);
    canvas.Save(path);
}

} // namespace

const std::vector<std::string>& CrossPromoIconKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const Game& game : Games()) list.emplace_back(game.key);
        return list;
    }();
    return keys;
}

void QueueCrossPromoIcons(Jobs& jobs, const std::string& root)
{
    // The root is copied into the job, which runs after this function has returned.
    jobs.Add("cross-promotion icons", [root] {
        for (const Game& game : Games()) Render(game, root + "/CrossPromo/Icons/icon_" + game.key + ".png");
    });
}

} // namespace assetgen
