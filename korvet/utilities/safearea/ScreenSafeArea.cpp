#include "korvet/utilities/safearea/ScreenSafeArea.h"

namespace korvet {
namespace {
std::optional<ScreenSafeArea>& Simulated()
{
    static std::optional<ScreenSafeArea> facts;
    return facts;
}
} // namespace

ScreenSafeArea ScreenSafeArea::Current()
{
    if (Simulated())
        return *Simulated();
    return ScreenSafeArea{engine::Screen::Width(), engine::Screen::Height(), engine::Screen::Orientation(),
                          engine::Screen::SafeArea()};
}

void ScreenSafeArea::Simulate(std::optional<ScreenSafeArea> facts) { Simulated() = std::move(facts); }

} // namespace korvet
