/*
 * Runs coroutines in steps on behalf of components, through one shared list of tasks. Start takes
 * over a routine's frame, runs its first step at once and returns a handle with the task's id. A
 * wait inside the routine is recorded on the task, and the two phase methods resume the tasks
 * whose wait is over. Nested routines share the task of the outermost one, whose leaf names the
 * frame to continue. Stopping marks a task and destroys its frames, later if it is running, and
 * finished entries leave the list at the end of a phase.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

enum class WaitKind { Ready, NextFrame, EndOfFrame, Seconds, Realtime, Until, While, Routine };

struct RoutineTask {
    std::uint64_t id = 0;
    ObjectId owner;
    Routine::handle_type root;     // owned
    Routine::handle_type leaf;     // the innermost routine, where it is suspended
    WaitKind kind = WaitKind::Ready;
    int frame = 0;                 // frame in which the wait began
    std::uint64_t endPass = 0;     // end-of-frame pass in which the wait began
    // On the scaled clock for Seconds and on the realtime clock for Realtime, so it means nothing
    // without the kind.
    double until = 0.0;
    double since = 0.0;            // realtime when the wait began
    std::function<bool()> predicate;
    // An id rather than a pointer, since the awaited task may be freed by Compact during the wait.
    std::uint64_t awaited = 0;
    // Set while the coroutine is executing, when destroying its frame would pull it away beneath
    // the running code.
    bool resuming = false;
    bool stopRequested = false;
    bool finished = false;
};

} // namespace detail

namespace {

using detail::RoutineTask;
using detail::WaitKind;

struct Scheduler {
    // Held by pointer so that a task keeps its address when the vector grows: promises store a raw
    // pointer to it, and a running step may start more routines.
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    std::uint64_t lastId = 0;
    std::uint64_t endPass = 0;
};

Scheduler& GetScheduler()
{
    // Never destroyed: components destroyed at exit stop their routines here.
    static Scheduler& scheduler = *new Scheduler;
    return scheduler;
}

RoutineTask* FindTask(std::uint64_t id)
{
    if (id == 0) return nullptr;
    for (auto& task : GetScheduler().tasks) {
        if (task->id == id) return task.get();
    }
    return nullptr;
}

bool IsLive(const RoutineTask& task) { return !task.finished && !task.stopRequested; }

// Destroys the frames unless the routine is running right now; then it happens when it suspends.
void Finish(RoutineTask& task)
{
    if (task.finished || task.resuming) return;
    // Marked and detached before the destroy, because destructors in the frame may call back here;
    // a second call then returns at the top.
    task.finished = true;
    task.predicate = nullptr;
    if (task.root) {
        Routine::handle_type root = task.root;
        task.root = {};
        task.leaf = {};
        root.destroy();   // also destroys nested routines held by its frame
    }
}

void Resume(RoutineTask& task)
{
    task.kind = WaitKind::Ready;
    task.predicate = nullptr;
    task.resuming = true;
    task.leaf.resume();
    task.resuming = false;
    if (task.root.done()) {
        if (task.root.promise().exception) Log::Exception("routine", task.root.promise().exception);
        Finish(task);
    } else if (task.stopRequested) {
        Finish(task);
    }
}

void StopTask(RoutineTask& task)
{
    task.stopRequested = true;
    Finish(task);
}

// Evaluates a predicate behind the barrier; a throwing predicate stops its routine.
bool Check(RoutineTask& task, bool wanted)
{
    // Starts as the answer that keeps waiting. An empty predicate counts as false, so an Until
    // wait goes on and a While wait ends.
    bool value = !wanted;
    if (!Log::Guarded("routine wait predicate", [&] { value = task.predicate && task.predicate(); })) {
        StopTask(task);
        return false;
    }
    return value == wanted;
}

bool Ready(RoutineTask& task)
{
    // Time and predicate waits last at least until the next frame: a wait of 0 seconds begun in
    // frame 10 is over in frame 11 at the earliest.
    const bool laterFrame = Time::FrameCount() > task.frame;
    switch (task.kind) {
    case WaitKind::Ready: return true;
    case WaitKind::NextFrame: return laterFrame;
    case WaitKind::EndOfFrame: return false;
    case WaitKind::Seconds: return laterFrame && Time::Seconds() >= task.until;
    case WaitKind::Realtime: return laterFrame && Time::RealtimeSinceStartup() >= task.until;
    case WaitKind::Until: return laterFrame && Check(task, true);
    case WaitKind::While: return laterFrame && Check(task, false);
    case WaitKind::Routine: {
        // No later frame is needed: a task placed after the awaited one in the list can continue
        // in the same phase in which that one ends.
        const RoutineTask* other = FindTask(task.awaited);
        return other == nullptr || !IsLive(*other);
    }
    }
    return false;
}

void Compact()
{
    auto& tasks = GetScheduler().tasks;
    std::erase_if(tasks, [](const std::unique_ptr<RoutineTask>& t) { return t->finished; });
}

RoutineTask& TaskOf(Routine::promise_type& promise) { return *promise.task; }

Routine::promise_type::WaitAwaiter Begin(Routine::promise_type& promise, WaitKind kind)
{
    RoutineTask& task = TaskOf(promise);
    task.kind = kind;
    task.frame = Time::FrameCount();
    task.since = Time::RealtimeSinceStartup();
    task.endPass = GetScheduler().endPass;
    return {};
}

} // namespace

// ---- Routine ----

Routine::Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle) handle.destroy();
}

// Gives up ownership, so the destructor leaves the frame to the caller.
Routine::handle_type Routine::Release()
{
    handle_type h = handle;
    handle = {};
    return h;
}

std::coroutine_handle<> Routine::await_suspend(handle_type awaiting)
{
    promise_type& inner = handle.promise();
    // The nested routine shares the task, and the leaf moves to it so that the next Resume
    // continues there and not in the awaiting frame. The parent leads back once it is done.
    inner.task = awaiting.promise().task;
    inner.parent = awaiting;
    inner.task->leaf = handle;
    return handle;   // runs the nested routine's first step at once
}

void Routine::await_resume()
{
    // An exception of the nested routine surfaces at the co_await of the awaiting one, which can
    // catch it.
    if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(handle_type h) noexcept
{
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) {
        p.task->leaf = p.parent;
        return p.parent;   // the awaiting routine continues in the same step
    }
    return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(handle_type awaiting) noexcept
{
    awaiting.promise().task->leaf = awaiting;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return Begin(*this, WaitKind::NextFrame); }

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) { return Begin(*this, WaitKind::EndOfFrame); }

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait)
{
    auto awaiter = Begin(*this, WaitKind::Seconds);
    task->until = Time::Seconds() + static_cast<double>(wait.seconds);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait)
{
    auto awaiter = Begin(*this, WaitKind::Realtime);
    task->until = Time::RealtimeSinceStartup() + static_cast<double>(wait.seconds);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait)
{
    auto awaiter = Begin(*this, WaitKind::Until);
    task->predicate = std::move(wait.predicate);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait)
{
    auto awaiter = Begin(*this, WaitKind::While);
    task->predicate = std::move(wait.predicate);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other)
{
    const RoutineTask* awaited = FindTask(other.Id());
    // A routine waiting for itself would never end, so that case, like a routine already ended,
    // begins no wait.
    if (awaited == nullptr || !IsLive(*awaited) || awaited == task) return WaitAwaiter{true};
    auto awaiter = Begin(*this, WaitKind::Routine);
    task->awaited = other.Id();
    return awaiter;
}

// ---- RoutineHandle ----

bool RoutineHandle::IsRunning() const
{
    const RoutineTask* task = FindTask(id);
    return task != nullptr && IsLive(*task);
}

// ---- Routines ----

RoutineHandle Routines::Start(Component& owner, Routine routine)
{
    Scheduler& s = GetScheduler();
    auto task = std::make_unique<RoutineTask>();
    task->id = ++s.lastId;
    task->owner = owner.GetObjectId();
    task->root = routine.Release();
    task->leaf = task->root;
    // The promise needs its task before the first step, whose waits write to it. The routine
    // passed in must hold a coroutine.
    task->root.promise().task = task.get();
    RoutineTask& started = *task;
    s.tasks.push_back(std::move(task));
    // Made before the first step, which may already finish the routine; the handle then reports it
    // as not running.
    const RoutineHandle handle(started.id);
    Resume(started);
    return handle;
}

void Routines::Stop(const RoutineHandle& routine, const Component* owner)
{
    RoutineTask* task = FindTask(routine.Id());
    if (task == nullptr) return;
    if (owner != nullptr && !(task->owner == owner->GetObjectId())) return;
    StopTask(*task);
}

void Routines::StopAllOwnedBy(const Component& owner)
{
    const ObjectId id = owner.GetObjectId();
    // Index loop: stopping never adds or removes entries.
    auto& tasks = GetScheduler().tasks;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i]->owner == id && IsLive(*tasks[i])) StopTask(*tasks[i]);
    }
}

void Routines::ResumeRoutinePhase()
{
    auto& tasks = GetScheduler().tasks;
    const std::size_t count = tasks.size();   // routines started meanwhile wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks[i];
        if (!IsLive(task) || task.kind == WaitKind::EndOfFrame) continue;
        // The owner is looked up before each step, so a routine whose component is gone is stopped
        // instead of resumed.
        if (Object::Find(task.owner) == nullptr) {
            StopTask(task);
            continue;
        }
        // The predicate run by Ready can stop this routine and so destroy its frame, hence the
        // second test before the resume.
        if (Ready(task) && IsLive(task)) Resume(task);
    }
    Compact();
}

void Routines::ResumeEndOfFramePhase()
{
    Scheduler& s = GetScheduler();
    // Counted up before the loop: a wait begun at count 4 is due in pass 5, and one begun again
    // during pass 5 records 5 and is left for pass 6.
    const std::uint64_t pass = ++s.endPass;
    auto& tasks = s.tasks;
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks[i];
        if (!IsLive(task) || task.kind != WaitKind::EndOfFrame || task.endPass >= pass) continue;
        if (Object::Find(task.owner) == nullptr) {
            StopTask(task);
            continue;
        }
        Resume(task);
    }
    Compact();
}

double Routines::SecondsUntilDue(double pollFor, double pollInterval, double whenNothing)
{
    double due = whenNothing;
    const double now = Time::RealtimeSinceStartup();
    for (const auto& t : GetScheduler().tasks) {
        if (!IsLive(*t)) continue;
        double wait = whenNothing;
        switch (t->kind) {
        case WaitKind::Ready:
        case WaitKind::NextFrame:
        case WaitKind::EndOfFrame: wait = 0.0; break;
        case WaitKind::Seconds: {
            const double scale = Time::TimeScale();
            // Game seconds become real ones: 3 left at scale 0.5 are due in 6. At scale 0 the wait
            // cannot end, so it keeps whenNothing.
            if (scale > 0.0f) wait = (t->until - Time::Seconds()) / scale;
            break;
        }
        case WaitKind::Realtime: wait = t->until - now; break;
        case WaitKind::Until:
        case WaitKind::While:
            // A predicate has no due time, so it is polled at pollInterval while the wait is
            // younger than pollFor; an older one no longer shortens the result.
            if (now - t->since < pollFor) wait = pollInterval;
            break;
        case WaitKind::Routine: break;   // the awaited routine answers for itself
        }
        due = std::min(due, std::max(0.0, wait));
    }
    return due;
}

std::size_t Routines::RunningCount()
{
    return static_cast<std::size_t>(std::count_if(GetScheduler().tasks.begin(), GetScheduler().tasks.end(),
                                                  [](const auto& t) { return IsLive(*t); }));
}

void Routines::ResetForTests()
{
    Scheduler& s = GetScheduler();
    for (auto& task : s.tasks) StopTask(*task);
    s.tasks.clear();
    // lastId is kept, so a handle from before the reset cannot match a routine started later.
    s.endPass = 0;
}

} // namespace engine
