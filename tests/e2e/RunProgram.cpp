#include "tests/e2e/RunProgram.h"

#include <fstream>
#include <sstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#ifndef KV_E2E_LSAN_SUPPRESSIONS
#define KV_E2E_LSAN_SUPPRESSIONS ""
#endif

namespace e2e {

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    ProgramRun run;
    int out[2];
    if (::pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<std::string> storage{program};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    // Under the leak checker, leaks inside SDL and its drivers are not the program's. A window, when
    // the program opens one, goes to SDL's dummy drivers: a display's GL driver (Mesa's JIT) makes
    // frames that the leak checker's slow unwinder deadlocks on, and a test needs no real screen.
    std::vector<std::string> environment;
    bool hasLeakOptions = false;
    bool hasVideoDriver = false;
    bool hasAudioDriver = false;
    for (char** e = environ; *e != nullptr; ++e) {
        environment.emplace_back(*e);
        std::string& entry = environment.back();
        if (entry.rfind("LSAN_OPTIONS=", 0) == 0) {
            // The suppressions name SDL's frames, which only the slow unwinder sees in a child.
            if (entry.find("fast_unwind_on_malloc") == std::string::npos) entry += ":fast_unwind_on_malloc=0";
            hasLeakOptions = true;
        }
        hasVideoDriver = hasVideoDriver || entry.rfind("SDL_VIDEODRIVER=", 0) == 0;
        hasAudioDriver = hasAudioDriver || entry.rfind("SDL_AUDIODRIVER=", 0) == 0;
    }
    if (!hasLeakOptions) environment.push_back("LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=" KV_E2E_LSAN_SUPPRESSIONS);
    if (!hasVideoDriver) environment.push_back("SDL_VIDEODRIVER=dummy");
    if (!hasAudioDriver) environment.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& s : environment) envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace e2e

namespace e2e {

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace e2e
