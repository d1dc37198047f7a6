/*
 * Drives one frame at a time and works out how long the program may sleep before the next.
 * RunFrame walks the phases in a fixed order, and in each one runs the negative-order handlers,
 * the engine's own work, then the remaining handlers. Handlers, pacing sources and frame requests
 * share one static state that has no lock. Between frames, SecondsUntilNextFrame gives the wait
 * and WaitForWake sleeps it, while Wake can end that sleep from another thread through separate,
 * mutex-guarded state.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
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

struct PacingEntry {
    PhaseHandlerId id = 0;
    FrameLoop::PacingSource source;
};

struct LoopState {
    std::vector<std::shared_ptr<PhaseHandler>> handlers;   // sorted by order, then registration
    PhaseHandlerId lastId = 0;
    Phase current = Phase::None;
    bool inFrame = false;
    std::vector<PacingEntry> pacing;
    bool frameRequested = false;
    std::vector<double> requests;                           // realtime of each frame asked for
};

// The wake-up shared with other threads.
struct WakeState {
    std::mutex mutex;
    std::condition_variable signal;
    bool woken = false;
    std::function<void()> waker;
};

WakeState& Waking()
{
    static WakeState& state = *new WakeState;   // other threads may still wake at exit
    return state;
}

// A routine's condition is checked this often for its first half second, then at the idle cadence.
constexpr double kConditionPollSeconds = 0.5;
constexpr double kConditionPollInterval = 0.05;

LoopState& State()
{
    static LoopState state;
    return state;
}

constexpr Phase kOrder[] = {Phase::Input, Phase::Update, Phase::Routines, Phase::LateUpdate,
                            Phase::Tweens, Phase::Render, Phase::EndOfFrame, Phase::Destroy};

void RunHandlers(Phase phase, bool before)
{
    // Handlers may add or remove others while running, so a copy is walked. An order 0 handler
    // added by a negative-order one still runs in the same phase, because the second pass takes a
    // fresh copy.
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
    // upper_bound lands after equal orders, which keeps registration order: adding 0 to -1, 0, 5
    // inserts between 0 and 5.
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
    // Cleared before the phases run, so a RequestFrame made during this frame survives and makes
    // the next wait zero.
    s.frameRequested = false;
    const double now = Time::RealtimeSinceStartup();
    // Requests already due are met by this frame; later ones stay and keep limiting the wait.
    std::erase_if(s.requests, [now](double at) { return at <= now; });
    Log::Guarded("scene load", [] { SceneManager::RunPendingLoad(); });
    for (Phase phase : kOrder) {
        s.current = phase;
        RunHandlers(phase, true);
        Log::Guarded(ToString(phase), [phase] { RunOwnWork(phase); });
        RunHandlers(phase, false);
    }
    s.current = Phase::None;
    // inFrame is still set here, so a RunFrame call made from the quit sequence is refused instead
    // of starting a nested frame.
    if (Application::QuitRequested() && !Application::IsQuitting()) Application::RunQuitSequence();
    s.inFrame = false;
}

Phase FrameLoop::CurrentPhase() { return State().current; }

PhaseHandlerId FrameLoop::AddPacingSource(PacingSource source)
{
    const PhaseHandlerId id = ++State().lastId;
    State().pacing.push_back(PacingEntry{id, std::move(source)});
    return id;
}

void FrameLoop::RemovePacingSource(PhaseHandlerId id)
{
    std::erase_if(State().pacing, [id](const PacingEntry& e) { return e.id == id; });
}

void FrameLoop::RequestFrame() { State().frameRequested = true; }

void FrameLoop::RequestFrameIn(double seconds)
{
    auto& requests = State().requests;
    // Kept as an absolute time, with negative delays treated as zero. Once 64 requests are pending
    // a new time is dropped, but the computed wait still stays within MaximumIdleWait.
    const double at = Time::RealtimeSinceStartup() + std::max(0.0, seconds);
    // One pending request per point in time is enough; callers ask again every frame.
    if (std::find(requests.begin(), requests.end(), at) == requests.end() && requests.size() < 64) requests.push_back(at);
}

// Takes the smallest of the deadlines. With now at 10.00, a request at 10.08 cuts the wait from
// 0.25 to 0.08, and a source answering 0.03 cuts it to 0.03, unless a routine is due sooner.
double FrameLoop::SecondsUntilNextFrame()
{
    LoopState& s = State();
    if (s.frameRequested || SceneManager::HasPendingLoad()) return 0.0;
    const double now = Time::RealtimeSinceStartup();
    double wait = MaximumIdleWait;
    for (double at : s.requests) wait = std::min(wait, at - now);
    wait = std::min(wait, Routines::SecondsUntilDue(kConditionPollSeconds, kConditionPollInterval, Never));
    const std::vector<PacingEntry> sources = s.pacing;   // a source may remove itself
    for (const PacingEntry& entry : sources) {
        if (wait <= 0.0) break;
        // Stays at Never if the source throws, so a failing source does not shorten the wait.
        double due = Never;
        Log::Guarded("pacing source", [&] { due = entry.source(); });
        wait = std::min(wait, due);
    }
    return std::max(0.0, wait);
}

void FrameLoop::Wake()
{
    WakeState& w = Waking();
    // Copied under the lock but called after it is released, so a waker that calls SetWaker does
    // not deadlock on the mutex.
    std::function<void()> waker;
    {
        std::lock_guard lock(w.mutex);
        w.woken = true;
        waker = w.waker;
    }
    w.signal.notify_all();
    if (waker) waker();
}

void FrameLoop::SetWaker(std::function<void()> waker)
{
    WakeState& w = Waking();
    std::lock_guard lock(w.mutex);
    w.waker = std::move(waker);
}

bool FrameLoop::WaitForWake(double seconds)
{
    WakeState& w = Waking();
    std::unique_lock lock(w.mutex);
    // A wake that came before the wait is remembered in woken, so the sleep is skipped. The
    // predicate also keeps a spurious wake-up of the condition variable from ending the sleep
    // early.
    if (seconds > 0.0 && !w.woken) {
        w.signal.wait_for(lock, std::chrono::duration<double>(seconds), [&w] { return w.woken; });
    }
    // Reading the flag also clears it, so several Wake calls before this point count as one.
    return std::exchange(w.woken, false);
}

// lastId keeps counting, so an id from before the reset cannot match a handler added later.
void FrameLoop::ResetForTests()
{
    State().pacing.clear();
    State().frameRequested = false;
    State().requests.clear();
    for (auto& h : State().handlers) h->removed = true;
    State().handlers.clear();
    State().current = Phase::None;
    State().inFrame = false;
}

} // namespace engine
