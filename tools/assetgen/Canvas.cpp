/*
 * Wraps Cairo and FreeType for drawing into an image and saving it as PNG. The colour, path and
 * gradient helpers work on the caller's Cairo context and leave their result there, as a source or
 * a current path, so the order of calls matters. Text goes through one route: a font face is
 * fetched from a shared, locked cache, selected on the context, measured, and then drawn or scaled
 * to fit. The noise generator stands apart and keeps its own state.
 */
#include "tools/assetgen/Canvas.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace assetgen {

Rgb Hex(std::uint32_t rgb, double alpha)
{
    // Each byte is mapped from 0..255 to 0..1: 0xE53935 gives a red of 229 / 255, about 0.90.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White takes the alpha of c, so mixing changes the colour but not the opacity. Darker does the
// same with black.
Rgb Lighter(const Rgb& c, double amount) { return Mix(c, {1, 1, 1, c.a}, amount); }
Rgb Darker(const Rgb& c, double amount) { return Mix(c, {0, 0, 0, c.a}, amount); }

Canvas::Canvas(int w, int h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface))
{
    // Cairo reports a failed creation through the object's status and not through a null pointer,
    // so both objects are asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " image");
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void Canvas::Save(const std::string& path) const
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Finishes any pending drawing, so that the pixels are complete before they are written.
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void SetColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // A radius above half of a side would make the corner arcs overlap. A 10 by 40 box with radius
    // 14 is drawn with radius 5.
    radius = std::min({radius, w / 2, h / 2});
    // Without a new sub-path Cairo would join the previous current point to the first arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& c)
{
    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, radius);
    SetColor(cr, c);
    cairo_fill(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so only the local one is dropped here.
    cairo_pattern_destroy(p);
}

void RadialGradient(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha)
{
    // The path is kept as a copy because the loop replaces the current path and the final fill
    // consumes it.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    const int steps = 6;
    // Goes from the widest layer to the narrowest. With spread 6 the strokes are 12, 10, 8, 6, 4
    // and 2 wide and reach 6 down to 1 units past the edge, half of their width. The layers pile
    // up towards the shape, so the shadow is darkest there and fades outwards.
    for (int i = steps; i >= 1; --i) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, spread * 2.0 * i / steps);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // Restoring undoes the offset but not the path, which Cairo keeps outside the saved state. The
    // original path is therefore put back by hand, so the caller can go on to fill it.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

// ---- fonts ----

namespace {

const char* FontFile(Font font)
{
    switch (font) {
    case Font::Sans: return "DejaVuSans.ttf";
    case Font::SansBold: return "DejaVuSans-Bold.ttf";
    case Font::SansCondensedBold: return "DejaVuSansCondensed-Bold.ttf";
    case Font::Serif: return "DejaVuSerif.ttf";
    case Font::SerifBold: return "DejaVuSerif-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

std::string FontDirectory()
{
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("KV_FONT_DIR"); dir && *dir)
        return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

// Only the address of this key matters to Cairo, so it has to be one object that lives as long as
// the faces.
const cairo_user_data_key_t faceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// One FreeType library and its faces for the whole run, kept until the program ends. Cairo locks a
// FreeType face while it uses it, so the faces may be shared by the worker threads.
struct FontCache {
    std::mutex mutex;
    FT_Library library = nullptr;
    // Indexed by the value of Font. A new enumerator needs a larger array here and a case in
    // FontFile.
    std::array<cairo_font_face_t*, 5> faces{};
};

FontCache& Fonts()
{
    static FontCache cache;
    return cache;
}

} // namespace

cairo_font_face_t* FontFace(Font font)
{
    FontCache& cache = Fonts();
    // Held during loading too, so two threads asking for the same font cannot both load it, and
    // calls that open faces on the shared library do not overlap.
    std::lock_guard lock(cache.mutex);
    auto& slot = cache.faces[static_cast<std::size_t>(font)];
    if (slot)
        return slot;
    if (!cache.library && FT_Init_FreeType(&cache.library) != 0)
        throw std::runtime_error("cannot start FreeType");
    const std::string path = FontDirectory() + "/" + FontFile(font);
    FT_Face face = nullptr;
    if (FT_New_Face(cache.library, path.c_str(), 0, &face) != 0)
        throw std::runtime_error("cannot read font " + path);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Ties the FreeType face to the Cairo face, so DoneFace runs only once Cairo has let go of it.
    // If that fails, the Cairo face is released first because it still refers to the other.
    if (cairo_font_face_set_user_data(cf, &faceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cf);
        FT_Done_Face(face);
        throw std::runtime_error("cannot attach font " + path);
    }
    // Filled only after every step has succeeded, so a failed load leaves the slot empty and the
    // next call tries again.
    slot = cf;
    return cf;
}

namespace {
// Hinting is switched off for both shapes and metrics, so text extents grow in proportion to the
// size. FitTextSize relies on that when it scales a single measurement.
void SelectFont(cairo_t* cr, Font font, double size)
{
    cairo_set_font_face(cr, FontFace(font));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}
} // namespace

TextBox MeasureText(cairo_t* cr, Font font, double size, const std::string& text)
{
    SelectFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing};
}

void CenteredText(cairo_t* cr, Font font, double size, const std::string& text, double cx, double cy, const Rgb& c)
{
    // Measuring also leaves the font selected on the context, and the text path below uses it.
    const TextBox box = MeasureText(cr, font, size, text);
    cairo_new_path(cr);
    // The bearings lead from the text origin to the ink box. For ink 20 wide with bearing 2 and cx
    // 100, the origin is at 88 and the ink covers 90 to 110.
    cairo_move_to(cr, cx - box.width / 2 - box.bearingX, cy - box.height / 2 - box.bearingY);
    cairo_text_path(cr, text.c_str());
    SetColor(cr, c);
    cairo_fill(cr);
}

double FitTextSize(cairo_t* cr, Font font, double maxSize, const std::string& text, double maxWidth, double maxHeight)
{
    // Measured once at the largest size, then shrunk by the tighter limit and never enlarged. At
    // size 40, ink 120 wide in a box of 90 gives 0.75 and size 30. Empty text has no extent, so
    // neither division is reached.
    const TextBox box = MeasureText(cr, font, maxSize, text);
    double scale = 1.0;
    if (box.width > maxWidth)
        scale = std::min(scale, maxWidth / box.width);
    if (box.height > maxHeight)
        scale = std::min(scale, maxHeight / box.height);
    return maxSize * scale;
}

double Noise::Next()
{
    // xorshift32: small, fast and the same on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dropping the low 8 bits leaves 24, divided by 2 to the 24th, so the result stays below 1.
    // The shifts never turn a nonzero state into zero, and the constructor replaces a zero seed,
    // which would otherwise yield zeros forever.
    return (state >> 8) * (1.0 / 16777216.0);
}

} // namespace assetgen
