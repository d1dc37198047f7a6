// dealgen: builds the pre-solved deal lists the game ships and writes them enciphered, one file
// per list, below the output folder ("Normal1/0.bytes" ... "Vegas3/0.bytes"). The lists depend
// only on the seed and the settings below, so a run reproduces the committed files byte for byte
// whatever the thread count.
#include "game/logic/solver/DealListBuilder.h"
#include "korvet/core/BuildSettings.h"
#include "korvet/core/crypto/Cryptography.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void Usage()
{
    std::fprintf(stderr,
                 "usage: dealgen --out FOLDER [--threads N] [--list NAME] [--plain]\n"
                 "  --out FOLDER  where the lists go (the source tree's resources/WinningDeals)\n"
                 "  --threads N   worker threads (default: the machine's cores); the output does not depend on it\n"
                 "  --list NAME   build only this list, e.g. Normal3/0\n"
                 "  --plain       also write each list's JSON text next to it as NAME.json (for reading, not shipped)\n");
}

// Writes to a temporary file beside the target and then renames it, so a failed write does not
// leave a half-written list under the real name. Returns false on failure.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ec;
    // The result is not checked here: without the folder, opening the file below fails and that is
    // reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string only;
    bool plain = false;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails this test and ends in the usage text
        // with exit code 2.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            // atoi yields 0 for text that is not a number, which becomes one thread.
            threads = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--list" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--plain") {
            plain = true;
        } else {
            Usage();
            return 2;
        }
    }
    if (out.empty()) {
        Usage();
        return 2;
    }

    solitaire::DealListBuilder::Options options;
    options.threads = threads;
    // The carriage return redraws progress on one line, and the trailing spaces cover the end of a
    // slightly longer previous text. The newline printed after Build ends that line.
    options.progress = [](const std::string& line) { std::fprintf(stderr, "\r%s   ", line.c_str()); };
    const solitaire::DealListBuilder builder(options);
    const auto password = korvet::Cryptography::PasswordBytes(korvet::BuildSettings::DealListPassword());

    // Records whether a list matched, so a mistyped --list name ends with an error instead of a
    // run that silently writes nothing.
    bool any = false;
    for (const solitaire::DealListSpec& spec : solitaire::DealListBuilder::GameLists(solitaire::DealListBuilder::ShippedSeed)) {
        if (!only.empty() && spec.name != only) {
            continue;
        }
        any = true;
        const auto started = std::chrono::steady_clock::now();
        const auto deals = builder.Build(spec);
        std::fprintf(stderr, "\n");
        // A list that cannot be filled stops the whole run; lists written before it stay on disk.
        if (!deals) {
            std::fprintf(stderr, "dealgen: %s could not be filled\n", spec.name.c_str());
            return 1;
        }
        const std::string json = solitaire::DealListBuilder::ToJson(*deals);
        const auto cipher = korvet::Cryptography::EncryptAES(korvet::Cryptography::AsBytes(json), password);
        // The slash in a list name becomes a folder level: Normal3/0 is written as 0.bytes inside
        // Normal3, which WriteFile creates if needed.
        const std::filesystem::path file = std::filesystem::path(out) / (spec.name + ".bytes");
        // The readable JSON is attempted only with --plain, and only once the enciphered file is
        // in place.
        if (!WriteFile(file, std::string(cipher.begin(), cipher.end()))
            || (plain && !WriteFile(std::filesystem::path(out) / (spec.name + ".json"), json))) {
            std::fprintf(stderr, "dealgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "%s: %zu deals, %.1f s\n", spec.name.c_str(), deals->size(), seconds);
    }
    if (!any) {
        std::fprintf(stderr, "dealgen: no list named %s\n", only.c_str());
        return 2;
    }
    return 0;
}
