/*
 * Answers screen queries from the full simulated facts when they are set, in which case the
 * safe-area source is not asked, and otherwise from the engine's screen, read afresh on each call.
 */
#include "korvet/utilities/safearea/ScreenSafeArea.h"

namespace korvet {
namespace {
std::optional<ScreenSafeArea>& Simulated()
{
    static std::optional<ScreenSafeArea> facts;
    return facts;
}
std::function<std::optional<engine::Rect>()>& SafeAreaSource()
{
    static std::function<std::optional<engine::Rect>()> source;
    return source;
}
} // namespace

ScreenSafeArea ScreenSafeArea::Current()
{
    if (Simulated())
        return *Simulated();
    ScreenSafeArea facts{engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Orientation(),
                         engine::Screen::SafeArea()};
    if (SafeAreaSource()) {
        // A source that answers none leaves the engine's rectangle in `facts`, so it can stay
        // installed while it has nothing to simulate.
        if (const std::optional<engine::Rect> simulated = SafeAreaSource()()) facts.safeArea = *simulated;
    }
    return facts;
}

void ScreenSafeArea::SimulateSafeArea(std::function<std::optional<engine::Rect>()> source)
{
    SafeAreaSource() = std::move(source);
}

void ScreenSafeArea::Simulate(std::optional<ScreenSafeArea> facts) { Simulated() = std::move(facts); }

} // namespace korvet
