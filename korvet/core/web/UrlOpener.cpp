#include "korvet/core/web/UrlOpener.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/StringHelper.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace korvet {

namespace {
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

void UrlOpener::SetLauncherForTests(Launcher launcher)
{
    CurrentLauncher() = std::move(launcher);
}

bool UrlOpener::SpawnAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        Logger::LogErrorFormat("Could not start {0}", argv[0]);
        return false;
    }
    // The opener hands the address over and exits; one that keeps running has taken it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return false;
        if (std::chrono::steady_clock::now() >= deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) Logger::LogWarningFormat("{0} could not open the address", argv[0]);
    return ok;
}

} // namespace korvet
