// Runs the whole program off-screen and checks the screenshot it writes when it quits: its size
// follows --device and --window.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> storage = arguments;
    storage.insert(storage.begin(), KV_SOLITAIRE_PROGRAM);
    for (std::string& a : storage) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct WindowCase {
    const char* name;
    std::vector<std::string> options;
    int width;
    int height;
};

class ProgramScreenshot : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ProgramScreenshot, HasTheSizeOfTheChosenScreen) {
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
    SDL_FreeSurface(image);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Window, ProgramScreenshot,
    ::testing::Values(WindowCase{"TabletByDefault", {}, 1280, 800},
                      WindowCase{"PhoneInPortrait", {"--device", "phone"}, 450, 900},
                      WindowCase{"AnySize", {"--window", "640x480"}, 640, 480},
                      WindowCase{"SizeOverridesTheDevice", {"--device", "phone", "--window", "300x500"}, 300, 500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
