/*
 * Compares where and when the first touch began with where and when it ended, and raises the swipe
 * event if the stroke passes both limits. The check runs in the frame that sees the end; the path
 * in between has no effect.
 */
#include "game/view/board/SwipeProvider.h"

#include "engine/core/Time.h"
#include "engine/input/TouchInput.h"

#include <cmath>

namespace solitaire {

engine::Event<SwipeDirection>& SwipeProvider::Swipe()
{
    // Created at the first call, so subscribing works whatever the order of start-up.
    static engine::Event<SwipeDirection> event;
    return event;
}

SwipeDirection SwipeProvider::DirectionOf(const engine::Vector3& from, const engine::Vector3& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // A stroke of dx -250 and dy 100 is Left, since 250 exceeds 100.
    if (std::fabs(dx) > std::fabs(dy)) return dx > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
    return dy > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
}

void SwipeProvider::Update()
{
    engine::TouchInput& touches = engine::TouchInput::Instance();
    if (touches.TouchCount() == 0) return;
    const engine::Touch touch = touches.GetTouch(0);
    const engine::Vector3 at{touch.position.x, touch.position.y, 0.0f};
    const float now = static_cast<float>(engine::Time::Seconds());
    if (touch.phase == engine::TouchPhase::Began) {
        startTime = now;
        startPos = at;
    } else if (touch.phase == engine::TouchPhase::Ended) {
        endTime = now;
        endPos = at;
        Detect();
    }
}

void SwipeProvider::Detect()
{
    const float dx = endPos.x - startPos.x;
    const float dy = endPos.y - startPos.y;
    swipeDistance = std::sqrt(dx * dx + dy * dy);
    swipeTime = endTime - startTime;
    // Both limits are strict: with the defaults, 300 pixels in 0.3 seconds counts, but exactly 200
    // pixels or exactly 0.5 seconds does not.
    if (!(swipeTime < maxTime && swipeDistance > minSwipeDist)) return;
    if (!Swipe().IsEmpty()) Swipe().Invoke(DirectionOf(startPos, endPos));
}

} // namespace solitaire
