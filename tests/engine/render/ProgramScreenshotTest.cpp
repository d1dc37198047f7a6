// Runs the whole program off-screen and checks the screenshot it writes when it quits: its size
// follows --device and --window, and it shows something (not one flat colour).

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Starts the program in a child process and blocks until it ends. The result is its exit code, 127
// if it could not be executed, or -1 if a signal ended it, so a crash cannot pass for the expected
// 0.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> storage = arguments;
    storage.insert(storage.begin(), KV_SOLITAIRE_PROGRAM);
    // Pointers are taken only after the insert, which may move the strings. They point into
    // storage, so it has to stay unchanged until execv has run.
    for (std::string& a : storage) {
        argv.push_back(a.data());
    }
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves at once, without running exit handlers or
        // flushing buffers copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The share of the image's pixels that have its most common colour.
double LargestColourShare(SDL_Surface* image) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        // A failed conversion counts as one flat colour, which fails the test's limit of 0.95.
        return 1.0;
    }
    std::unordered_map<Uint32, int> counts;
    int largest = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            largest = std::max(largest, ++counts[row[x]]);
        }
    }
    const double share = static_cast<double>(largest) / (static_cast<double>(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return share;
}

struct WindowCase {
    const char* name;
    std::vector<std::string> options;
    int width;
    int height;
};

class ProgramScreenshot : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ProgramScreenshot, HasTheSizeOfTheChosenScreen) {
    // The process id and the case name keep cases that run in parallel out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("kv-program-" + std::to_string(getpid()) + GetParam().name);
    std::filesystem::remove_all(dir);
    const auto png = dir / "shot.png";
    std::vector<std::string> arguments{"--data-dir", dir.string(), "--offscreen", "--frames", "2", "--screenshot",
                                       png.string()};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    ASSERT_EQ(RunProgram(arguments), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, GetParam().width);
    EXPECT_EQ(image->h, GetParam().height);
    EXPECT_LT(LargestColourShare(image), 0.95) << "a blank or flat screenshot";
    SDL_FreeSurface(image);
    std::filesystem::remove_all(dir);
}

// The last case asks for a width of 16384 and gets 4096, while its height of 600 is kept: each
// side is limited on its own.
INSTANTIATE_TEST_SUITE_P(
    Window, ProgramScreenshot,
    ::testing::Values(WindowCase{"TabletByDefault", {}, 1280, 800},
                      WindowCase{"PhoneInPortrait", {"--device", "phone"}, 450, 900},
                      WindowCase{"AnySize", {"--window", "640x480"}, 640, 480},
                      WindowCase{"SizeOverridesTheDevice", {"--device", "phone", "--window", "300x500"}, 300, 500},
                      WindowCase{"ClampedToTheLargestScreenDrawn", {"--window", "16384x600"}, 4096, 600}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
