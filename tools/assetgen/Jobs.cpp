/*
 * Runs queued jobs on a small pool of threads that includes the caller, and collects the messages
 * of those that throw.
 */
#include "tools/assetgen/Jobs.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace assetgen {

void Jobs::Add(std::string name, std::function<void()> job) { jobs.push_back({std::move(name), std::move(job)}); }

std::vector<std::string> Jobs::Run(unsigned threads)
{
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::vector<std::string> errors;
    auto worker = [&] {
        // The atomic counter hands out each index once, so no two workers run the same job and a
        // slow job holds up only its own thread.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].run();
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex);
                errors.push_back(jobs[i].name + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& t : pool)
        t.join();
    jobs.clear();
    return errors;
}

} // namespace assetgen
