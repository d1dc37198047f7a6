#pragma once

// Touches of the current frame, as a platform reports them. With multi-touch off (the default)
// only the first finger is kept. The window's event pump (or a test) injects finger events; the
// input phase turns them into this frame's touch list. Mouse input is never a touch.

#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;                          // screen pixels, origin bottom-left
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class TouchInput {
public:
    static TouchInput& Instance();
    static void ResetForTests();

    int TouchCount() const { return static_cast<int>(touches.size()); }
    Touch GetTouch(int index) const;           // index in [0, TouchCount())

    bool multiTouchEnabled = false;

    void InjectBegan(int fingerId, const Vector2& position);
    void InjectMoved(int fingerId, const Vector2& position);
    void InjectEnded(int fingerId, const Vector2& position);
    void InjectCanceled(int fingerId);

    void BeginFrame();                         // applies injected events to this frame's list
    void Install();                            // calls BeginFrame in the input phase

private:
    TouchInput() = default;
    enum class Kind { Began, Moved, Ended, Canceled };
    struct Pending {
        Kind kind;
        int fingerId;
        Vector2 position;
    };
    std::vector<Pending> pending;
    std::vector<Touch> touches;
    std::uint64_t phaseHandler = 0;            // the frame-loop hook, 0 before Install
};

}  // namespace engine
