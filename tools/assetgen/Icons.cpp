/*
 * Draws the interface artwork with cairo: HUD glyphs, popup parts, splash screens and word
 * banners, saved as PNG files by four queued jobs. HUD glyphs come from a table of names and draw
 * functions, and each is drawn on a layer of its own that then serves as a mask for both its
 * shadow and its white shape. The other pieces paint straight onto their own canvas, mostly shadow
 * first, then fill, then outline on the same path. The splash reuses the card face drawing with
 * the first face style.
 */
#include "tools/assetgen/Icons.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CardBacks.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr double S = 128;   // icon size

// Strokes and thereby clears the current path. Width, cap and join stay set on the context
// afterwards, but the colour is whatever source the caller chose.
void Stroke(cairo_t* cr, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Gear(cairo_t* cr)
{
    const double cx = S / 2, cy = S / 2;
    const int teeth = 8;
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * M_PI * i / (teeth * 4);
        // Of every four points, 11.25 degrees apart, two lie at radius 50 and two at 38. That
        // gives eight teeth with sloping flanks.
        const double r = (i % 4 == 0 || i % 4 == 1) ? 50 : 38;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The circle runs against the direction of the outline, so under cairo's default winding rule
    // the two cancel and the centre stays open. The new sub-path keeps a line from being drawn
    // from the outline to the circle.
    cairo_arc_negative(cr, cx, cy, 17, 2 * M_PI, 0);
    cairo_fill(cr);
}

void NewGame(cairo_t* cr)
{
    // two cards, the front one carrying a plus
    cairo_save(cr);
    cairo_translate(cr, 52, 66);
    cairo_rotate(cr, -0.22);
    cairo_new_path(cr);
    RoundedRect(cr, -24, -34, 48, 68, 8);
    cairo_restore(cr);
    Stroke(cr, 7);
    cairo_new_path(cr);
    RoundedRect(cr, 56, 26, 50, 72, 8);
    cairo_fill(cr);
    cairo_save(cr);
    // The plus is erased from the front card instead of painted, so whatever lies under the icon
    // shows through. This relies on the glyph having its own layer, and the restore below brings
    // back the normal operator for later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    cairo_move_to(cr, 81, 48);
    cairo_line_to(cr, 81, 76);
    cairo_move_to(cr, 67, 62);
    cairo_line_to(cr, 95, 62);
    Stroke(cr, 8);
    cairo_restore(cr);
}

// Only builds the path, starting at the top point and alternating between the two radii; the
// caller fills it. Sparkle, in contrast, fills its own shape.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + M_PI * i / 5;
        const double r = i % 2 ? inner : outer;
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points of each curve sit at 0.15 r from the centre on each axis, which pulls
    // the sides inwards and leaves four sharp tips.
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Magic(cairo_t* cr)
{
    cairo_new_path(cr);
    cairo_move_to(cr, 28, 104);
    cairo_line_to(cr, 78, 54);
    Stroke(cr, 11);
    Star(cr, 86, 44, 22, 9);
    cairo_fill(cr);
    Sparkle(cr, 40, 36, 12);
    Sparkle(cr, 104, 86, 10);
    Sparkle(cr, 62, 18, 7);
}

void Hint(cairo_t* cr)
{
    // a light bulb with its base and rays
    cairo_new_path(cr);
    // The arc covers 1.44 pi over the top and leaves the bottom open, where the curves narrow to
    // the neck and return to about (42, 72), the arc's starting point.
    cairo_arc(cr, 64, 54, 28, M_PI * 0.78, M_PI * 2.22);
    cairo_curve_to(cr, 84, 76, 78, 82, 77, 90);
    cairo_line_to(cr, 51, 90);
    cairo_curve_to(cr, 50, 82, 44, 76, 42, 72);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    RoundedRect(cr, 51, 95, 26, 7, 3);
    RoundedRect(cr, 53, 106, 22, 7, 3);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Angles run from pi to 2 pi in steps of 45 degrees, so the five rays go from the left
        // over the top to the right and none points down at the base.
        const double a = M_PI * (1.0 + 0.25 * i);
        cairo_new_path(cr);
        cairo_move_to(cr, 64 + std::cos(a) * 38, 54 + std::sin(a) * 38);
        cairo_line_to(cr, 64 + std::cos(a) * 48, 54 + std::sin(a) * 48);
        Stroke(cr, 6);
    }
}

void Undo(cairo_t* cr)
{
    // an arrow curling back to the left
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 54);
    cairo_line_to(cr, 78, 54);
    cairo_curve_to(cr, 118, 54, 118, 108, 78, 108);
    cairo_line_to(cr, 50, 108);
    Stroke(cr, 12);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 54);
    cairo_line_to(cr, 48, 28);
    cairo_line_to(cr, 48, 80);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void MoreGames(cairo_t* cr)
{
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        RoundedRect(cr, 22 + (i % 2) * 46, 22 + (i / 2) * 46, 38, 38, 10);
        if (i == 3)
            Stroke(cr, 6);
        else
            cairo_fill(cr);
    }
}

void Daily(cairo_t* cr)
{
    // a calendar page with a star
    cairo_new_path(cr);
    RoundedRect(cr, 18, 26, 92, 86, 12);
    Stroke(cr, 8);
    cairo_new_path(cr);
    cairo_rectangle(cr, 18, 26, 92, 22);
    cairo_fill(cr);
    for (double x : {42.0, 86.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 16);
        cairo_line_to(cr, x, 34);
        Stroke(cr, 8);
    }
    Star(cr, 64, 80, 24, 10);
    cairo_fill(cr);
}

// The name doubles as the file name under HUD. A draw function works in a 128 by 128 box with a
// white source already set; only the alpha it leaves behind matters, because RenderIcon uses the
// layer as a mask.
struct IconDef {
    const char* name;
    void (*draw)(cairo_t*);
};

const IconDef Icons[] = {
    {"settings", Gear}, {"new_game", NewGame}, {"magic", Magic}, {"hint", Hint},
    {"undo", Undo},     {"more_games", MoreGames}, {"daily", Daily},
};

void RenderIcon(const IconDef& icon, const std::string& path)
{
    // the glyph is drawn once on its own layer, then laid down as a shadow and as white
    Canvas glyph(static_cast<int>(S), static_cast<int>(S));
    cairo_set_source_rgba(glyph.Cr(), 1, 1, 1, 1);
    icon.draw(glyph.Cr());
    Canvas c(static_cast<int>(S), static_cast<int>(S));
    cairo_t* cr = c.Cr();
    for (int i = 0; i < 4; ++i) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        // The four faint copies are offset by -0.5 or 1.5 across and 3 or 4.5 down, which softens
        // the shadow's edge. Where all four overlap the darkness adds up to 1 - 0.88^4, about
        // 0.40. The white copy follows so that it covers them.
        cairo_mask_surface(cr, glyph.Surface(), (i % 2) * 2 - 1 + 0.5, 3 + (i / 2) * 1.5);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_mask_surface(cr, glyph.Surface(), 0, 0);
    c.Save(path);
}

// ---- popup art ----

void Panel(const std::string& path)
{
    Canvas c(256, 256);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    // The shape leaves 8 units free above and 12 below, since the shadow falls downwards. The path
    // has to survive the shadow and the fill, as the outline is stroked on it too.
    RoundedRect(cr, 10, 8, 236, 236, 36);
    SoftShadow(cr, 0, 4, 6, 0.35);
    VerticalGradient(cr, 8, 244, Hex(0xFFFFFF), Hex(0xEEF1F4));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xC9D1D9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.Save(path);
}

void Button(const std::string& path, const Rgb& colour)
{
    Canvas c(360, 120);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    RoundedRect(cr, 8, 6, 344, 102, 34);
    SoftShadow(cr, 0, 4, 4, 0.35);
    VerticalGradient(cr, 6, 108, Lighter(colour, 0.18), Darker(colour, 0.15));
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(colour, 0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A translucent white strip over the upper part of the button, painted last as a gloss.
    RoundedRect(cr, 20, 12, 320, 40, 20);
    SetColor(cr, Hex(0xFFFFFF, 0.22));
    cairo_fill(cr);
    c.Save(path);
}

void Close(const std::string& path)
{
    Canvas c(96, 96);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_arc(cr, 48, 46, 40, 0, 2 * M_PI);
    SoftShadow(cr, 0, 3, 3, 0.35);
    VerticalGradient(cr, 6, 86, Hex(0xF25F5C), Hex(0xC0392B));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 34, 32);
    cairo_line_to(cr, 62, 60);
    cairo_move_to(cr, 62, 32);
    cairo_line_to(cr, 34, 60);
    SetColor(cr, Hex(0xFFFFFF));
    Stroke(cr, 8);
    c.Save(path);
}

void Badge(const std::string& path)
{
    Canvas c(160, 160);
    cairo_t* cr = c.Cr();
    // two ribbon tails under a gold rosette with a star
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The sign mirrors the tail about x = 80. Both tails are painted before the rosette, which
        // hides their upper ends.
        cairo_move_to(cr, 80 + side * 14, 90);
        cairo_line_to(cr, 80 + side * 44, 150);
        cairo_line_to(cr, 80 + side * 28, 144);
        cairo_line_to(cr, 80 + side * 22, 156);
        cairo_line_to(cr, 80 - side * 6, 96);
        cairo_close_path(cr);
        SetColor(cr, side < 0 ? Hex(0xC62828) : Hex(0xE53935));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * M_PI * i / 24;
        // Alternating radii over 24 points give the rosette 12 points around its rim.
        const double r = i % 2 ? 52 : 60;
        cairo_line_to(cr, 80 + std::cos(a) * r, 68 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    SoftShadow(cr, 0, 3, 3, 0.3);
    RadialGradient(cr, 70, 56, 64, Hex(0xFFE082), Hex(0xF9A825));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 80, 68, 42, 0, 2 * M_PI);
    SetColor(cr, Hex(0xFFFFFF, 0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Star(cr, 80, 70, 30, 12);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    c.Save(path);
}

void ToggleParts(const std::string& dir)
{
    // white shapes: the switch tints them
    Canvas pill(120, 64);
    cairo_new_path(pill.Cr());
    // With a radius of half the height the ends are full semicircles.
    RoundedRect(pill.Cr(), 2, 2, 116, 60, 30);
    SetColor(pill.Cr(), Hex(0xFFFFFF));
    cairo_fill(pill.Cr());
    pill.Save(dir + "toggle_background.png");
    Canvas handle(64, 64);
    cairo_new_path(handle.Cr());
    cairo_arc(handle.Cr(), 32, 31, 26, 0, 2 * M_PI);
    SoftShadow(handle.Cr(), 0, 2, 3, 0.3);
    SetColor(handle.Cr(), Hex(0xFFFFFF));
    cairo_fill(handle.Cr());
    handle.Save(dir + "toggle_handle.png");
}

void ShareIcon(const std::string& path)
{
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    const double pts[3][2] = {{92, 30}, {36, 64}, {92, 98}};
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    // The white source set here also serves the discs, because Stroke does not change it. The
    // discs come after the line and cover its ends.
    SetColor(cr, Hex(0xFFFFFF));
    Stroke(cr, 8);
    for (const auto& p : pts) {
        cairo_new_path(cr);
        cairo_arc(cr, p[0], p[1], 16, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    c.Save(path);
}

// The flag picks a circular or a rounded rectangular bubble, each with its tail. The three dots
// reuse the disc's colour and sit at x = 48, 64 and 80, at the bubble's own mid-height: 60 for the
// circle, 32 + 52 / 2 = 58 for the rectangle.
void MessageIcon(const std::string& path, const Rgb& colour, bool round)
{
    // a plain speech bubble on a coloured disc, for the two messaging targets of the share button
    Canvas c(128, 128);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_arc(cr, 64, 64, 60, 0, 2 * M_PI);
    SetColor(cr, colour);
    cairo_fill(cr);
    cairo_new_path(cr);
    if (round) {
        cairo_arc(cr, 64, 60, 34, 0, 2 * M_PI);
        cairo_move_to(cr, 40, 80);
        cairo_line_to(cr, 32, 102);
        cairo_line_to(cr, 56, 90);
    } else {
        RoundedRect(cr, 28, 32, 72, 52, 14);
        cairo_move_to(cr, 46, 80);
        cairo_line_to(cr, 44, 100);
        cairo_line_to(cr, 64, 82);
    }
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 64 + i * 16, round ? 60 : 58, 5, 0, 2 * M_PI);
        SetColor(cr, colour);
        cairo_fill(cr);
    }
    c.Save(path);
}

void Splash(const std::string& path, int w, int h)
{
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    RadialGradient(cr, w / 2.0, h * 0.4, std::hypot(w, h) * 0.6, Hex(0x2E8B57), Hex(0x0B3A20));
    cairo_fill(cr);
    // Sizes are scaled by the shorter side, so 900 by 1600 and 1600 by 900 both give a unit of 1
    // and equally large cards. Only the centre differs: y is 640 in portrait and 342 in landscape.
    const double unit = std::min(w, h) / 900.0;
    const double cx = w / 2.0, cy = h * (w < h ? 0.4 : 0.38);
    const Suit suits[4] = {Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades};
    const FaceStyle& face = FaceStyles().front();
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // With i - 1.5 running from -1.5 to 1.5 the fan is symmetric: cards sit 105 or 35 units
        // either side of the centre, and the outer ones hang 21 units lower against 7 for the
        // inner ones.
        cairo_translate(cr, cx + (i - 1.5) * 70 * unit, cy + std::abs(i - 1.5) * 14 * unit);
        cairo_rotate(cr, (i - 1.5) * 0.22);
        cairo_scale(cr, unit * 0.95, unit * 0.95);
        cairo_translate(cr, -CardWidth / 2.0, -CardHeight / 2.0);
        cairo_new_path(cr);
        RoundedRect(cr, 0, 0, CardWidth, CardHeight, CardRadius);
        SoftShadow(cr, 4, 8, 10, 0.45);
        DrawCardFace(cr, face, suits[i], 1);
        cairo_restore(cr);
    }
    const double ty = cy + 330 * unit;
    const std::string title = "Solitaire";
    // The title is fitted to 85 percent of the width, and the subtitle's size and distance follow
    // from the result, so the two keep their proportions.
    const double size = FitTextSize(cr, Font::SerifBold, 150 * unit, title, w * 0.85, 200 * unit);
    CenteredText(cr, Font::SerifBold, size, title, cx + 4 * unit, ty + 6 * unit, Hex(0x000000, 0.45));
    CenteredText(cr, Font::SerifBold, size, title, cx, ty, Hex(0xFFF3C4));
    const std::string sub = "Klondike";
    CenteredText(cr, Font::Sans, size * 0.32, sub, cx, ty + size * 0.75, Hex(0xFFFFFF, 0.85));
    c.Save(path);
}

// A banner carrying an English word, for the per-language images.
void Banner(const std::string& path, const std::string& text, const Rgb& colour)
{
    Canvas c(512, 144);
    cairo_t* cr = c.Cr();
    cairo_new_path(cr);
    RoundedRect(cr, 10, 10, 492, 118, 59);
    SoftShadow(cr, 0, 4, 5, 0.35);
    VerticalGradient(cr, 10, 128, Lighter(colour, 0.2), Darker(colour, 0.2));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xFFFFFF, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The limit of 430 keeps the word off the rounded ends of the 492-wide pill. The dark copy, 2
    // right and 3 down, goes first as a shadow.
    const double size = FitTextSize(cr, Font::SansBold, 72, text, 430, 70);
    CenteredText(cr, Font::SansBold, size, text, 258, 72, Hex(0x000000, 0.35));
    CenteredText(cr, Font::SansBold, size, text, 256, 69, Hex(0xFFFFFF));
    c.Save(path);
}

} // namespace

const std::vector<std::string>& HudIconNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const IconDef& i : Icons)
            v.push_back(i.name);
        return v;
    }();
    return names;
}

void QueueIcons(Jobs& jobs, const std::string& root)
{
    // Each group of artwork is one job and holds its own copy of root, since it runs after this
    // function has returned.
    jobs.Add("hud icons", [root] {
        for (const IconDef& icon : Icons)
            RenderIcon(icon, root + "/HUD/" + icon.name + ".png");
    });
    jobs.Add("popup art", [root] {
        const std::string dir = root + "/UI/";
        Panel(dir + "popup_panel.png");
        Button(dir + "button_green.png", Hex(0x43A047));
        Button(dir + "button_blue.png", Hex(0x1E88E5));
        Button(dir + "button_grey.png", Hex(0x78909C));
        Close(dir + "close.png");
        Badge(dir + "badge_record.png");
        ToggleParts(dir);
        ShareIcon(dir + "share.png");
        MessageIcon(dir + "share_chat.png", Hex(0x25A55F), true);
        MessageIcon(dir + "share_messenger.png", Hex(0x3B7DDD), false);
    });
    jobs.Add("splash", [root] {
        Splash(root + "/Splash/splash_portrait.png", 900, 1600);
        Splash(root + "/Splash/splash_landscape.png", 1600, 900);
    });
    jobs.Add("banners", [root] {
        const std::string dir = root + "/Localized/en/";
        Banner(dir + "play_again.png", "PLAY AGAIN", Hex(0x43A047));
        Banner(dir + "win.png", "YOU WIN!", Hex(0xF9A825));
        Banner(dir + "new_record.png", "NEW RECORD", Hex(0xE53935));
    });
}

} // namespace assetgen
