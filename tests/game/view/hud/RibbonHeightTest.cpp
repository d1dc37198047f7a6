// The portrait ribbon's height: the footer banner (with its offset ratio) and the bottom notch are
// screen pixels and are turned into canvas units before they are added to the ribbon's own size.

#include "game/view/ui/HUDManager.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

struct RibbonCase { float hudSize, footerPixels, notchPixels, pixelsToCanvas, expected; };

TEST(HUDButtonsNormal, PortraitRibbonHeightTurnsPixelsIntoCanvasUnits)
{
    const RibbonCase cases[] = {
        {110.0f, 0.0f, 0.0f, 0.5f, 121.0f},                        // nothing below: the size plus a tenth
        {110.0f, 100.0f, 0.0f, 0.5f, (55.0f + 110.0f) * 1.1f},      // 100 px banner x 1.1 x 0.5
        {110.0f, 0.0f, 40.0f, 0.5f, (110.0f + 20.0f) * 1.1f},       // 40 px notch x 0.5
        {110.0f, 100.0f, 40.0f, 2.0f, (220.0f + 110.0f + 80.0f) * 1.1f},
        {110.0f, 100.0f, 40.0f, 1.0f, (110.0f + 110.0f + 40.0f) * 1.1f},
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "footer " << c.footerPixels << " px, notch " << c.notchPixels
                                          << " px, ratio " << c.pixelsToCanvas);
        EXPECT_FLOAT_EQ(HUDButtonsNormal::PortraitRibbonHeight(c.hudSize, c.footerPixels, c.notchPixels, c.pixelsToCanvas),
                        c.expected);
    }
}

} // namespace
} // namespace solitaire
