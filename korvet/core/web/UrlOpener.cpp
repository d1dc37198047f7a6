/*
 * Checks an address, then hands it to the launcher set for tests or, without one, to SpawnAndWait.
 * A true result from SpawnAndWait means only that the program started: a detached thread waits for
 * its exit, and a failure is queued to the main thread, where the failure handler is looked up and
 * called.
 */
#include "korvet/core/web/UrlOpener.h"

#include "korvet/core/threads/ThreadManager.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/StringHelper.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace korvet {

namespace {
// A function-local static is built on first use, so it can be set during static initialisation in
// any order.
std::function<void(const std::string&)>& FailureHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

UrlOpener::Launcher& CurrentLauncher()
{
    static UrlOpener::Launcher launcher;
    return launcher;
}
} // namespace

bool UrlOpener::IsAllowed(std::string_view url)
{
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;   // control characters
    return StringHelper::StartsWithIgnoreCase(url, "https://") || StringHelper::StartsWithIgnoreCase(url, "http://") ||
           StringHelper::StartsWithIgnoreCase(url, "mailto:");
}

bool UrlOpener::Open(const std::string& url)
{
    if (!IsAllowed(url)) {
        Logger::LogWarningFormat("Refused to open an address that is not https, http or mailto: {0}", url);
        return false;
    }
    const std::vector<std::string> argv{"xdg-open", url};
    const Launcher& launcher = CurrentLauncher();
    return launcher ? launcher(argv) : SpawnAndWait(argv);
}

void UrlOpener::SetFailureHandler(std::function<void(const std::string& url)> handler)
{
    FailureHandler() = std::move(handler);
}

void UrlOpener::SetLauncherForTests(Launcher launcher)
{
    CurrentLauncher() = std::move(launcher);
}

bool UrlOpener::SpawnAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from argv's strings, which outlive the spawn call; posix_spawnp wants
    // non-const char pointers, hence the cast.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        Logger::LogErrorFormat("Could not start {0}", argv[0]);
        return false;
    }
    // The opener hands the address over and exits; its answer is awaited away from the frame
    // loop, and a failure is reported back on the main thread.
    const std::string program = argv[0];
    // Copied because the thread can outlive the caller's argv.
    const std::string url = argv.size() > 1 ? argv[1] : "";
    std::thread([pid, program, url] {
        int status = 0;
        pid_t done = 0;
        // A signal can interrupt waitpid with EINTR; without the retry a running opener would
        // count as failed and never be reaped.
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        // Exit status 3, death by a signal and a failed wait all count as failure.
        const bool ok = done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) return;
        ThreadManager::RunOnMainThread([program, url] {
            Logger::LogWarningFormat("{0} could not open the address", program);
            if (const auto& handler = FailureHandler()) handler(url);
        });
    }).detach();
    return true;
}

} // namespace korvet
