#pragma once

#include "korvet/core/modules/PersistentSingleton.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>

namespace korvet {

// Hands work from any thread to the main thread. Callers enqueue under the queue's lock; once per
// frame (in Update) the manager drains the queue: it takes one entry under the lock, runs it with
// the lock released, and repeats until the queue is empty, so entries added meanwhile (by the main
// thread or by workers) run in the same drain and a worker that enqueues never waits for an entry
// to finish. An entry that throws is logged and the drain goes on. The queue exists from the first
// call, before the manager object does; entries wait for the first drain.
class ThreadManager : public PersistentSingleton<ThreadManager> {
public:
    // Identifies a routine handed over with RunOnMainThread; 0 is never issued.
    using RoutineTicket = std::uint64_t;

    // ---- Any thread ----------------------------------------------------------------------------
    // Starts the routine on the manager at the next drain (its first step runs in the drain).
    // An empty routine is ignored and gives 0.
    static RoutineTicket RunOnMainThread(engine::Routine routine);
    // Runs the action at the end of the frame of the next drain. An empty action is ignored.
    static void RunOnMainThread(std::function<void()> action);
    // Stops a routine handed over earlier, at the next drain; no effect when it is not running.
    static void StopRunningOnMainThread(RoutineTicket routine);

    // Entries waiting for a drain (for tests and debug pages).
    static std::size_t PendingCount();
    // Empties the queue and forgets started routines (with the singleton state).
    static void ResetForTests();

protected:
    void Update() override;
    void OnDestruction() override;

private:
    static void Enqueue(std::function<void()> entry);
    void Drain();
};

} // namespace korvet
