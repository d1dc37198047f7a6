/*
 * Static calls from any thread become closures in one process-wide queue, which Update runs on the
 * main thread. Starts and stops share that queue, so a stop requested after a start is handled
 * after it. Started() maps tickets to running routines and has no lock: drained entries, the drain
 * itself, destruction and the test reset touch it, and they must stay on the main thread.
 */
#include "korvet/core/threads/ThreadManager.h"

#include "engine/core/FrameLoop.h"

#include "korvet/core/logging/Logger.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace korvet {

namespace {

// The queue lives for the process and exists before any manager object.
struct ExecutionQueue {
    std::mutex lock;
    std::deque<std::function<void()>> entries;
};

ExecutionQueue& Queue()
{
    static ExecutionQueue queue;
    return queue;
}

std::atomic<ThreadManager::RoutineTicket> g_lastTicket{0};

// Routines started by drains, by ticket. Main thread only.
std::unordered_map<ThreadManager::RoutineTicket, engine::RoutineHandle>& Started()
{
    static std::unordered_map<ThreadManager::RoutineTicket, engine::RoutineHandle> started;
    return started;
}

// The action is taken by value so that it lives in the routine's own state until the frame ends;
// the caller's copy may be gone by then.
engine::Routine RunAtEndOfFrame(std::function<void()> action)
{
    co_await engine::EndOfFrame{};
    if (action) action();
}

} // namespace

void ThreadManager::Enqueue(std::function<void()> entry)
{
    ExecutionQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.entries.push_back(std::move(entry));
    }
    engine::FrameLoop::Wake();   // a main loop sleeping between frames drains it now
}

ThreadManager::RoutineTicket ThreadManager::RunOnMainThread(engine::Routine routine)
{
    if (!routine.IsValid()) return 0;
    // Issued before the routine starts, so a caller can ask to stop one that is still queued.
    // Counting up first makes the first ticket 1 and leaves 0 for an empty routine.
    const RoutineTicket ticket = ++g_lastTicket;
    // std::function needs a copyable callable; the routine itself moves only.
    auto held = std::make_shared<engine::Routine>(std::move(routine));
    Enqueue([held, ticket] {
        ThreadManager* manager = Instance();
        if (!manager) {
            Logger::LogWarning("ThreadManager: a routine arrived after quitting began and is dropped");
            return;
        }
        const engine::RoutineHandle handle = manager->StartRoutine(std::move(*held));
        // A routine that finished in its first step is not recorded; a later stop then finds no
        // ticket and does nothing.
        if (handle.IsRunning()) Started()[ticket] = handle;
    });
    return ticket;
}

void ThreadManager::RunOnMainThread(std::function<void()> action)
{
    if (!action) return;
    RunOnMainThread(RunAtEndOfFrame(std::move(action)));
}

void ThreadManager::StopRunningOnMainThread(RoutineTicket routine)
{
    if (routine == 0) return;
    Enqueue([routine] {
        const auto found = Started().find(routine);
        if (found == Started().end()) return;
        const engine::RoutineHandle handle = found->second;
        Started().erase(found);
        if (ThreadManager* manager = UnsafeInstance()) manager->StopRoutine(handle);
    });
}

std::size_t ThreadManager::PendingCount()
{
    ExecutionQueue& queue = Queue();
    std::lock_guard<std::mutex> guard(queue.lock);
    return queue.entries.size();
}

void ThreadManager::ResetForTests()
{
    {
        ExecutionQueue& queue = Queue();
        std::lock_guard<std::mutex> guard(queue.lock);
        queue.entries.clear();
    }
    Started().clear();
    PersistentSingleton<ThreadManager>::ResetForTests();
}

void ThreadManager::Update() { Drain(); }

void ThreadManager::Drain()
{
    ExecutionQueue& queue = Queue();
    for (;;) {
        std::function<void()> entry;
        {
            // The lock must be free while the entry runs: an entry that calls RunOnMainThread
            // locks the same non-recursive mutex in Enqueue. An entry that queues itself again on
            // each run would keep this loop going.
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.entries.empty()) break;
            entry = std::move(queue.entries.front());
            queue.entries.pop_front();
        }
        try {
            entry();
        } catch (...) {
            Logger::LogException(std::current_exception());
        }
    }
    // Forget routines that have ended.
    std::erase_if(Started(), [](const auto& item) { return !item.second.IsRunning(); });
}

void ThreadManager::OnDestruction() { Started().clear(); }

} // namespace korvet
