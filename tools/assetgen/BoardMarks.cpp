#include "tools/assetgen/BoardMarks.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/Suits.h"

#include <cairo.h>

#include <cmath>

namespace assetgen {

namespace {

// Half the size of a card face: the table draws the marks at a card's size.
constexpr int W = CardWidth / 2;
constexpr int H = CardHeight / 2;
constexpr double Radius = CardRadius / 2 + 1;

// A faint white card outline on a faint fill, so the felt shows through.
void Outline(cairo_t* cr)
{
    cairo_new_path(cr);
    RoundedRect(cr, 3, 3, W - 6, H - 6, Radius);
    SetColor(cr, Hex(0xFFFFFF, 0.10));
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0xFFFFFF, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void Pile(const std::string& path)
{
    Canvas c(W, H);
    Outline(c.Cr());
    c.Save(path);
}

void Foundation(const std::string& path, Suit suit)
{
    Canvas c(W, H);
    cairo_t* cr = c.Cr();
    Outline(cr);
    cairo_new_path(cr);
    SuitPath(cr, suit, W / 2.0, H / 2.0, W * 0.5);
    SetColor(cr, Hex(0xFFFFFF, 0.35));
    cairo_fill(cr);
    c.Save(path);
}

// Three quarters of a circle ending in an arrow head: the waste goes back to the stock.
void RecycleArrow(cairo_t* cr, double cx, double cy, double r)
{
    const double start = -M_PI * 0.35;
    const double end = start + M_PI * 1.55;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, start, end);
    cairo_set_line_width(cr, r * 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    const double tipX = cx + std::cos(start) * r, tipY = cy + std::sin(start) * r;
    // the head points along the circle's direction at its start, backwards
    const double tx = std::sin(start), ty = -std::cos(start);
    const double nx = std::cos(start), ny = std::sin(start);
    const double size = r * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, tipX + tx * size, tipY + ty * size);
    cairo_line_to(cr, tipX + nx * size * 0.8 - tx * size * 0.3, tipY + ny * size * 0.8 - ty * size * 0.3);
    cairo_line_to(cr, tipX - nx * size * 0.8 - tx * size * 0.3, tipY - ny * size * 0.8 - ty * size * 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void Recycle(const std::string& path)
{
    Canvas c(W, H);
    cairo_t* cr = c.Cr();
    Outline(cr);
    SetColor(cr, Hex(0xFFFFFF, 0.55));
    RecycleArrow(cr, W / 2.0, H / 2.0, W * 0.24);
    c.Save(path);
}

// Transparent but for a red crossed circle over the place of the recycle arrow.
void NoRecycle(const std::string& path)
{
    Canvas c(W, H);
    cairo_t* cr = c.Cr();
    const double cx = W / 2.0, cy = H / 2.0, r = W * 0.36;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, Hex(0x000000, 0.25));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    const double d = r * std::cos(M_PI / 4);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    SetColor(cr, Hex(0xE53935, 0.95));
    cairo_set_line_width(cr, W * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    c.Save(path);
}

} // namespace

const std::vector<std::string>& BoardMarkNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v{"pile_empty.png", "stock_recycle.png", "stock_no_recycle.png"};
        for (Suit suit : AllSuits)
            v.push_back("foundation_" + SuitName(suit) + ".png");
        return v;
    }();
    return names;
}

void QueueBoardMarks(Jobs& jobs, const std::string& root)
{
    jobs.Add("board marks", [root] {
        const std::string dir = root + "/Board/";
        Pile(dir + "pile_empty.png");
        Recycle(dir + "stock_recycle.png");
        NoRecycle(dir + "stock_no_recycle.png");
        for (Suit suit : AllSuits)
            Foundation(dir + "foundation_" + SuitName(suit) + ".png", suit);
    });
}

} // namespace assetgen
