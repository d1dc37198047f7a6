#pragma once

// Quick one-finger strokes: once per frame the first touch's began and ended moments are kept,
// and an ended stroke shorter in time than maxTime and longer than minSwipeDist raises the
// process-wide Swipe event with its direction. Mouse input is never a swipe. A scene singleton;
// main thread only.

#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace solitaire {

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

class SwipeProvider : public korvet::SceneSingleton<SwipeProvider> {
public:
    float maxTime = 0.5f;           // seconds; a stroke must be quicker
    float minSwipeDist = 200.0f;    // screen pixels; a stroke must be longer
    float startTime = 0.0f, endTime = 0.0f;
    engine::Vector3 startPos, endPos;
    float swipeDistance = 0.0f, swipeTime = 0.0f;

    // Process-wide, so it can be subscribed before a provider exists.
    static engine::Event<SwipeDirection>& Swipe();

    // The direction of a stroke: the larger axis decides; equal magnitudes count as vertical.
    static SwipeDirection DirectionOf(const engine::Vector3& from, const engine::Vector3& to);

protected:
    void Update() override;

private:
    void Detect();
};

} // namespace solitaire
