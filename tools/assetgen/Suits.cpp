/*
 * Names suits and ranks, and draws the suit symbols as cairo paths. SuitPath maps a unit box to
 * the wanted place, size and direction, then lets one of four outline functions append its curves.
 * Nothing here clears or paints the path, so the caller starts a new one first and fills it
 * afterwards.
 */
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <cmath>

namespace assetgen {

bool IsRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

std::string SuitName(Suit suit)
{
    switch (suit) {
    case Suit::Hearts: return "hearts";
    case Suit::Spades: return "spades";
    case Suit::Clubs: return "clubs";
    case Suit::Diamonds: return "diamonds";
    }
    // Reached only by a value outside the four suits.
    return "hearts";
}

std::string RankLabel(int rank)
{
    switch (rank) {
    case 1: return "A";
    case 11: return "J";
    case 12: return "Q";
    case 13: return "K";
    // Any other number is printed as it is, without a range check.
    default: return std::to_string(rank);
    }
}

namespace {

// Each outline lives in a unit box centred on the origin, y pointing down; every sub-path turns
// the same way so that overlapping parts join under the default winding fill rule.

void Heart(cairo_t* cr)
{
    // Starts at the bottom tip, goes up the left side to the notch at y = -0.31, and mirrors the
    // same curves down the right.
    cairo_move_to(cr, 0, 0.5);
    cairo_curve_to(cr, -0.16, 0.31, -0.5, 0.1, -0.5, -0.19);
    cairo_curve_to(cr, -0.5, -0.39, -0.36, -0.5, -0.24, -0.5);
    cairo_curve_to(cr, -0.12, -0.5, -0.03, -0.43, 0, -0.31);
    cairo_curve_to(cr, 0.03, -0.43, 0.12, -0.5, 0.24, -0.5);
    cairo_curve_to(cr, 0.36, -0.5, 0.5, -0.39, 0.5, -0.19);
    cairo_curve_to(cr, 0.5, 0.1, 0.16, 0.31, 0, 0.5);
    cairo_close_path(cr);
}

void Spade(cairo_t* cr)
{
    // the stem reaches well below the lobes so that an upturned spade never reads as a heart
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.16, -0.3, 0.48, -0.14, 0.48, 0.06);
    cairo_curve_to(cr, 0.48, 0.22, 0.36, 0.31, 0.24, 0.31);
    cairo_curve_to(cr, 0.14, 0.31, 0.07, 0.26, 0.045, 0.18);
    cairo_curve_to(cr, 0.06, 0.34, 0.11, 0.44, 0.22, 0.5);
    cairo_line_to(cr, -0.22, 0.5);
    cairo_curve_to(cr, -0.11, 0.44, -0.06, 0.34, -0.045, 0.18);
    cairo_curve_to(cr, -0.07, 0.26, -0.14, 0.31, -0.24, 0.31);
    cairo_curve_to(cr, -0.36, 0.31, -0.48, 0.22, -0.48, 0.06);
    cairo_curve_to(cr, -0.48, -0.14, -0.16, -0.3, 0, -0.5);
    cairo_close_path(cr);
}

void Club(cairo_t* cr)
{
    const double r = 0.215;
    // Without a new sub-path, cairo would join the previous point to the start of the arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.27, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.265, 0.07, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.265, 0.07, r, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    // A small disc closes the gap in the middle: the lobe centres lie about 0.27 from here, but
    // their radius is only 0.215.
    cairo_arc(cr, 0, 0.0, 0.14, 0, 2 * M_PI);
    // the stem, flaring to the base
    cairo_move_to(cr, -0.045, 0.02);
    cairo_line_to(cr, 0.045, 0.02);
    cairo_curve_to(cr, 0.05, 0.3, 0.1, 0.43, 0.2, 0.5);
    cairo_line_to(cr, -0.2, 0.5);
    cairo_curve_to(cr, -0.1, 0.43, -0.05, 0.3, -0.045, 0.02);
    cairo_close_path(cr);
}

void Diamond(cairo_t* cr)
{
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.1, -0.32, 0.24, -0.15, 0.38, 0);
    cairo_curve_to(cr, 0.24, 0.15, 0.1, 0.32, 0, 0.5);
    cairo_curve_to(cr, -0.1, 0.32, -0.24, 0.15, -0.38, 0);
    cairo_curve_to(cr, -0.24, -0.15, -0.1, -0.32, 0, -0.5);
    cairo_close_path(cr);
}

} // namespace

void SuitPath(cairo_t* cr, Suit suit, double cx, double cy, double height, bool upsideDown)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, height, height);
    // A half turn, unlike a mirror image, keeps the direction of the outlines.
    if (upsideDown)
        cairo_rotate(cr, M_PI);
    switch (suit) {
    case Suit::Hearts: Heart(cr); break;
    case Suit::Spades: Spade(cr); break;
    case Suit::Clubs: Club(cr); break;
    case Suit::Diamonds: Diamond(cr); break;
    }
    // Restoring brings back the caller's matrix but keeps the path, as cairo does not save paths
    // with its state. A later stroke is therefore not scaled by `height`.
    cairo_restore(cr);
}

} // namespace assetgen
