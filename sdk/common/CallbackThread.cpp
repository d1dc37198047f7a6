/*
 * Runs posted callbacks one at a time on a worker started by the constructor. Post and the worker
 * share the queue and flags under one mutex, and a single condition variable signals new work,
 * shutdown and idleness. The destructor raises the stop flag, then joins after the worker has
 * drained the queue.
 */
#include "sdk/common/CallbackThread.h"

#include "engine/core/Log.h"

namespace sdk {

CallbackThread::CallbackThread() : thread([this] { Run(); }) {}

CallbackThread::~CallbackThread()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

CallbackThread& CallbackThread::Shared()
{
    static CallbackThread shared;
    return shared;
}

void CallbackThread::Post(std::function<void()> callback, std::chrono::milliseconds delay)
{
    {
        std::lock_guard lock(mutex);
        queue.push_back({std::chrono::steady_clock::now() + delay, std::move(callback)});
    }
    changed.notify_all();
}

bool CallbackThread::WaitIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [this] { return queue.empty() && !running; });
}

void CallbackThread::Run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        if (queue.empty()) {
            if (stopping) return;
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            continue;
        }
        const auto due = queue.front().due;
        // Just the front item's time is checked, so an undelayed callback posted behind a 500 ms
        // one waits for it. Once stopping is set, remaining delays are skipped.
        if (!stopping && std::chrono::steady_clock::now() < due) {
            changed.wait_until(lock, due);
            continue;
        }
        Item item = std::move(queue.front());
        queue.pop_front();
        running = true;
        // Unlocked during the call so that a callback can itself Post without deadlock.
        lock.unlock();
        engine::Log::Guarded("stand-in callback", [&] { item.callback(); });
        lock.lock();
        running = false;
        changed.notify_all();
    }
}

} // namespace sdk
