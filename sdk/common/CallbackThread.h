#pragma once

// Delivers a stand-in's callbacks on a thread of its own, the way the real services call back from
// their worker threads. Callbacks run one at a time in the order they were queued.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sdk {

class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();   // runs what is queued, then joins
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    // Runs `callback` on the worker after `delay` (real time) has passed.
    void Post(std::function<void()> callback, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until nothing is queued or running, or the limit passes; true when idle.
    bool WaitIdle(std::chrono::milliseconds limit);

    static CallbackThread& Shared();   // the one worker of the stand-ins

private:
    struct Item {
        std::chrono::steady_clock::time_point due;
        std::function<void()> callback;
    };
    void Run();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> queue;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace sdk
