// The program with the safe-area tool: an unknown device is refused with the list, a known one
// has its safe area outlined on screen; in both orientations the device's frame picture is turned
// for landscape (its notch then on the left) and the HUD keeps out of the cut-outs.
#include <array>
#include <filesystem>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// A screenshot read back as RGBA rows from the top; null when it cannot be read.
SDL_Surface* LoadRgba(const fs::path& path)
{
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return image;
}

std::array<int, 3> PixelAt(SDL_Surface* image, int x, int y)
{
    const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
}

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
    SDL_Surface* image = LoadRgba(shot);
    ASSERT_NE(image, nullptr);
    const auto at = [&](int x, int y) { return PixelAt(image, x, y); };
    // 450 x 900 for a 1080 x 2340 device: the safe area starts 46 pixels below the top.
    EXPECT_EQ(at(3, image->h / 2), (std::array<int, 3>{255, 0, 255})) << "the left edge of the outline";
    EXPECT_EQ(at(image->w / 2, 48), (std::array<int, 3>{255, 0, 255})) << "its top edge, below the notch";
    SDL_FreeSurface(image);
}

// ---- Both orientations: the frame picture turned for landscape, the HUD out of the cut-outs ----------

struct Probe {
    int x, y;          // pixels from the top-left corner
    bool frame;        // the frame picture's dark ground is expected there
    const char* what;
};

struct DeviceCase {
    const char* name;
    const char* device;    // --device
    std::vector<Probe> probes;
    // A band (rows from the top) where the top bar's white values must show.
    int valuesTop, valuesBottom;
};

class SafeAreaHud : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(SafeAreaHud, TheFrameIsTurnedAndTheHudKeepsOutOfTheCutOuts)
{
    const DeviceCase c = GetParam();
    const fs::path dataDir = fs::path(::testing::TempDir()) / ("e2e_safearea_hud_" + std::string(c.name) + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    const fs::path shot = dataDir / "shot.png";
    const e2e::ProgramRun run = e2e::RunProgram(
        KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "60", "--offscreen", "--device", c.device,
                            "--safe-area-device", "NotchPhone", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SDL_Surface* image = LoadRgba(shot);
    ASSERT_NE(image, nullptr);
    const auto at = [&](int x, int y) { return PixelAt(image, x, y); };
    for (const Probe& p : c.probes) {
        const std::array<int, 3> px = at(p.x, p.y);
        const bool dark = px[0] < 40 && px[1] < 40 && px[2] < 48;
        EXPECT_EQ(dark, p.frame) << p.what << " at (" << p.x << ", " << p.y << "): " << px[0] << "," << px[1] << "," << px[2];
    }
    int white = 0;
    for (int y = c.valuesTop; y < c.valuesBottom; ++y) {
        for (int x = image->w / 2 - 40; x < image->w / 2 + 40; ++x) {
            const std::array<int, 3> px = at(x, y);
            white += px[0] > 200 && px[1] > 200 && px[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20) << "the top bar's time is not in rows " << c.valuesTop << " to " << c.valuesBottom;
    SDL_FreeSurface(image);
    fs::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, SafeAreaHud,
    ::testing::Values(
        // 450 x 900: the notch takes the top 46 rows; the bar's clock sits below it.
        DeviceCase{"portrait", "phone",
                   {{225, 20, true, "the notch at the top"}, {225, 450, false, "the table in the middle"}},
                   78, 105},
        // 1280 x 800: the frame turned a quarter, its notch on the left, none at the top.
        DeviceCase{"landscape", "tablet",
                   {{45, 400, true, "the notch on the left"},
                    {45, 150, false, "beside the notch, inside the frame"},
                    {640, 36, false, "where the upright frame had its notch"}},
                   20, 60}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
