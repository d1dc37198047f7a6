#pragma once

// Runs the tweens: one list, advanced once per frame in the tween phase (see Tween.h for the
// rules). The factories in Tween.h create the entries; tests may drive `Update` directly.

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();
    static void ResetForTests();            // no tweens, not installed

    // Hooks `Update` into the frame loop's tween phase: once, and again after the loop dropped its
    // handlers. Starting a tween does it too.
    void Install();
    // Advances every tween by the frame's scaled or unscaled delta.
    void Update(float deltaTime, float unscaledDeltaTime);

    // What a tween does with its target. `begin` takes the start values (false: the target is
    // gone); `apply` sets the value at an eased factor (false: the target is gone).
    struct Actions {
        std::function<bool()> begin;
        std::function<bool(float factor)> apply;
    };
    TweenId Start(GameObject* target, float duration, Actions actions);

    struct Entry;
    Entry* Find(TweenId id);
    void StartNow(TweenId id);              // a tween without delay takes its first step now
    bool Cancel(TweenId id, bool complete);
    int Cancel(const GameObject& target, bool complete);
    void CancelAll(bool complete);
    bool IsTweening(const GameObject& target) const;
    int Count() const { return static_cast<int>(entries.size()); }

    struct Entry {
        TweenId id = 0;
        Handle<GameObject> target;
        bool hasTarget = false;
        TweenTiming timing;
        bool ignoreTimeScale = false;
        bool begun = false;
        Actions actions;
        std::function<void()> onComplete;
    };

private:
    TweenManager() = default;
    bool TargetAlive(const Entry& entry) const;
    bool Begin(Entry& entry);
    void Finish(TweenId id, bool runCompletion);

    std::map<TweenId, std::unique_ptr<Entry>> entries;   // in creation order
    TweenId nextId = 1;
    unsigned long long phaseHandler = 0;
    unsigned long long pacingSource = 0;
};

} // namespace engine
