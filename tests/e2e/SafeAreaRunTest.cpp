// The program with the safe-area tool: an unknown device is refused with the list, a known one
// has its safe area outlined on screen.
#include <filesystem>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

class SafeAreaRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = fs::path(::testing::TempDir()) / ("e2e_safearea_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_F(SafeAreaRun, AnUnknownDeviceIsRefusedWithTheKnownOnes)
{
    const e2e::ProgramRun run =
        e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "2", "--safe-area-device", "Nokia 3310"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("unknown safe-area device 'Nokia 3310'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NotchPhone"), std::string::npos) << run.output;
}

TEST_F(SafeAreaRun, TheChosenDevicesSafeAreaIsOutlined)
{
    const fs::path shot = dataDir / "shot.png";
    const e2e::ProgramRun run = e2e::RunProgram(
        KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "60", "--offscreen", "--device", "phone",
                            "--safe-area-device", "NotchPhone", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // 450 x 900 for a 1080 x 2340 device: the safe area starts 46 pixels below the top.
    EXPECT_EQ(at(3, image->h / 2), (std::array<int, 3>{255, 0, 255})) << "the left edge of the outline";
    EXPECT_EQ(at(image->w / 2, 48), (std::array<int, 3>{255, 0, 255})) << "its top edge, below the notch";
    SDL_FreeSurface(image);
}

} // namespace
