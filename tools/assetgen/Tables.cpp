/*
 * Paints the artwork of each table theme: backgrounds for both orientations, HUD ribbons,
 * more-games tabs and a thumbnail. A row of the style list supplies the colours, the surface and
 * the noise seed. DrawTable lays down the light, the surface pattern, the vignette and the grain
 * in that order, and the thumbnail reuses it beneath a fan of cards. QueueTables adds three jobs
 * per style; each draws on its own canvases and shares only the constant style list with the
 * others.
 */
#include "tools/assetgen/Tables.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CardBacks.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

enum class Surface { Felt, Wood, Damask, Slate };

struct TableStyle {
    std::string id;
    Rgb centre, edge;       // radial light of the table
    Rgb accent;             // ribbon highlight and more-games tab
    Surface surface;
    std::uint32_t seed;
};

const std::vector<TableStyle>& Styles()
{
    // One row makes a whole theme, and its id is also its folder name. The list lives until the
    // program ends, so queued jobs may keep references to its rows.
    static const std::vector<TableStyle> styles = {
        {"GreenFelt", Hex(0x2E8B57), Hex(0x0F4A2A), Hex(0xF2C94C), Surface::Felt, 11},
        {"BlueFelt", Hex(0x2F6FB0), Hex(0x0D2B52), Hex(0x7FD1FF), Surface::Felt, 12},
        {"Walnut", Hex(0x8B5A2B), Hex(0x3E2412), Hex(0xFFB74D), Surface::Wood, 13},
        {"Burgundy", Hex(0x8E2437), Hex(0x3D0B16), Hex(0xF4D27A), Surface::Damask, 14},
        {"Slate", Hex(0x3F5563), Hex(0x151E24), Hex(0x4DD0E1), Surface::Slate, 15},
    };
    return styles;
}

// Adds a fine, fixed grain to the pixels so that large flat areas do not band.
void Grain(Canvas& c, std::uint32_t seed, int amplitude)
{
    // Cairo must finish pending drawing before the pixels are touched directly, and be told of the
    // change afterwards by cairo_surface_mark_dirty.
    cairo_surface_flush(c.Surface());
    unsigned char* data = cairo_image_surface_get_data(c.Surface());
    const int stride = cairo_image_surface_get_stride(c.Surface());
    Noise noise(seed);
    for (int y = 0; y < c.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < c.Width(); ++x) {
            // Gives a whole number from -amplitude to amplitude. With amplitude 3, a draw of 0.5
            // becomes int(3.5) - 3 = 0, and a draw of 0.9 becomes int(6.3) - 3 = 3.
            const int d = static_cast<int>(noise.Next() * (2 * amplitude + 1)) - amplitude;
            std::uint32_t p = row[x];
            // The same offset goes to all three colour channels, so the grain changes brightness
            // rather than hue. Clamping stops a result outside 0 to 255 from spilling into the
            // neighbouring channel.
            auto channel = [&](int shift) {
                const int v = std::clamp(static_cast<int>((p >> shift) & 0xFF) + d, 0, 255);
                return static_cast<std::uint32_t>(v) << shift;
            };
            row[x] = (p & 0xFF000000u) | channel(16) | channel(8) | channel(0);
        }
    }
    cairo_surface_mark_dirty(c.Surface());
}

void WoodGrain(cairo_t* cr, const TableStyle& s, double w, double h, bool portrait)
{
    // planks run across the longer side
    Noise noise(s.seed);
    // Five planks share the shorter side of a background: both 900 x 1600 and 1600 x 900 give
    // planks 180 wide and 1600 long.
    const double plank = portrait ? w / 5 : h / 5;
    const double length = portrait ? h : w;
    const int planks = static_cast<int>(std::ceil((portrait ? w : h) / plank));
    cairo_save(cr);
    // For landscape, the axes are turned so that local x runs up from the bottom edge and local y
    // runs to the right. The loop below can then draw upright planks in both cases.
    if (!portrait) {
        cairo_translate(cr, 0, h);
        cairo_rotate(cr, -M_PI / 2);
    }
    for (int i = 0; i < planks; ++i) {
        const double x0 = i * plank;
        // tone of the plank
        cairo_new_path(cr);
        cairo_rectangle(cr, x0, 0, plank, length);
        SetColor(cr, Hex(0xFFFFFF, noise.Range(0.0, 0.06)));
        cairo_fill(cr);
        // grain lines
        for (int g = 0; g < 14; ++g) {
            // Keeps the middle of each line at least 6 units inside its plank, which needs planks
            // wider than 12; the 240-pixel thumbnail still has 48.
            const double gx = x0 + noise.Range(6, plank - 6);
            const double amp = noise.Range(2, 9);
            const double period = noise.Range(140, 320);
            const double phase = noise.Range(0, 2 * M_PI);
            cairo_new_path(cr);
            // The first cairo_line_to on an empty path only sets the starting point. A step of 12
            // gives at least 11 points per wave at the shortest period of 140, enough to look
            // smooth.
            for (double y = 0; y <= length; y += 12)
                cairo_line_to(cr, gx + amp * std::sin(y / period * 2 * M_PI + phase), y);
            SetColor(cr, Hex(0x2A160A, noise.Range(0.12, 0.3)));
            cairo_set_line_width(cr, noise.Range(0.8, 2.4));
            cairo_stroke(cr);
        }
        // the joint between planks
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 0.5, 0);
        cairo_line_to(cr, x0 + 0.5, length);
        SetColor(cr, Hex(0x1A0D05, 0.55));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void DamaskPattern(cairo_t* cr, double w, double h)
{
    const double step = 120;
    int row = 0;
    // Rows begin above the top edge and run past the bottom one, so motifs are cut off by the
    // border instead of leaving a bare margin.
    for (double y = -step / 2; y < h + step; y += step * 0.5, ++row) {
        // Odd rows shift by 60, half a step, which sets the motifs in a diagonal lattice.
        const double offset = (row % 2) * step / 2;
        for (double x = -step / 2 + offset; x < w + step; x += step) {
            cairo_new_path(cr);
            // The mask wraps the index into the four suits: row 3 at x = 240 gives 3 + 2 = 5, and
            // 5 & 3 = 1, a spade.
            SuitPath(cr, AllSuits[(row + static_cast<int>(x / step)) & 3], x, y, 30);
            SetColor(cr, Hex(0xFFFFFF, 0.045));
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 40, 0, 2 * M_PI);
            SetColor(cr, Hex(0xFFFFFF, 0.03));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
}

void SlatePattern(cairo_t* cr, double w, double h)
{
    const double step = 90;
    cairo_set_line_width(cr, 1.5);
    // Each line leans sideways by 0.58 of the height, so starting a full height to the left still
    // covers the left edge with lines of both directions.
    for (double d = -h; d < w + h; d += step) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h * 0.58, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h * 0.58, 0);
    }
    // All lines form one path with a single stroke, so the faint white does not add up where they
    // cross.
    SetColor(cr, Hex(0xFFFFFF, 0.035));
    cairo_stroke(cr);
}

void FeltPattern(cairo_t* cr, double w, double h)
{
    // a faint double line around the playing area, as on a card table
    const double inset = std::min(w, h) * 0.04;
    // The second line sits 10 units further in. With a short side of 900 the insets are 36 and 46,
    // and width and height shrink by twice that.
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        RoundedRect(cr, inset + i * 10, inset + i * 10, w - 2 * (inset + i * 10), h - 2 * (inset + i * 10), 40);
        SetColor(cr, Hex(0xFFFFFF, 0.06));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void DrawTable(Canvas& c, const TableStyle& s, bool portrait)
{
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // The light sits a little above the middle. At 900 x 1600 its radius is about 1138 while the
    // farthest corner is about 1031 away, so even the corners stay just short of the pure edge
    // colour.
    RadialGradient(cr, w / 2, h * 0.42, std::hypot(w, h) * 0.62, s.centre, s.edge);
    cairo_fill(cr);
    switch (s.surface) {
    case Surface::Felt: FeltPattern(cr, w, h); break;
    case Surface::Wood: WoodGrain(cr, s, w, h, portrait); break;
    case Surface::Damask: DamaskPattern(cr, w, h); break;
    case Surface::Slate: SlatePattern(cr, w, h); break;
    }
    // vignette
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    // Transparent in the middle and darkest at the corners, so it deepens the light below without
    // hiding the pattern.
    RadialGradient(cr, w / 2, h / 2, std::hypot(w, h) * 0.55, Hex(0x000000, 0.0), Hex(0x000000, 0.35));
    cairo_fill(cr);
    // The grain comes last so that it also breaks up the smooth steps of the vignette. Felt gets a
    // stronger one for a rougher cloth look.
    Grain(c, s.seed, s.surface == Surface::Felt ? 5 : 3);
}

// The bar behind the HUD buttons: dark glass tinted by the table, a light rim on top.
void DrawRibbon(Canvas& c, const TableStyle& s)
{
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    VerticalGradient(cr, 0, h, Darker(s.edge, 0.05), Darker(s.edge, 0.55));
    cairo_fill(cr);
    // The gloss fades to nothing at 45% of the height, so its lower end shows no edge.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.45);
    VerticalGradient(cr, 0, h * 0.45, Hex(0xFFFFFF, 0.12), Hex(0xFFFFFF, 0.0));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, 4);
    SetColor(cr, Mix(s.accent, Hex(0xFFFFFF), 0.2));
    cairo_fill(cr);
    // A thin dark line right under the 4-pixel rim sets it off from the glass.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 4, w, 2);
    SetColor(cr, Hex(0x000000, 0.35));
    cairo_fill(cr);
}

// The tab of the more-games button: a rounded ribbon in the table's accent colour.
void DrawMoreGames(Canvas& c, const TableStyle& s)
{
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    const double m = 6;
    cairo_new_path(cr);
    // The margin and the 4 extra units taken off the height leave room for the shadow, which falls
    // 3 units downwards.
    RoundedRect(cr, m, m, w - 2 * m, h - 2 * m - 4, (h - 2 * m) / 2);
    SoftShadow(cr, 0, 3, 3, 0.4);
    VerticalGradient(cr, m, h - m, Lighter(s.accent, 0.25), Darker(s.accent, 0.25));
    // The path is kept because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(s.accent, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The radius is half the height of the highlight, which gives it round ends: at h = 112 it is
    // 42 high with a radius of 21.
    RoundedRect(cr, m + 8, m + 4, w - 2 * m - 16, (h - 2 * m) * 0.42, (h - 2 * m) * 0.21);
    SetColor(cr, Hex(0xFFFFFF, 0.25));
    cairo_fill(cr);
}

// A small table with a fan of three cards.
void DrawThumbnail(Canvas& c, const TableStyle& s, std::size_t index)
{
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    {
        // The table gets its own canvas because DrawTable fills, and Grain alters, every pixel;
        // only the part inside the rounded frame is then copied over.
        Canvas table(static_cast<int>(w), static_cast<int>(h));
        DrawTable(table, s, true);
        cairo_new_path(cr);
        RoundedRect(cr, 4, 4, w - 8, h - 8, 26);
        cairo_save(cr);
        // Clipping keeps the path, and the restore lifts the clip but not the path. The border can
        // then be stroked at its full width instead of losing its outer half.
        cairo_clip_preserve(cr);
        cairo_set_source_surface(cr, table.Surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        SetColor(cr, Hex(0xFFFFFF, 0.85));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    const FaceStyle& face = FaceStyles().front();
    const double scale = 0.24;
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // Transforms act on the card in reverse order: it is centred on the origin, scaled to
        // 0.24, tilted about its own middle by -0.12, 0 or 0.12 radians, and moved to its place 44
        // units from the next.
        cairo_translate(cr, w / 2 + (i - 1) * 44, h / 2 + 30);
        cairo_rotate(cr, (i - 1) * 0.12);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -CardWidth / 2.0, -CardHeight / 2.0);
        cairo_new_path(cr);
        RoundedRect(cr, 0, 0, CardWidth, CardHeight, CardRadius);
        SoftShadow(cr, 2, 4, 6, 0.4);
        // The left card shows a back chosen by the theme's index, wrapped in case there are fewer
        // backs than themes. The ace of hearts and the king of spades follow, each overlapping the
        // card before it.
        if (i == 0)
            DrawCardBack(cr, index % CardBackIds().size());
        else
            DrawCardFace(cr, face, i == 1 ? Suit::Hearts : Suit::Spades, i == 1 ? 1 : 13);
        cairo_restore(cr);
    }
}

} // namespace

const std::vector<std::string>& TableIds()
{
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> v;
        for (const TableStyle& s : Styles())
            v.push_back(s.id);
        return v;
    }();
    return ids;
}

void QueueTables(Jobs& jobs, const std::string& root)
{
    for (std::size_t i = 0; i < Styles().size(); ++i) {
        const TableStyle& s = Styles()[i];
        const std::string dir = root + "/Themes/Boards/" + s.id + "/";
        // The style is captured by reference because it belongs to the static list; dir is a local
        // of the loop and must be copied, as the job runs later.
        jobs.Add("table portrait " + s.id, [&s, dir] {
            Canvas c(900, 1600);
            DrawTable(c, s, true);
            c.Save(dir + "background_portrait.png");
        });
        jobs.Add("table landscape " + s.id, [&s, dir] {
            Canvas c(1600, 900);
            DrawTable(c, s, false);
            c.Save(dir + "background_landscape.png");
        });
        jobs.Add("table ribbons " + s.id, [&s, i, dir] {
            {
                // Each block releases its canvas before the next one is created, which limits the
                // memory a job holds.
                Canvas c(900, 180);
                DrawRibbon(c, s);
                c.Save(dir + "ribbon_portrait.png");
            }
            {
                Canvas c(1600, 140);
                DrawRibbon(c, s);
                c.Save(dir + "ribbon_landscape.png");
            }
            {
                Canvas c(360, 112);
                DrawMoreGames(c, s);
                c.Save(dir + "moregames_portrait.png");
            }
            {
                Canvas c(300, 96);
                DrawMoreGames(c, s);
                c.Save(dir + "moregames_landscape.png");
            }
            Canvas t(240, 240);
            DrawThumbnail(t, s, i);
            t.Save(dir + "thumbnail.png");
        });
    }
}

} // namespace assetgen
