/*
 * Insets a rect transform once, at start, by the notch heights.
 */
#include "korvet/debugmenu/DebugMenuContentsResizer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"

namespace korvet {

void DebugMenuContentsResizer::Start()
{
    // Without a notch the offsets keep the values they were laid out with.
    if (!DeviceNotchUtility::HasTopNotch() && !DeviceNotchUtility::HasBottomNotch()) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    if (!rect) return;
    const engine::CanvasScaler* scaler = GetComponentInParent<engine::CanvasScaler>();
    // Without a scaler one pixel counts as one unit.
    const float units = scaler ? scaler->PixelsToCanvasUnits() : 1.0f;
    // The y offsets are replaced, not added to, and x is kept. The top value is negative because a
    // positive one would push the edge outwards: 90 pixels at 0.5 units each give -45.
    rect->SetOffsetMin({rect->OffsetMin().x, DeviceNotchUtility::BottomNotchHeight() * units});
    rect->SetOffsetMax({rect->OffsetMax().x, -DeviceNotchUtility::TopNotchHeight() * units});
}

} // namespace korvet
