/*
 * Draws patterned card backs and writes each as a full-size image and a thumbnail. One style table
 * drives it all: its order gives the ids, the index that selects a back, and one job per row. A
 * back is built in layers: blank card, panel background, pattern clipped to the panel, panel
 * border, and the emblem on top. The pattern functions draw past the panel edges and depend on
 * that clip.
 */
#include "tools/assetgen/CardBacks.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <cmath>

namespace assetgen {

namespace {

// Doubles, so that W / 2 and the scale factors are not cut to whole numbers.
constexpr double W = CardWidth;
constexpr double H = CardHeight;
// Width of the blank card left showing around the panel.
constexpr double Margin = 16;

struct BackStyle {
    std::string id;
    Rgb base, light, dark;
    int pattern;   // which pattern is drawn on the panel
};

// The position of a row is the index taken by DrawCardBack and matches the order of CardBackIds,
// while the id also names the output folder.
const std::vector<BackStyle>& Styles()
{
    static const std::vector<BackStyle> styles = {
        {"Crimson", Hex(0xB71C1C), Hex(0xE35D5B), Hex(0x7F0000), 0},
        {"Navy", Hex(0x1A3A7A), Hex(0x4F74C4), Hex(0x0B1F4A), 1},
        {"Emerald", Hex(0x1B6B43), Hex(0x4CAF7A), Hex(0x0B3D24), 2},
        {"Royal", Hex(0x5B2A86), Hex(0x9A6AC9), Hex(0x351551), 3},
        {"Midnight", Hex(0x1F2430), Hex(0xE8B84A), Hex(0x0E1118), 4},
        {"Sunset", Hex(0xE8613C), Hex(0xF7B267), Hex(0xA4303F), 5},
    };
    return styles;
}

void Lattice(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    const double step = 22;
    cairo_set_line_width(cr, 2.2);
    SetColor(cr, s.light);
    // Each diagonal runs h sideways while it crosses the panel, so the first must start h left of
    // it to cover the left corners.
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, x + d, y);
        cairo_line_to(cr, x + d + h, y + h);
        cairo_move_to(cr, x + d, y + h);
        cairo_line_to(cr, x + d + h, y);
    }
    cairo_stroke(cr);
    // small dots in the lattice cells
    SetColor(cr, Lighter(s.light, 0.4));
    for (double d = -h; d < w + h; d += step)
        for (double e = 0; e < h + step; e += step) {
            // Starts each dot separately, or Cairo would link the circles with lines that show up
            // in the fill.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + d + e / 2 + step / 2, y + e / 2 - d / 2 + h / 2, 1.6, 0, 2 * M_PI);
        }
    cairo_fill(cr);
}

void Frames(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    SetColor(cr, s.light);
    for (double gy = y + 10; gy < y + h; gy += 16)
        for (double gx = x + 10 + (static_cast<int>((gy - y) / 16) % 2) * 8; gx < x + w; gx += 16) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, gx, gy, 2.4, 0, 2 * M_PI);
        }
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < 4; ++i) {
        // Insets of 10, 24, 38 and 52, taken off both sides, give four nested frames.
        const double inset = 10 + i * 14;
        cairo_new_path(cr);
        RoundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 14);
        SetColor(cr, i % 2 ? s.dark : Lighter(s.light, 0.3));
        cairo_stroke(cr);
    }
}

void Chevrons(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    const double step = 24;
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    int row = 0;
    // Rows and columns start one step outside the panel, so the ends of the zigzags fall outside
    // the clip.
    for (double gy = y - step; gy < y + h + step; gy += step, ++row) {
        cairo_new_path(cr);
        for (double gx = x - step; gx < x + w + step; gx += step) {
            // The first call of a row has no current point and acts as a move. Each pass then goes
            // 12 right and 12 down, and the next one climbs back to the row's height.
            cairo_line_to(cr, gx, gy);
            cairo_line_to(cr, gx + step / 2, gy + step / 2);
        }
        SetColor(cr, row % 2 ? s.light : s.dark);
        cairo_stroke(cr);
    }
}

void Rosettes(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    const double r = 20;
    cairo_set_line_width(cr, 1.8);
    SetColor(cr, s.light);
    // The spacing equals the radius, so each circle passes through the centres of its neighbours
    // and the overlaps form petals.
    for (double gy = y; gy < y + h + r; gy += r)
        for (double gx = x; gx < x + w + r; gx += r) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, gx, gy, r, 0, 2 * M_PI);
        }
    cairo_stroke(cr);
}

// Adds a five-pointed star to the path as ten corners, 36 degrees apart, alternating between the
// outer and inner radius. Without rotation the first corner points up, as y grows downwards. The
// path must have no current point beforehand, or a line would lead from it to the star.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation)
{
    for (int i = 0; i < 10; ++i) {
        const double a = rotation - M_PI / 2 + M_PI * i / 5;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void Stars(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    // A new generator with a fixed seed on each call, so the full-size back and its thumbnail show
    // the same stars.
    Noise noise(7);
    SetColor(cr, Hex(0xFFFFFF, 0.55));
    for (int i = 0; i < 90; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + noise.Next() * w, y + noise.Next() * h, noise.Range(0.6, 1.6), 0, 2 * M_PI);
    }
    cairo_fill(cr);
    SetColor(cr, s.light);
    for (double gy = y + 24; gy < y + h; gy += 44)
        for (double gx = x + 24 + (static_cast<int>((gy - y) / 44) % 2) * 22; gx < x + w; gx += 44) {
            cairo_new_path(cr);
            Star(cr, gx, gy, 7, 3, 0);
            cairo_fill(cr);
        }
}

void Waves(cairo_t* cr, const BackStyle& s, double x, double y, double w, double h)
{
    cairo_set_line_width(cr, 3);
    int row = 0;
    for (double gy = y; gy < y + h + 20; gy += 14, ++row) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - 10, gy);
        // Each curve is an S 40 wide that rises first and then dips. It leaves and arrives in the
        // same direction, so the pieces join without a kink.
        for (double gx = x - 10; gx < x + w + 20; gx += 40)
            cairo_curve_to(cr, gx + 10, gy - 10, gx + 30, gy + 10, gx + 40, gy);
        SetColor(cr, row % 3 == 0 ? Lighter(s.light, 0.35) : Hex(0xFFFFFF, 0.22));
        cairo_stroke(cr);
    }
}

void Emblem(cairo_t* cr, const BackStyle& s)
{
    const double cx = W / 2, cy = H / 2;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 58, 0, 2 * M_PI);
    SetColor(cr, s.dark);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xFFFFFF, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
    SetColor(cr, s.light);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // the four suits around the centre
    const Suit order[4] = {Suit::Spades, Suit::Hearts, Suit::Clubs, Suit::Diamonds};
    // Steps of 90 degrees from the top, clockwise on screen: spades above, hearts right, clubs
    // below, diamonds left.
    for (int i = 0; i < 4; ++i) {
        const double a = -M_PI / 2 + M_PI / 2 * i;
        cairo_new_path(cr);
        SuitPath(cr, order[i], cx + std::cos(a) * 26, cy + std::sin(a) * 26, 24);
        SetColor(cr, Hex(0xFFFFFF, 0.95));
        cairo_fill(cr);
    }
}

} // namespace

const std::vector<std::string>& CardBackIds()
{
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (const BackStyle& s : Styles())
            v.push_back(s.id);
        return v;
    }();
    return ids;
}

void DrawCardBack(cairo_t* cr, std::size_t index)
{
    // An index outside the table throws std::out_of_range before anything is drawn.
    const BackStyle& s = Styles().at(index);
    cairo_save(cr);
    DrawCardBlank(cr, Hex(0xFFFFFF), Hex(0xB8B8B8));
    const double x = Margin, y = Margin, w = W - 2 * Margin, h = H - 2 * Margin;
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, CardRadius - 6);
    cairo_save(cr);
    // Keeps the panel path for the background fill below, while the clip confines that fill and
    // the pattern.
    cairo_clip_preserve(cr);
    if (s.pattern == 5)
        VerticalGradient(cr, y, y + h, s.light, s.base);
    else
        RadialGradient(cr, W / 2, H / 2, H * 0.6, Lighter(s.base, 0.12), Darker(s.base, 0.2));
    cairo_fill(cr);
    cairo_new_path(cr);
    switch (s.pattern) {
    case 0: Lattice(cr, s, x, y, w, h); break;
    case 1: Frames(cr, s, x, y, w, h); break;
    case 2: Chevrons(cr, s, x, y, w, h); break;
    case 3: Rosettes(cr, s, x, y, w, h); break;
    case 4: Stars(cr, s, x, y, w, h); break;
    default: Waves(cr, s, x, y, w, h); break;
    }
    // Lifts the clip before the border is stroked. The stroke is centred on the panel edge, so the
    // clip would cut away its outer half.
    cairo_restore(cr);
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, CardRadius - 6);
    SetColor(cr, s.dark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Emblem(cr, s);
    cairo_restore(cr);
}

void QueueCardBacks(Jobs& jobs, const std::string& root)
{
    for (std::size_t i = 0; i < Styles().size(); ++i) {
        const std::string dir = root + "/Themes/Backs/" + Styles()[i].id + "/";
        // The index and folder are captured by value, so the job does not depend on variables that
        // end with this loop pass.
        jobs.Add("back " + Styles()[i].id, [i, dir] {
            {
                // The inner block releases the full-size image before the thumbnail is created.
                Canvas c(CardWidth, CardHeight);
                DrawCardBack(c.Cr(), i);
                c.Save(dir + "back.png");
            }
            Canvas t(240, 240);
            cairo_t* cr = t.Cr();
            // Scales the card to 220 high, which leaves 10 above and below in the 240 square. It
            // is centred sideways, and the drawing after this uses card units.
            const double scale = 220.0 / H;
            cairo_translate(cr, 120 - W * scale / 2, 10);
            cairo_scale(cr, scale, scale);
            cairo_new_path(cr);
            RoundedRect(cr, 0, 0, W, H, CardRadius);
            // The shadow comes before the card, which then covers its middle and leaves only the
            // soft rim visible. Offset and spread are in card units and shrink with the scale.
            SoftShadow(cr, 3, 5, 6, 0.35);
            DrawCardBack(cr, i);
            t.Save(dir + "thumbnail.png");
        });
    }
}

} // namespace assetgen
