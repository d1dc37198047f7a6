// assetgen: draws the card, table and interface art, synthesises the sounds and writes the
// win-animation keyframes into a resource folder.
//
//   assetgen --out <folder> [--stamp <file>] [--threads N]
//
// The stamp file is touched after a complete run, so the build can tell the output is current.

#include "tools/assetgen/Generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    assetgen::GeneratorOptions options;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            options.outputRoot = argv[++i];
        else if (arg == "--stamp" && hasValue)
            stamp = argv[++i];
        else if (arg == "--threads" && hasValue)
            options.threads = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr, "usage: assetgen --out <folder> [--stamp <file>] [--threads N]\n");
            return 2;
        }
    }
    if (options.outputRoot.empty()) {
        std::fprintf(stderr, "assetgen: --out is required\n");
        return 2;
    }
    const auto errors = assetgen::GenerateAll(options);
    for (const auto& e : errors)
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    if (!errors.empty())
        return 1;
    if (!stamp.empty()) {
        std::ofstream file(stamp, std::ios::trunc);
        file << "generated\n";
        if (!file) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    return 0;
}
