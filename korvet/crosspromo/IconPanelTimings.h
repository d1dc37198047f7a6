#pragma once

// How the icons of the mini store and of the more-games strip pop in and out: the area first,
// then each icon after the opening delay, one `delayBetweenIcons` after another (seconds).

#include "engine/tween/Ease.h"

namespace korvet {

struct IconPanelTimings {
    float delayOpen = 0.4f;
    float delayBetweenIcons = 0.15f;
    float timeScaleOpen = 0.4f;
    float timeScaleClose = 0.4f;
    engine::Ease easeOpen = engine::Ease::OutBack;
    engine::Ease easeClose = engine::Ease::InBack;
};

} // namespace korvet
