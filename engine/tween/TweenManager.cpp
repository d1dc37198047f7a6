/*
 * Holds the running tweens in a map keyed by id and steps each of them once per frame. Start
 * stores an entry and hooks Update into the frame loop; Update then advances the entry's clock,
 * runs its begin action once the delay is over, and passes the eased factor to its apply action.
 * Finish takes an entry out of the map before its completion runs. Because completions can start
 * or cancel tweens, loops that may run them work on a copied list of ids and look each one up
 * again.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <memory>
#include <vector>

namespace engine {
namespace {
TweenManager* instance = nullptr;
bool phaseInstalled = false;

// Lives inside the phase handler: when the frame loop drops the handler (a reset of the loop),
// the manager knows it must hook in again.
struct PhaseSentinel {
    PhaseSentinel() { phaseInstalled = true; }
    ~PhaseSentinel() { phaseInstalled = false; }
    PhaseSentinel(const PhaseSentinel&) = delete;
    PhaseSentinel& operator=(const PhaseSentinel&) = delete;
};
} // namespace

TweenManager& TweenManager::Instance()
{
    if (instance == nullptr)
        instance = new TweenManager();
    return *instance;
}

void TweenManager::ResetForTests()
{
    // With the flag down the loop has already destroyed the handler, so there is none to remove.
    if (instance != nullptr && phaseInstalled) {
        FrameLoop::RemovePhaseHandler(instance->phaseHandler);
        FrameLoop::RemovePacingSource(instance->pacingSource);
    }
    delete instance;
    instance = nullptr;
}

void TweenManager::Install()
{
    if (phaseInstalled)
        return;
    // The handler may be copied while it is stored, so its copies share one sentinel; the flag
    // drops only when the last copy is destroyed.
    auto sentinel = std::make_shared<PhaseSentinel>();
    phaseHandler = FrameLoop::AddPhaseHandler(Phase::Tweens, [sentinel](Phase) {
        TweenManager::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    });
    // Any tween, running or waiting out its delay, needs every frame.
    pacingSource = FrameLoop::AddPacingSource(
        [] { return instance != nullptr && instance->Count() > 0 ? 0.0 : FrameLoop::Never; });
}

TweenId TweenManager::Start(GameObject* target, float duration, Actions actions)
{
    Install();
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->hasTarget = target != nullptr;
    entry->target = target;
    entry->timing.duration = duration;
    entry->actions = std::move(actions);
    const TweenId id = entry->id;
    entries.emplace(id, std::move(entry));
    return id;
}

TweenManager::Entry* TweenManager::Find(TweenId id)
{
    const auto it = entries.find(id);
    return it == entries.end() ? nullptr : it->second.get();
}

void TweenManager::StartNow(TweenId id)
{
    Entry* entry = Find(id);
    // Only a fresh tween without a delay qualifies. One that has already started would otherwise
    // get an extra step.
    if (entry == nullptr || entry->timing.Started() || entry->timing.delay > 0.0f)
        return;
    if (!TargetAlive(*entry)) {
        Finish(id, false);
        return;
    }
    // A zero step marks the clock as started without moving it. A tween of zero duration is also
    // finished by it, so it applies its end value and completes within this call.
    entry->timing.Advance(0.0f);
    if (!Begin(*entry)) {
        Finish(id, false);
        return;
    }
    bool alive = false;
    const float factor = entry->timing.Factor();
    Log::Guarded("tween step", [&] { alive = entry->actions.apply(factor); });
    if (!alive)
        Finish(id, false);
    else if (entry->timing.Finished())
        Finish(id, true);
}

bool TweenManager::TargetAlive(const Entry& entry) const { return !entry.hasTarget || entry.target.Get() != nullptr; }

bool TweenManager::Begin(Entry& entry)
{
    if (entry.begun)
        return true;
    // Set before the action runs, so the start values are taken at most once.
    entry.begun = true;
    // Stays false if the action does not return a result, which Update treats like a lost target.
    bool alive = false;
    Log::Guarded("tween start", [&] { alive = !entry.actions.begin || entry.actions.begin(); });
    return alive;
}

void TweenManager::Finish(TweenId id, bool runCompletion)
{
    const auto it = entries.find(id);
    if (it == entries.end())
        return;
    // Moving the entry out keeps its callback alive while it runs, and the id already counts as
    // ended if the completion looks it up or cancels it.
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries.erase(it);
    if (runCompletion && entry->onComplete)
        Log::Guarded("tween completion", [&] { entry->onComplete(); });
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime)
{
    if (entries.empty())
        return;
    // Tweens started during this pass (from completions) wait for the next frame.
    std::vector<TweenId> ids;
    ids.reserve(entries.size());
    for (const auto& [id, entry] : entries)
        ids.push_back(id);
    for (const TweenId id : ids) {
        Entry* entry = Find(id);
        if (entry == nullptr)
            continue;                       // cancelled by an earlier completion
        if (!TargetAlive(*entry)) {
            Finish(id, false);
            continue;
        }
        // The clock moves before Begin, so the start values are read in the frame the delay ends,
        // and the surplus time counts. With a delay of 0.5, a duration of 1 and steps of 0.2, the
        // third step leaves 0.1 over and applies progress 0.1 before easing.
        entry->timing.Advance(entry->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
        if (!entry->timing.Started())
            continue;
        if (!Begin(*entry)) {
            Finish(id, false);
            continue;
        }
        bool alive = false;
        const float factor = entry->timing.Factor();
        Log::Guarded("tween step", [&] { alive = entry->actions.apply(factor); });
        if (!alive) {
            Finish(id, false);
            continue;
        }
        if (entry->timing.Finished())
            Finish(id, true);
    }
}

bool TweenManager::Cancel(TweenId id, bool complete)
{
    Entry* entry = Find(id);
    if (entry == nullptr)
        return false;
    if (!complete || !TargetAlive(*entry)) {
        Finish(id, false);
        return true;
    }
    // A tween still waiting out its delay takes its start values first, since apply may depend on
    // them. The final factor respects the loops: a yoyo of 2 passes ends on a backward pass, so
    // the target lands on its start value.
    if (Begin(*entry)) {
        const float factor = entry->timing.FinalFactor();
        Log::Guarded("tween step", [&] { entry->actions.apply(factor); });
    }
    Finish(id, true);
    return true;
}

int TweenManager::Cancel(const GameObject& target, bool complete)
{
    std::vector<TweenId> ids;
    for (const auto& [id, entry] : entries) {
        if (entry->hasTarget && entry->target.Get() == &target)
            ids.push_back(id);
    }
    int count = 0;
    // A completion run here may cancel a later id in the list; that call returns false and is not
    // counted.
    for (const TweenId id : ids)
        count += Cancel(id, complete) ? 1 : 0;
    return count;
}

void TweenManager::CancelAll(bool complete)
{
    // Tweens started by completions during the loop are not in this list and keep running.
    std::vector<TweenId> ids;
    for (const auto& [id, entry] : entries)
        ids.push_back(id);
    for (const TweenId id : ids)
        Cancel(id, complete);
}

bool TweenManager::IsTweening(const GameObject& target) const
{
    for (const auto& [id, entry] : entries) {
        if (entry->hasTarget && entry->target.Get() == &target)
            return true;
    }
    return false;
}

} // namespace engine
