#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
    int exitCode = -1;      // -1 when it could not be started or did not exit normally
    std::string output;     // standard output and standard error, interleaved
};

// Runs `program` with `arguments` and waits for it to end.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// The whole file as bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& file);

} // namespace e2e
