/*
 * Checks the queue that carries work from other threads to the main thread. Workers or the test
 * itself enqueue functions and coroutines, and a frame then drains them in order after rendering.
 * Entries added during a drain run in that same drain, an exception ends only its own entry, and a
 * ticket lets a handed-over routine be stopped later. Entries wait in static state until a manager
 * exists, which is why the fixture resets it.
 */
#include "korvet/core/threads/ThreadManager.h"

#include "EngineTest.h"
#include "LogCapture.h"

#include "engine/core/FrameLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using korvet::ThreadManager;

class ThreadManagerTest : public EngineTest {
protected:
    void ResetState() override { ThreadManager::ResetForTests(); }
};

// The name is taken by value, so it lives in the coroutine's own frame; the log is only a pointer
// and has to outlive the run.
engine::Routine Record(std::vector<std::string>* log, std::string name)
{
    log->push_back(name);
    co_return;
}

TEST_F(ThreadManagerTest, SeveralWorkersFeedTheQueueAtOnceAndEveryEntryRunsInItsWorkersOrder)
{
    ThreadManager::Create();
    constexpr int kWorkers = 4;
    constexpr int kPerWorker = 250;
    std::vector<std::vector<int>> seen(kWorkers); // touched on the main thread only
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w, &seen] {
            // The numbers are copied into the entry because it runs long after the loop has moved
            // on. Workers only enqueue, so the vectors need no lock.
            for (int i = 0; i < kPerWorker; ++i) ThreadManager::RunOnMainThread([w, i, &seen] { seen[w].push_back(i); });
        });
    }
    for (std::thread& t : workers) t.join();
    // All 1000 entries are still waiting, which shows that nothing ran on the worker threads.
    EXPECT_EQ(ThreadManager::PendingCount(), static_cast<std::size_t>(kWorkers * kPerWorker));

    RunFrames(1);
    EXPECT_EQ(ThreadManager::PendingCount(), 0u);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(kPerWorker)) << "worker " << w;
        // Order is promised within one worker only; entries of different workers may interleave.
        for (int i = 0; i < kPerWorker; ++i) EXPECT_EQ(seen[w][i], i);
    }
}

engine::Routine WaitForWorkerThatEnqueues(bool* workerDone, bool* actionRan)
{
    // Runs inside the drain: the worker must be able to enqueue while the main thread waits for it.
    std::thread worker([actionRan] { ThreadManager::RunOnMainThread([actionRan] { *actionRan = true; }); });
    // If the drain held the queue's lock while running an entry, the worker could not enqueue and
    // this join would never return, so a regression shows up as a hang.
    worker.join();
    *workerDone = true;
    co_return;
}

TEST_F(ThreadManagerTest, WorkerEnqueuingDuringADrainDoesNotBlockAndItsEntryRunsInThatDrain)
{
    ThreadManager::Create();
    bool workerDone = false, actionRan = false;
    ThreadManager::RunOnMainThread(WaitForWorkerThatEnqueues(&workerDone, &actionRan));
    RunFrames(1);
    EXPECT_TRUE(workerDone);
    EXPECT_TRUE(actionRan); // queued during the drain, run at the end of the same frame
}

engine::Routine EnqueueFromMainThread(std::vector<std::string>* log)
{
    log->push_back("A");
    ThreadManager::RunOnMainThread(Record(log, "C"));
    co_return;
}

TEST_F(ThreadManagerTest, EntriesRunInEnqueueOrderAndThoseAddedDuringTheDrainRunInTheSameDrain)
{
    ThreadManager::Create();
    std::vector<std::string> log;
    // When this routine runs, B is already queued behind it, so C joins after B and the log reads
    // A, B, C.
    ThreadManager::RunOnMainThread(EnqueueFromMainThread(&log));
    ThreadManager::RunOnMainThread(Record(&log, "B"));
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(ThreadManagerTest, ActionRunsOnceAtTheEndOfTheFrameOfTheDrain)
{
    ThreadManager::Create();
    int runs = 0;
    // Starts as true, so the test also fails if the render handler is never called.
    bool ranBeforeRendering = true;
    engine::FrameLoop::AddPhaseHandler(engine::Phase::Render, [&](engine::Phase) { ranBeforeRendering = runs > 0; });
    std::thread([&runs] { ThreadManager::RunOnMainThread([&runs] { ++runs; }); }).join();
    RunFrames(1);
    EXPECT_FALSE(ranBeforeRendering);
    EXPECT_EQ(runs, 1);
    RunFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(ThreadManagerTest, AThrowingEntryIsLoggedAndTheRestOfTheDrainStillRuns)
{
    ThreadManager::Create();
    LogCapture capture;
    std::vector<std::string> log;
    // The failing entry is queued first, so the one after it proves that the drain went on.
    ThreadManager::RunOnMainThread([] { throw std::runtime_error("broken callback"); });
    ThreadManager::RunOnMainThread([&log] { log.push_back("after"); });
    RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(capture.Contains("broken callback"));
}

TEST_F(ThreadManagerTest, EmptyArgumentsAreIgnoredWithoutEnqueuing)
{
    ThreadManager::RunOnMainThread(std::function<void()>{});
    // Zero is the ticket for nothing handed over, and stopping it has no effect. No manager exists
    // here, so an entry queued by mistake would stay in the count.
    EXPECT_EQ(ThreadManager::RunOnMainThread(engine::Routine{}), 0u);
    ThreadManager::StopRunningOnMainThread(0);
    EXPECT_EQ(ThreadManager::PendingCount(), 0u);
}

// Never finishes by itself and adds one per frame, so a steady count means it was stopped.
engine::Routine CountFrames(int* frames)
{
    for (;;) {
        ++*frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(ThreadManagerTest, StopRunningOnMainThreadStopsTheHandedOverRoutineAtTheNextDrain)
{
    ThreadManager::Create();
    int frames = 0;
    ThreadManager::RoutineTicket ticket = 0;
    // The worker writes the ticket, so the join has to come before the main thread reads it.
    std::thread([&] { ticket = ThreadManager::RunOnMainThread(CountFrames(&frames)); }).join();
    RunFrames(3);
    const int counted = frames;
    EXPECT_GE(counted, 3);

    // The stop request also comes from a worker. The count must then stay exactly the same, so not
    // one more step is allowed.
    std::thread([ticket] { ThreadManager::StopRunningOnMainThread(ticket); }).join();
    ThreadManager::StopRunningOnMainThread(ticket + 100); // never handed over: no effect
    RunFrames(3);
    EXPECT_EQ(frames, counted);
}

TEST_F(ThreadManagerTest, EntriesQueuedBeforeTheManagerExistsRunAtItsFirstDrain)
{
    int runs = 0;
    std::thread([&runs] { ThreadManager::RunOnMainThread([&runs] { ++runs; }); }).join();
    // Without a manager these frames drain nothing, but the entry is kept.
    RunFrames(2);
    EXPECT_EQ(runs, 0);
    ThreadManager::Create();
    RunFrames(1);
    EXPECT_EQ(runs, 1);
}

} // namespace
