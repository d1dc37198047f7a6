#pragma once
// Runs every generator into one resource folder.

#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
    std::string outputRoot;     // the resource folder written into
    unsigned threads = 0;       // 0: as many as the machine has, at most 8
};

// Returns the error messages (empty when every file was written).
std::vector<std::string> GenerateAll(const GeneratorOptions& options);

} // namespace assetgen
