#pragma once
// A list of independent drawing jobs run on a few threads; the first failure is reported after
// all threads have stopped.

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

class Jobs {
public:
    void Add(std::string name, std::function<void()> job);
    // Runs every job; returns the error messages (empty when all succeeded).
    std::vector<std::string> Run(unsigned threads);
    std::size_t Count() const { return jobs.size(); }

private:
    struct Job {
        std::string name;
        std::function<void()> run;
    };
    std::vector<Job> jobs;
};

} // namespace assetgen
