#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineInternal.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct PhaseHandler {
    PhaseHandlerId id = 0;
    Phase phases = Phase::None;
    std::function<void(Phase)> handler;
    int order = 0;
    bool removed = false;
};

struct LoopState {
    std::vector<std::shared_ptr<PhaseHandler>> handlers;   // sorted by order, then registration
    PhaseHandlerId lastId = 0;
    Phase current = Phase::None;
    bool inFrame = false;
};

LoopState& State()
{
    static LoopState state;
    return state;
}

constexpr Phase kOrder[] = {Phase::Input, Phase::Update, Phase::Routines, Phase::LateUpdate,
                            Phase::Tweens, Phase::Render, Phase::EndOfFrame, Phase::Destroy};

void RunHandlers(Phase phase, bool before)
{
    const std::vector<std::shared_ptr<PhaseHandler>> snapshot = State().handlers;
    for (const auto& h : snapshot) {
        if (h->removed || !HasPhase(h->phases, phase) || (h->order < 0) != before) continue;
        Log::Guarded(std::string("phase handler (") + ToString(phase) + ")", [&] { h->handler(phase); });
    }
}

void RunOwnWork(Phase phase)
{
    switch (phase) {
    case Phase::Update: detail::RunComponentsPhase(false); break;
    case Phase::Routines: Routines::ResumeRoutinePhase(); break;
    case Phase::LateUpdate: detail::RunComponentsPhase(true); break;
    case Phase::EndOfFrame: Routines::ResumeEndOfFramePhase(); break;
    case Phase::Destroy: detail::ProcessDestroyQueue(); break;
    default: break;
    }
}

} // namespace

const char* ToString(Phase phase)
{
    switch (phase) {
    case Phase::None: return "None";
    case Phase::Input: return "Input";
    case Phase::Update: return "Update";
    case Phase::Routines: return "Routines";
    case Phase::LateUpdate: return "LateUpdate";
    case Phase::Tweens: return "Tweens";
    case Phase::Render: return "Render";
    case Phase::EndOfFrame: return "EndOfFrame";
    case Phase::Destroy: return "Destroy";
    }
    return "several";
}

PhaseHandlerId FrameLoop::AddPhaseHandler(Phase phases, std::function<void(Phase)> handler, int order)
{
    auto entry = std::make_shared<PhaseHandler>();
    entry->id = ++State().lastId;
    entry->phases = phases;
    entry->handler = std::move(handler);
    entry->order = order;
    auto& list = State().handlers;
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const std::shared_ptr<PhaseHandler>& h) { return o < h->order; });
    list.insert(at, entry);
    return entry->id;
}

void FrameLoop::RemovePhaseHandler(PhaseHandlerId id)
{
    std::erase_if(State().handlers, [id](const std::shared_ptr<PhaseHandler>& h) {
        if (h->id != id) return false;
        h->removed = true;
        return true;
    });
}

bool FrameLoop::HasPhaseHandler(PhaseHandlerId id)
{
    return std::any_of(State().handlers.begin(), State().handlers.end(),
                       [id](const std::shared_ptr<PhaseHandler>& h) { return h->id == id; });
}

void FrameLoop::RunFrame()
{
    LoopState& s = State();
    if (s.inFrame) {
        Log::Error("RunFrame called from inside a frame; ignored");
        return;
    }
    s.inFrame = true;
    Time::BeginFrame();
    Log::Guarded("scene load", [] { SceneManager::RunPendingLoad(); });
    for (Phase phase : kOrder) {
        s.current = phase;
        RunHandlers(phase, true);
        Log::Guarded(ToString(phase), [phase] { RunOwnWork(phase); });
        RunHandlers(phase, false);
    }
    s.current = Phase::None;
    if (Application::QuitRequested() && !Application::IsQuitting()) Application::RunQuitSequence();
    s.inFrame = false;
}

Phase FrameLoop::CurrentPhase() { return State().current; }

void FrameLoop::ResetForTests()
{
    for (auto& h : State().handlers) h->removed = true;
    State().handlers.clear();
    State().current = Phase::None;
    State().inFrame = false;
}

} // namespace engine
