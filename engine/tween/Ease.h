#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The easing curves a tween can follow. Every curve maps progress t in [0, 1] to an eased factor
// with f(0) = 0 and f(1) = 1, except the overshooting ones in between (Back, Elastic) and Shake,
// which swings out to the target, back through the start to the opposite side and ends where it
// started (f(1) = 0): a shake of amplitude "to - from".
enum class Ease {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Shake,
};

// The eased factor of progress t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// The curve's name as written in assets: "Linear", "InOutQuad", "OutBack", ...
std::string_view EaseName(Ease ease);

// Reads a curve name, ignoring case and an optional "ease" prefix ("OutQuad", "easeOutQuad",
// "EASEOUTQUAD"); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace engine
