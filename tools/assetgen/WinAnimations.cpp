/*
 * Builds the win-animation assets as JSON and queues their writing. For a suit, WinAnimation takes
 * 13 points from that suit's shape function, Keyframes turns them into timed card poses, and Shape
 * joins these with the follow-up effects. The order of the points matters throughout: a point's
 * index sets its card's start time and depth, and since the king comes first, card value v sits at
 * index 13 - v. Reordering a shape's points therefore also changes which cards the value lists in
 * WinAnimation refer to.
 */
#include "tools/assetgen/WinAnimations.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace assetgen {

namespace {

using nlohmann::json;

struct Point {
    double x, y;
};

constexpr int CardsPerSuit = 13;
constexpr double CentreY = 0.35;    // world Y of the shapes' centre in portrait

json Vec3(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }

// Snaps v to the nearest multiple of step, so 0.12344 becomes about 0.1234.
double Round(double v, double step = 1e-4) { return std::round(v / step) * step; }

// A closed outline sampled densely; points are then picked at equal distances along it.
std::vector<Point> EvenlySpaced(const std::vector<Point>& outline, int count, bool closed)
{
    // length[i] is the distance travelled along the outline from its first sample to sample i.
    std::vector<double> length{0};
    for (std::size_t i = 1; i < outline.size(); ++i)
        length.push_back(length.back() + std::hypot(outline[i].x - outline[i - 1].x, outline[i].y - outline[i - 1].y));
    double total = length.back();
    // The edge from the last sample back to the first belongs to a closed outline but has no entry
    // in length.
    if (closed)
        total += std::hypot(outline.front().x - outline.back().x, outline.front().y - outline.back().y);
    std::vector<Point> out;
    std::size_t j = 1;
    for (int k = 0; k < count; ++k) {
        // A closed outline is divided by count, because a point at the full length would fall on
        // the first one again. An open one is divided by count - 1 so that both ends get a point,
        // which needs a count of at least 2.
        const double target = closed ? total * k / count : total * k / (count - 1);
        // Targets only grow, so j carries on from the previous point and the outline is walked
        // once.
        while (j < length.size() && length[j] < target)
            ++j;
        // A target on the closing edge lies past the last entry and takes the last sample without
        // interpolation, so a closed outline needs closely spaced samples.
        if (j >= length.size()) {
            out.push_back(outline.back());
            continue;
        }
        const double seg = length[j] - length[j - 1];
        // seg can be 0 only when the first two samples coincide; the check then avoids 0 / 0.
        const double u = seg > 0 ? (target - length[j - 1]) / seg : 0;
        out.push_back({outline[j - 1].x + (outline[j].x - outline[j - 1].x) * u,
                       outline[j - 1].y + (outline[j].y - outline[j - 1].y) * u});
    }
    return out;
}

// The classic heart curve, scaled to about 3.6 world units wide, starting at the top cleft.
std::vector<Point> HeartOutline(bool upsideDown)
{
    std::vector<Point> pts;
    // Half-degree steps. The last sample falls back on the first, so the closing edge adds
    // practically no length.
    for (int i = 0; i <= 720; ++i) {
        const double t = M_PI * 2 * i / 720.0;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({x * 0.11, (upsideDown ? -y : y) * 0.11});
    }
    return pts;
}

std::vector<Point> HeartShape() { return EvenlySpaced(HeartOutline(false), CardsPerSuit, true); }

std::vector<Point> DiamondShape()
{
    // Clockwise from the top. The perimeter is about 11.09, so cards lie about 0.85 apart; a side
    // is 3.25 such steps long, so only the top corner has a card exactly on it.
    const std::vector<Point> corners = {{0, 2.3}, {1.55, 0}, {0, -2.3}, {-1.55, 0}};
    std::vector<Point> outline;
    // Each side stops one step short of its end corner, which the next side supplies, so no corner
    // is sampled twice.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 100; ++i) {
            const Point& a = corners[c];
            const Point& b = corners[(c + 1) % 4];
            outline.push_back({a.x + (b.x - a.x) * i / 100.0, a.y + (b.y - a.y) * i / 100.0});
        }
    return EvenlySpaced(outline, CardsPerSuit, true);
}

std::vector<Point> SpadeShape()
{
    // ten cards round an upside-down heart, three down the stem
    std::vector<Point> body = EvenlySpaced(HeartOutline(true), 10, true);
    // Lifting the body moves its cleft from y = -0.55 to -0.10, which leaves room for the stem
    // below.
    for (Point& p : body)
        p.y += 0.45;
    body.push_back({0, -1.0});
    body.push_back({-0.45, -1.75});
    body.push_back({0.45, -1.75});
    return body;
}

std::vector<Point> ClubShape()
{
    // three lobes of four cards each and one card for the stem
    std::vector<Point> out;
    const Point lobes[3] = {{0, 1.2}, {-1.15, -0.25}, {1.15, -0.25}};
    const double start[3] = {M_PI / 2, M_PI * 7 / 6, -M_PI / 6};
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < 4; ++i) {
            // Four cards a quarter turn apart, with start[l] pointing midway between the second
            // and third. The top lobe has its cards at -45, 45, 135 and 225 degrees, so its first
            // card is at about (0.60, 0.60).
            const double a = start[l] + (i - 1.5) * (M_PI * 0.5);
            out.push_back({lobes[l].x + std::cos(a) * 0.85, lobes[l].y + std::sin(a) * 0.85});
        }
    out.push_back({0, -1.6});
    return out;
}

// Turned face up (180 degrees about Y) after a tilt of `tilt` radians in the table plane, as the
// viewer sees it (counter-clockwise positive).
json FaceUpTilt(double tilt)
{
    // rotation = half-turn about Y composed with a turn of -tilt about Z
    const double h = -tilt / 2;
    // A unit quaternion, apart from rounding. A tilt of 0 gives (0, 1, 0, 0), the plain half-turn
    // about Y.
    return {{"x", Round(std::sin(h))}, {"y", Round(std::cos(h))}, {"z", 0.0}, {"w", 0.0}};
}

json Keyframes(const std::vector<Point>& pts, double step, double duration)
{
    json frames = json::array();
    // The centre is the mean of the points, not the origin, so a shape that sits off-centre still
    // leans symmetrically about its own middle.
    double cx = 0, cy = 0;
    for (const Point& p : pts) {
        cx += p.x / pts.size();
        cy += p.y / pts.size();
    }
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& p = pts[i];
        // cards lean gently away from the centre of the shape
        const double outward = std::atan2(p.y - cy, p.x - cx) - M_PI / 2;
        // remainder brings the angle into -180 to 180 degrees, so a card leans the shorter way and
        // by 45 degrees at most. A card to the right gets -90 / 4 = -22.5 degrees; one at the
        // lower left (-135) gives -225, which wraps to 135 and leans 33.75 degrees instead of
        // -56.25.
        const double tilt = std::remainder(outward, 2 * M_PI) * 0.25;
        // Each card has a depth of its own, from -0.02 for the first to -0.26 for the thirteenth,
        // so overlapping cards never share a plane. CentreY is added only here and does not affect
        // the lean.
        frames.push_back({{"time", Round(step * i)},
                          {"duration", duration},
                          {"cardPosition", Vec3(Round(p.x), Round(p.y + CentreY), Round(-0.02 * (i + 1)))},
                          {"cardOrientation", FaceUpTilt(tilt)},
                          {"cardScale", 1.5}});
    }
    return frames;
}

// Every entry carries all five effect blocks with neutral values, and fill replaces the one that
// belongs to its type. fill runs before Effect returns, so the callers' lambdas can capture their
// parameters by reference.
json Effect(const std::string& type, std::function<void(json&)> fill)
{
    json entry = {{"Type", type},
                  {"pulse", {{"Delay", 0.0}, {"Duration", 0.0}, {"Scale", 1.0}}},
                  {"shake", {{"Delay", 0.0}, {"Duration", 0.0}, {"CardValues", json::array()}, {"Ang", 0.0}}},
                  {"loop",
                   {{"Delay", 0.0}, {"Duration", 0.0}, {"CardValues", json::array()}, {"FixedZOrder", false}, {"StepDuration", 0.0}}},
                  {"flip", {{"Delay", 0.0}, {"Duration", 0.0}, {"FlipAxisDir", Vec3(1, 0, 0)}}},
                  {"spring", {{"Delay", 0.0}, {"Duration", 0.0}, {"CardValues", json::array()}, {"Direction", Vec3(0, 0, 0)}}}};
    fill(entry);
    return entry;
}

json Pulse(double delay, double duration, double scale)
{
    return Effect("PULSE", [&](json& e) { e["pulse"] = {{"Delay", delay}, {"Duration", duration}, {"Scale", scale}}; });
}

json Shake(double delay, double duration, std::vector<int> values, double angle)
{
    return Effect("SHAKE", [&](json& e) {
        e["shake"] = {{"Delay", delay}, {"Duration", duration}, {"CardValues", values}, {"Ang", angle}};
    });
}

json Loop(double delay, double duration, std::vector<int> values, bool fixedZ, double step)
{
    return Effect("LOOP", [&](json& e) {
        e["loop"] = {{"Delay", delay}, {"Duration", duration}, {"CardValues", values}, {"FixedZOrder", fixedZ}, {"StepDuration", step}};
    });
}

json Flip(double delay, double duration, double ax, double ay)
{
    return Effect("FLIP", [&](json& e) { e["flip"] = {{"Delay", delay}, {"Duration", duration}, {"FlipAxisDir", Vec3(ax, ay, 0)}}; });
}

json Spring(double delay, std::vector<int> values, double dx, double dy)
{
    return Effect("SPRING", [&](json& e) {
        e["spring"] = {{"Delay", delay}, {"Duration", 0.2}, {"CardValues", values}, {"Direction", Vec3(dx, dy, 0)}};
    });
}

json Shape(const std::vector<Point>& pts, const std::string& ease, json effects)
{
    // Catches a shape whose hand-placed points no longer add up to 13, such as the spade's 10 + 3
    // or the club's 3 * 4 + 1.
    if (pts.size() != CardsPerSuit)
        throw std::logic_error("a shape needs one point per card of a suit");
    // The 0.11 step and 0.6 duration used here are the source of the 1.92 s quoted in
    // WinAnimation.
    return {{"type", "ShapeDrawAnimation"},
            {"moveType", ease},
            {"landscapeOffset", Vec3(0, 0.1, 0)},
            {"cardAnimations", Keyframes(pts, 0.11, 0.6)},
            {"subAnimations", std::move(effects)}};
}

} // namespace

// Each name needs a matching branch in WinAnimation, which throws for a name it does not know.
const std::vector<std::string>& WinAnimationNames()
{
    static const std::vector<std::string> names = {"EXPLODE", "SHAPE_HEART", "SHAPE_DIAMOND", "SHAPE_SPADES", "SHAPE_CLUBS"};
    return names;
}

json WinAnimation(const std::string& typeName)
{
    // every shape is complete 0.11 * 12 + 0.6 = 1.92 s after it starts; its effects end within the
    // three seconds that follow
    if (typeName == "EXPLODE")
        return {{"type", "ExplodeAnimation"}, {"moveType", "Linear"}, {"landscapeOffset", Vec3(0, 0, 0)}, {"duration", 1.0}};
    if (typeName == "SHAPE_HEART")
        return Shape(HeartShape(), "OutBack",
                     json::array({Pulse(0.1, 0.3, 1.15), Pulse(0.8, 0.3, 1.15), Flip(1.5, 1.2, 1, 0)}));
    // The loop's 1.2 s hold four steps of 0.3 s, and it ends at 1.3, before the pulse at 1.6.
    if (typeName == "SHAPE_DIAMOND")
        return Shape(DiamondShape(), "OutCubic",
                     json::array({Loop(0.1, 1.2, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, true, 0.3),
                                  Pulse(1.6, 0.3, 1.1)}));
    // Values 1, 2 and 3 are the stem cards, the last three points of SpadeShape; 13, 12 and 11 are
    // the first three, starting at the cleft.
    if (typeName == "SHAPE_SPADES")
        return Shape(SpadeShape(), "OutBack",
                     json::array({Shake(0.1, 0.4, {11, 12, 13}, 15), Spring(1.0, {1, 2, 3}, 0, 0.4),
                                  Flip(1.5, 1.2, 0, 1)}));
    // Values 13, 9 and 5 are the first card of each lobe (indexes 0, 4 and 8), and 1 is the stem.
    if (typeName == "SHAPE_CLUBS")
        return Shape(ClubShape(), "OutQuart",
                     json::array({Spring(0.1, {13, 9, 5}, 0, 0.35), Loop(0.5, 0.9, {12, 11, 10, 9}, true, 0.3),
                                  Shake(1.6, 0.35, {1}, 20), Pulse(2.4, 0.25, 1.12)}));
    throw std::runtime_error("no win animation " + typeName);
}

void QueueWinAnimations(Jobs& jobs, const std::string& root)
{
    // One job writes all five files, and a failure ends it before the remaining ones. root is
    // copied into the job so that it does not depend on the caller's string. The stream creates no
    // folders, so root must exist when the job runs.
    jobs.Add("win animations", [root] {
        for (const std::string& name : WinAnimationNames()) {
            const std::string path = root + "/ANIMATION_" + name + ".json";
            std::ofstream file(path, std::ios::trunc);
            file << WinAnimation(name).dump(2) << '\n';
            if (!file)
                throw std::runtime_error("cannot write " + path);
        }
    });
}

} // namespace assetgen
