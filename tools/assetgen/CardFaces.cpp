/*
 * Draws playing-card faces with cairo and queues the jobs that save them as PNG files, one set per
 * entry of a style table. A face starts from the blank card, whose clip confines what follows,
 * then gets an ace, a pip grid or a mirrored court figure by rank, and its corner indices last.
 * Layout constants come in two sets, picked by the style's largeIndex flag. Queued jobs outlive
 * the queueing call and refer to entries of the static style table, so that table must stay
 * unchanged once built.
 */
#include "tools/assetgen/CardFaces.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr double W = CardWidth;
constexpr double H = CardHeight;

// Suit values start at 1, so each is shifted down by one to index the four-entry tables; a value
// outside 1 to 4 would read beyond them. The result refers into the style and is valid only as
// long as the style is.
const Rgb& SuitColor(const FaceStyle& s, Suit suit) { return s.suitColor[static_cast<int>(suit) - 1]; }
const Rgb& Robe(const FaceStyle& s, Suit suit) { return s.robe[static_cast<int>(suit) - 1]; }

void FillPip(cairo_t* cr, const FaceStyle& s, Suit suit, double cx, double cy, double h, bool down = false)
{
    cairo_new_path(cr);
    SuitPath(cr, suit, cx, cy, h, down);
    SetColor(cr, SuitColor(s, suit));
    cairo_fill(cr);
}

// ---- corner indices ----

void CornerIndex(cairo_t* cr, const FaceStyle& s, Suit suit, int rank)
{
    const Rgb& ink = SuitColor(s, suit);
    const std::string label = RankLabel(rank);
    if (s.largeIndex) {
        // rank on the left, suit on the right, both large enough to read in a tight fan
        const double size = FitTextSize(cr, s.indexFont, 92, label, 118, 74);
        CenteredText(cr, s.indexFont, size, label, 74, 58, ink);
        FillPip(cr, s, suit, W - 66, 58, 70);
        return;
    }
    auto draw = [&] {
        const double size = FitTextSize(cr, s.indexFont, 64, label, 50, 50);
        CenteredText(cr, s.indexFont, size, label, 34, 46, ink);
        FillPip(cr, s, suit, 34, 98, 34);
    };
    draw();
    cairo_save(cr);
    // Moving the origin to the lower right corner and turning by pi sends (x, y) to (300 - x, 420
    // - y). The label centred at (34, 46) reappears at (266, 374) and the pip at (34, 98) at (266,
    // 322), both upside down.
    cairo_translate(cr, W, H);
    cairo_rotate(cr, M_PI);
    draw();
    cairo_restore(cr);
}

// ---- number cards ----

struct Pip {
    int column;    // 0 left, 1 centre, 2 right
    double row;    // 0 top .. 1 bottom of the pip field
};

// Positions are fractions of the pip field, so one table serves both index sizes. The seven has a
// centre pip at 0.25 without a partner at 0.75, so its pattern changes when the card is turned.
// Ranks outside 2 to 10 yield an empty list, and NumberPips then draws nothing.
std::vector<Pip> PipLayout(int rank)
{
    // Nine and ten have four rows in the outer columns, a third of the field apart. The ten's
    // centre pips sit at one sixth and five sixths, halfway between outer rows.
    const double t = 1.0 / 3.0;
    switch (rank) {
    case 2: return {{1, 0}, {1, 1}};
    case 3: return {{1, 0}, {1, 0.5}, {1, 1}};
    case 4: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    case 5: return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
    case 6: return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 7: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
    case 8: return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
    case 9: return {{0, 0}, {2, 0}, {0, t}, {2, t}, {1, 0.5}, {0, 2 * t}, {2, 2 * t}, {0, 1}, {2, 1}};
    case 10:
        return {{0, 0}, {2, 0}, {1, t / 2}, {0, t}, {2, t}, {0, 2 * t}, {2, 2 * t}, {1, 1 - t / 2}, {0, 1}, {2, 1}};
    default: return {};
    }
}

// Scales the layout fractions to card units. With small indices the field runs from x 100 to 200
// and y 72 to 348, so its middle row falls on 210, half the card height. The eight's lower centre
// pip, column 1 and row 0.75, lands at x = 150 and y = 72 + 276 * 0.75 = 279.
void NumberPips(cairo_t* cr, const FaceStyle& s, Suit suit, int rank)
{
    // the pip field leaves room for the indices
    const double top = s.largeIndex ? 150 : 72;
    const double bottom = s.largeIndex ? 372 : 348;
    const double left = s.largeIndex ? 86 : 100;
    const double right = W - left;
    const double pipH = s.largeIndex ? (rank >= 9 ? 46 : 54) : (rank >= 9 ? 56 : 62);
    for (const Pip& p : PipLayout(rank)) {
        const double x = left + (right - left) * p.column / 2.0;
        const double y = top + (bottom - top) * p.row;
        // Pips strictly below the middle are turned upside down, while those at exactly 0.5 stay
        // upright.
        FillPip(cr, s, suit, x, y, pipH, p.row > 0.5);
    }
}

void Ace(cairo_t* cr, const FaceStyle& s, Suit suit)
{
    const double cy = s.largeIndex ? 262 : H / 2;
    const double size = s.largeIndex ? 150 : (suit == Suit::Spades ? 170 : 140);
    if (suit == Suit::Spades && !s.largeIndex) {
        // the ace of spades carries a ring of the trim colour around its large pip
        cairo_new_path(cr);
        // The ring is 204 units across, leaving room around the 170-unit spade. Its path is kept
        // after the tinted fill so that the same circle can be outlined, and the pip is painted
        // afterwards to lie on top.
        cairo_arc(cr, W / 2, cy, 102, 0, 2 * M_PI);
        SetColor(cr, Lighter(s.trim, 0.75));
        cairo_fill_preserve(cr);
        SetColor(cr, s.trim);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    FillPip(cr, s, suit, W / 2, cy, size);
}

// ---- court cards ----

const Rgb Skin = Hex(0xF4CDA5);
const Rgb SkinShade = Hex(0xD9A77C);

// One half of a double-ended court figure, drawn in a box of the given size with the head near
// the top; the caller mirrors it for the other half.
void CourtHalf(cairo_t* cr, const FaceStyle& s, Suit suit, int rank, double w, double h)
{
    // Positions and shapes are fractions of the box or of the head radius, so the figure scales
    // with the box, while line widths stay fixed. Parts are painted from back to front, so their
    // order matters. In the 172 by 180 box of the standard frame, headR is min(24.08, 27) = 24.08
    // and headY is 72.
    const double cx = w * 0.5;
    const double headR = std::min(w * 0.14, h * 0.15);
    const double headY = h * 0.4;
    const Rgb robe = Robe(s, suit);
    const Rgb ink = SuitColor(s, suit);
    const Rgb hair = rank == 13 ? Hex(0x8A8A8A) : (rank == 12 ? Hex(0x6B3E1E) : Hex(0x3B2A1A));

    // Join and cap are still set on return; the save and restore that Court puts around each half
    // undo them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // long hair behind the queen's head
    if (rank == 12) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - headR * 1.25, headY - headR * 0.2);
        cairo_curve_to(cr, cx - headR * 1.6, headY + headR * 1.8, cx - headR * 0.6, headY + headR * 2.4, cx, headY + headR * 2.0);
        cairo_curve_to(cr, cx + headR * 0.6, headY + headR * 2.4, cx + headR * 1.6, headY + headR * 1.8, cx + headR * 1.25, headY - headR * 0.2);
        cairo_close_path(cr);
        SetColor(cr, hair);
        cairo_fill(cr);
    }

    // shoulders and robe down to the middle of the card
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.46, h);
    cairo_curve_to(cr, cx - w * 0.46, h * 0.78, cx - w * 0.36, h * 0.64, cx - w * 0.12, h * 0.6);
    cairo_line_to(cr, cx + w * 0.12, h * 0.6);
    cairo_curve_to(cr, cx + w * 0.36, h * 0.64, cx + w * 0.46, h * 0.78, cx + w * 0.46, h);
    cairo_close_path(cr);
    SetColor(cr, robe);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(robe, 0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // robe bands: a central band and a hem pattern of small suit symbols
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - w * 0.06, h * 0.6, w * 0.12, h * 0.4);
    SetColor(cr, s.trim);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        SuitPath(cr, suit, cx, h * (0.7 + 0.11 * i), w * 0.07);
        SetColor(cr, ink);
        cairo_fill(cr);
    }
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + side * w * 0.2, h * 0.66);
        cairo_line_to(cr, cx + side * w * 0.2, h);
        SetColor(cr, Lighter(robe, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }

    // collar
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.2, h * 0.6);
    cairo_curve_to(cr, cx - w * 0.1, h * 0.72, cx + w * 0.1, h * 0.72, cx + w * 0.2, h * 0.6);
    cairo_curve_to(cr, cx + w * 0.1, h * 0.64, cx - w * 0.1, h * 0.64, cx - w * 0.2, h * 0.6);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFFFFF));
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(robe, 0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // neck and head
    cairo_new_path(cr);
    // The height makes the neck end at h * 0.6 + headR * 0.1, just inside the robe, so no gap
    // shows at the shoulders. Its top is hidden by the head painted next.
    cairo_rectangle(cr, cx - headR * 0.38, headY + headR * 0.7, headR * 0.76, h * 0.6 - headY - headR * 0.6);
    SetColor(cr, SkinShade);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, headY);
    // The scale makes an ellipse 1.12 times as tall as it is wide. Restoring before the stroke
    // leaves the path intact, since cairo does not save it with the state, and gives the outline
    // an even width.
    cairo_scale(cr, 1.0, 1.12);
    cairo_arc(cr, 0, 0, headR, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, Skin);
    cairo_fill_preserve(cr);
    SetColor(cr, SkinShade);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    // hair over the forehead; the king's beard
    if (rank == 11) {
        cairo_new_path(cr);
        // Angles grow clockwise on screen because y points down, so this arc passes over the top
        // of the head. Closing it adds a straight edge about 0.21 radii above the head's centre,
        // clear of the eyes.
        cairo_arc(cr, cx, headY - headR * 0.15, headR * 1.02, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(cr);
        SetColor(cr, hair);
        cairo_fill(cr);
    }
    if (rank == 13) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - headR * 0.95, headY + headR * 0.05);
        cairo_curve_to(cr, cx - headR * 0.9, headY + headR * 1.6, cx - headR * 0.3, headY + headR * 2.0, cx, headY + headR * 2.05);
        cairo_curve_to(cr, cx + headR * 0.3, headY + headR * 2.0, cx + headR * 0.9, headY + headR * 1.6, cx + headR * 0.95, headY + headR * 0.05);
        cairo_curve_to(cr, cx + headR * 0.5, headY + headR * 0.75, cx - headR * 0.5, headY + headR * 0.75, cx - headR * 0.95, headY + headR * 0.05);
        cairo_close_path(cr);
        SetColor(cr, hair);
        cairo_fill(cr);
    }

    // eyes, mouth
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * headR * 0.38, headY - headR * 0.05, headR * 0.1, 0, 2 * M_PI);
        SetColor(cr, Hex(0x2B2B2B));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, headY + headR * 0.32, headR * 0.3, M_PI * 0.2, M_PI * 0.8);
    SetColor(cr, rank == 13 ? Hex(0xF2F2F2) : Hex(0xB5443A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    // headwear
    const double crownBase = headY - headR * 0.85;
    if (rank == 13) {
        // a five-pointed crown with jewels
        const double cw = headR * 2.3, ch = headR * 1.25;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - cw / 2, crownBase);
        cairo_line_to(cr, cx - cw / 2, crownBase - ch);
        for (int i = 0; i < 4; ++i) {
            // Each turn adds a valley and the next peak. With the corner drawn before the loop
            // that makes five peaks, at 0, 1/4, 1/2, 3/4 and 1 of the width; the jewel loop below
            // relies on the same spacing.
            const double x0 = cx - cw / 2 + cw * i / 4;
            cairo_line_to(cr, x0 + cw / 8, crownBase - ch * 0.45);
            cairo_line_to(cr, x0 + cw / 4, crownBase - ch);
        }
        cairo_line_to(cr, cx + cw / 2, crownBase);
        cairo_close_path(cr);
        SetColor(cr, s.trim);
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(s.trim, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx - cw / 2 + cw * i / 4, crownBase - ch, headR * 0.12, 0, 2 * M_PI);
            SetColor(cr, i % 2 ? ink : Hex(0xFFFFFF));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - cw / 2, crownBase - ch * 0.3, cw, ch * 0.3);
        SetColor(cr, Darker(s.trim, 0.15));
        cairo_fill(cr);
    } else if (rank == 12) {
        // a tiara of three rounded arches and a flower in the hand
        const double cw = headR * 1.9, ch = headR * 0.8;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - cw / 2, crownBase);
        for (int i = 0; i < 3; ++i) {
            const double x0 = cx - cw / 2 + cw * i / 3;
            cairo_curve_to(cr, x0, crownBase - ch * 1.3, x0 + cw / 3, crownBase - ch * 1.3, x0 + cw / 3, crownBase);
        }
        cairo_close_path(cr);
        SetColor(cr, s.trim);
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(s.trim, 0.35));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, crownBase - ch * 0.55, headR * 0.14, 0, 2 * M_PI);
        SetColor(cr, ink);
        cairo_fill(cr);
        const double fx = cx - w * 0.33, fy = h * 0.62;
        cairo_new_path(cr);
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + w * 0.05, h * 0.95);
        SetColor(cr, Hex(0x2E7D32));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * M_PI * i / 5;
            cairo_new_path(cr);
            // Petal centres lie 0.32 radii out and petals have a radius of 0.24, so neighbours
            // overlap and a gap of 0.08 remains in the middle, which the trim-coloured disc
            // covers.
            cairo_arc(cr, fx + std::cos(a) * headR * 0.32, fy + std::sin(a) * headR * 0.32, headR * 0.24, 0, 2 * M_PI);
            SetColor(cr, ink);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, fx, fy, headR * 0.18, 0, 2 * M_PI);
        SetColor(cr, s.trim);
        cairo_fill(cr);
    } else {
        // a soft cap with a feather, and a staff
        cairo_new_path(cr);
        cairo_move_to(cr, cx - headR * 1.25, crownBase + headR * 0.25);
        cairo_curve_to(cr, cx - headR * 1.2, crownBase - headR * 1.0, cx + headR * 1.2, crownBase - headR * 1.0, cx + headR * 1.25, crownBase + headR * 0.25);
        cairo_close_path(cr);
        SetColor(cr, robe);
        cairo_fill_preserve(cr);
        SetColor(cr, Darker(robe, 0.4));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - headR * 1.25, crownBase + headR * 0.05, headR * 2.5, headR * 0.22);
        SetColor(cr, s.trim);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + headR * 0.6, crownBase - headR * 0.4);
        cairo_curve_to(cr, cx + headR * 1.8, crownBase - headR * 1.6, cx + headR * 2.4, crownBase - headR * 0.9, cx + headR * 2.6, crownBase - headR * 0.2);
        cairo_curve_to(cr, cx + headR * 2.0, crownBase - headR * 0.8, cx + headR * 1.4, crownBase - headR * 0.6, cx + headR * 0.6, crownBase - headR * 0.4);
        cairo_close_path(cr);
        SetColor(cr, ink);
        cairo_fill(cr);
        const double sx = cx + w * 0.34;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, h * 0.2);
        cairo_line_to(cr, sx, h);
        SetColor(cr, Hex(0x6D4C41));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, sx, h * 0.1);
        cairo_line_to(cr, sx + w * 0.05, h * 0.24);
        cairo_line_to(cr, sx, h * 0.3);
        cairo_line_to(cr, sx - w * 0.05, h * 0.24);
        cairo_close_path(cr);
        SetColor(cr, Hex(0xB0BEC5));
        cairo_fill(cr);
    }
    if (rank == 13) {
        // the king's sword
        const double sx = cx + w * 0.35;
        cairo_new_path(cr);
        cairo_move_to(cr, sx, h * 0.12);
        cairo_line_to(cr, sx, h * 0.82);
        SetColor(cr, Hex(0xCFD8DC));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, sx - w * 0.07, h * 0.82);
        cairo_line_to(cr, sx + w * 0.07, h * 0.82);
        SetColor(cr, s.trim);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }

    // a suit symbol beside the head
    cairo_new_path(cr);
    SuitPath(cr, suit, w * 0.16, h * 0.2, w * 0.17);
    SetColor(cr, ink);
    cairo_fill(cr);
}

// Tints the frame, draws the figure upright and again after a half turn, and outlines the frame
// last. The standard frame is 172 by 360 units at (64, 30); the large-index one is 232 by 274 at
// (34, 120), below the index row.
void Court(cairo_t* cr, const FaceStyle& s, Suit suit, int rank)
{
    const double x = s.largeIndex ? 34 : 64;
    const double y = s.largeIndex ? 120 : 30;
    const double w = W - 2 * x;
    const double h = s.largeIndex ? H - y - 26 : H - 2 * y;
    const Rgb ink = SuitColor(s, suit);

    cairo_new_path(cr);
    RoundedRect(cr, x, y, w, h, 10);
    SetColor(cr, Mix(s.paper, Robe(s, suit), 0.08));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);

    const double half = h / 2;
    // The figure keeps the proportions of the standard frame's halves whatever this frame's
    // shape: fitted into each half, centred across it and resting on the dividing line.
    const double frameW = W - 2 * 64;
    const double frameHalf = (H - 2 * 30) / 2;
    // The smaller ratio wins, so the figure fits both ways. For the standard frame k is 1 and both
    // offsets are 0. For the large-index frame it is min(232 / 172, 137 / 180), about 0.76, giving
    // a figure about 131 wide and 137 high, with dx about 50.5 and dy 0.
    const double k = std::min(w / frameW, half / frameHalf);
    const double fw = frameW * k;
    const double fh = frameHalf * k;
    const double dx = (w - fw) / 2;
    const double dy = half - fh;
    cairo_save(cr);
    cairo_translate(cr, x + dx, y + dy);
    CourtHalf(cr, s, suit, rank, fw, fh);
    cairo_restore(cr);
    cairo_save(cr);
    // After the half turn the lower edge of the figure's box falls on y + h - dy - fh = y + half,
    // the same line the upper figure rests on.
    cairo_translate(cr, x + w - dx, y + h - dy);
    cairo_rotate(cr, M_PI);
    CourtHalf(cr, s, suit, rank, fw, fh);
    cairo_restore(cr);

    // the dividing line between the two halves
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + half + 8);
    cairo_line_to(cr, x + w, y + half - 8);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);

    cairo_new_path(cr);
    // The clip consumed the first frame path, so it is built again. The stroke comes after the
    // restore because the clip would have cut away the outer half of the line.
    RoundedRect(cr, x, y, w, h, 10);
    SetColor(cr, ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

} // namespace

void DrawCardBlank(cairo_t* cr, const Rgb& paper, const Rgb& border)
{
    cairo_new_path(cr);
    // The 3-unit stroke is centred on a path inset by 1.5, so its outer edge meets the card box
    // exactly.
    RoundedRect(cr, 1.5, 1.5, W - 3, H - 3, CardRadius);
    SetColor(cr, paper);
    cairo_fill_preserve(cr);
    SetColor(cr, border);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    // The clip outlasts the call, so a caller that goes on using the context must put cairo_save
    // and cairo_restore around it, as DrawCardFace does.
    cairo_clip(cr);
}

// Expects ranks 1 to 13 and does not check them: a value above 13 would be drawn as a court card.
// The restore at the end lifts the blank card's clip.
void DrawCardFace(cairo_t* cr, const FaceStyle& s, Suit suit, int rank)
{
    cairo_save(cr);
    DrawCardBlank(cr, s.paper, s.border);
    if (rank == 1)
        Ace(cr, s, suit);
    else if (rank <= 10)
        NumberPips(cr, s, suit, rank);
    else
        Court(cr, s, suit, rank);
    CornerIndex(cr, s, suit, rank);
    cairo_restore(cr);
}

const std::vector<FaceStyle>& FaceStyles()
{
    // Built once on first use; C++ makes this initialisation safe when several threads arrive
    // together. The initialisers follow the member order of FaceStyle, so a member inserted there
    // shifts the values here.
    static const std::vector<FaceStyle> styles = [] {
        std::vector<FaceStyle> v;
        const Rgb red = Hex(0xC62828), black = Hex(0x1B1B1B);
        // suit order: hearts, spades, clubs, diamonds
        v.push_back({"Classic", Hex(0xFFFFFF), Hex(0xB8B8B8), {red, black, black, red}, Font::SerifBold, false,
                     {Hex(0xC62828), Hex(0x1E3A8A), Hex(0x2E5E3A), Hex(0xB7472A)}, Hex(0xE0A526)});
        v.push_back({"FourColor", Hex(0xFFFFFF), Hex(0xB0B0B0),
                     {Hex(0xD32F2F), Hex(0x212121), Hex(0x2E7D32), Hex(0x1565C0)}, Font::SansBold, false,
                     {Hex(0xD32F2F), Hex(0x37474F), Hex(0x2E7D32), Hex(0x1565C0)}, Hex(0xF2B705)});
        v.push_back({"LargeIndex", Hex(0xFFFCF2), Hex(0xA8A08C), {Hex(0xD62839), Hex(0x14213D), Hex(0x14213D), Hex(0xD62839)},
                     Font::SansCondensedBold, true, {Hex(0xD62839), Hex(0x3A506B), Hex(0x1C7C54), Hex(0xE76F51)},
                     Hex(0xF4B942)});
        return v;
    }();
    return styles;
}

std::string FaceFileName(Suit suit, int rank)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d.png", SuitName(suit).c_str(), rank);
    return buf;
}

namespace {

// Three cards fanned out: ace of spades, king of hearts, ten of diamonds.
void FaceThumbnail(const FaceStyle& s, const std::string& path)
{
    Canvas c(240, 240);
    cairo_t* cr = c.Cr();
    struct Fanned {
        Suit suit;
        int rank;
        double angle, dx;
    };
    // Later cards cover earlier ones, so the ace ends up in front. The outer two are tilted by
    // 0.28 radians, about 16 degrees, and sit 44 * 0.15 = 6.6 units lower than the king.
    const Fanned cards[] = {{Suit::Diamonds, 10, -0.28, -44}, {Suit::Hearts, 13, 0.0, 0}, {Suit::Spades, 1, 0.28, 44}};
    const double scale = 0.4;
    for (const Fanned& f : cards) {
        cairo_save(cr);
        cairo_translate(cr, 120 + f.dx, 124 + std::abs(f.dx) * 0.15);
        cairo_rotate(cr, f.angle);
        cairo_scale(cr, scale, scale);
        // Cairo applies the latest transform to coordinates first: the card is centred on the
        // origin, shrunk to 120 by 168, turned, then moved into place. It therefore pivots about
        // its own middle.
        cairo_translate(cr, -W / 2, -H / 2);
        cairo_new_path(cr);
        RoundedRect(cr, 0, 0, W, H, CardRadius);
        SoftShadow(cr, 3, 5, 6, 0.35);
        DrawCardFace(cr, s, f.suit, f.rank);
        cairo_restore(cr);
    }
    c.Save(path);
}

} // namespace

void QueueCardFaces(Jobs& jobs, const std::string& root)
{
    for (const FaceStyle& style : FaceStyles()) {
        const std::string dir = root + "/Themes/Faces/" + style.id + "/";
        for (Suit suit : AllSuits) {
            // The job runs later, so dir and suit are copied into it, while the style is held by
            // reference, which stays valid because FaceStyles returns a static vector. Each job
            // writes 13 files with names of its own.
            jobs.Add("faces " + style.id + " " + SuitName(suit), [&style, dir, suit] {
                for (int rank = 1; rank <= 13; ++rank) {
                    Canvas c(CardWidth, CardHeight);
                    DrawCardFace(c.Cr(), style, suit, rank);
                    c.Save(dir + FaceFileName(suit, rank));
                }
            });
        }
        jobs.Add("face thumbnail " + style.id, [&style, dir] { FaceThumbnail(style, dir + "thumbnail.png"); });
    }
}

} // namespace assetgen
