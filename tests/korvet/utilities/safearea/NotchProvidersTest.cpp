/*
 * Checks how notch sizes are obtained, either from the screen's safe area or from a file of
 * measured values in the data folder. A test simulates a screen through Device, optionally writes
 * the file, and then asks a provider or the static utility for the four sides. The simulated
 * screen, the chosen provider and the data path are process-wide, so they are reset before and
 * after each test.
 */
#include "korvet/utilities/safearea/NotchProviders.h"

#include "korvet/utilities/safearea/DeviceNotchUtility.h"
#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include "engine/core/Application.h"
#include "engine/core/testing/FramePump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace korvet {
namespace {

class NotchTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        // The reset comes first, so that the data path no longer points to the folder when it is
        // deleted. The folder stays empty as a path unless WriteNotches was called, and then there
        // is nothing to remove.
        Reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }
    static void Reset()
    {
        ScreenSafeArea::Simulate(std::nullopt);
        DeviceNotchUtility::SetNotchProviderForTests(nullptr);
        engine::testing::ResetEngine();
        engine::Application::SetPersistentDataPath({});
    }
    // The orientation is Portrait even for a wide screen, so a provider that turns its values has
    // to judge by width and height.
    static void Device(int width, int height, engine::Rect safe)
    {
        ScreenSafeArea::Simulate(ScreenSafeArea{width, height, engine::ScreenOrientation::Portrait, safe});
    }
    // The cases of one process share the folder, and opening the file for writing discards the
    // previous text.
    void WriteNotches(const std::string& text)
    {
        folder = std::filesystem::temp_directory_path() / ("notch-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / RawDataProvider::NotchesFilePath, std::ios::binary) << text;
        engine::Application::SetPersistentDataPath(folder);
    }

    std::filesystem::path folder;
};

TEST_F(NotchTest, TheSafeAreaGivesTheInsets)
{
    struct Case {
        const char* name;
        int width, height;
        engine::Rect safe;
        float top, bottom, left, right;
        bool hasNotch;
    };
    // The rectangle is x, y, width, height with y counted from the bottom. In the second case the
    // bottom is 102 and the top is 2340 - 102 - 2118 = 120; in the third the right side is 2340 -
    // 132 - 2076 = 132 and the top is 1080 - 63 - 1017 = 0.
    const Case cases[] = {
        {"NoCutOuts", 1080, 2340, {0, 0, 1080, 2340}, 0, 0, 0, 0, false},
        {"NotchAndHomeBar", 1080, 2340, {0, 102, 1080, 2118}, 120, 102, 0, 0, true},
        {"LandscapeBothSides", 2340, 1080, {132, 63, 2076, 1017}, 0, 63, 132, 132, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Device(c.width, c.height, c.safe);
        EXPECT_FLOAT_EQ(DeviceNotchUtility::TopNotchHeight(), c.top);
        EXPECT_FLOAT_EQ(DeviceNotchUtility::BottomNotchHeight(), c.bottom);
        EXPECT_FLOAT_EQ(DeviceNotchUtility::LeftNotchWidth(), c.left);
        EXPECT_FLOAT_EQ(DeviceNotchUtility::RightNotchWidth(), c.right);
        EXPECT_EQ(DeviceNotchUtility::HasNotch(), c.hasNotch);
        EXPECT_EQ(DeviceNotchUtility::HasTopNotch(), c.top > 0);
    }
}

TEST_F(NotchTest, MeasuredNotchesTurnWithTheScreen)
{
    const RawNotchData data{80, 0, 40, 0};     // top, right, bottom, left, measured in portrait
    const RawDataProvider provider(data);
    // On a wide screen the portrait top of 80 becomes the right side and the portrait bottom of 40
    // the left. The safe area covers the full screen, so these numbers can come only from the
    // measured data.
    Device(2340, 1080, {0, 0, 2340, 1080});
    EXPECT_FLOAT_EQ(provider.TopNotchHeight(), 0);
    EXPECT_FLOAT_EQ(provider.BottomNotchHeight(), 0);
    EXPECT_FLOAT_EQ(provider.LeftNotchWidth(), 40);
    EXPECT_FLOAT_EQ(provider.RightNotchWidth(), 80);
    Device(1080, 2340, {0, 0, 1080, 2340});
    EXPECT_FLOAT_EQ(provider.TopNotchHeight(), 80);
    EXPECT_FLOAT_EQ(provider.BottomNotchHeight(), 40);
    EXPECT_FLOAT_EQ(provider.LeftNotchWidth(), 0);
}

TEST_F(NotchTest, MeasuredNotchesComeFromTheDataFolderAndBadFilesAreNoData)
{
    struct Case {
        const char* text;
        bool loaded;
        float top;
    };
    // Whether the file loaded and what it holds are separate: an object with an unusable field
    // still counts as loaded, while empty text, broken JSON and an array do not.
    const Case cases[] = {
        {R"({"Top": 88.5, "Right": 0, "Bottom": 34, "Left": 0})", true, 88.5f},
        {R"({"Top": "high"})", true, 0.0f},    // a field of the wrong kind keeps its default
        {"", false, 0.0f},
        {"{ not json", false, 0.0f},
        {"[1, 2, 3]", false, 0.0f},
    };
    Device(1080, 2340, {0, 0, 1080, 2340});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteNotches(c.text);
        // The provider reads the file when it is constructed, so it must be created after the file
        // has been written.
        const RawDataProvider provider;
        EXPECT_EQ(provider.IsInitialized(), c.loaded);
        EXPECT_FLOAT_EQ(provider.TopNotchHeight(), c.top);   // no data reads as no notch
    }
    // A data folder that does not exist is treated like a bad file: no data and no exception.
    engine::Application::SetPersistentDataPath(folder / "missing");
    EXPECT_FALSE(RawDataProvider().IsInitialized());
}

TEST_F(NotchTest, DebugStringListsTheNumbers)
{
    // The half shows the number formats: the top is 2340 - 102 - 2118.5 = 119.5. Heights are
    // printed without needless decimals, the rectangle with two.
    Device(1080, 2340, {0, 102, 1080, 2118.5f});
    EXPECT_EQ(DeviceNotchUtility::DebugString(),
              "Notch Data\n"
              "Has Notch: True\n"
              "Top: True, height: 119.5\n"
              "Bottom: True, height: 102\n"
              "Left: False, width: 0\n"
              "Right: False, width: 0\n"
              "Screen Size: 1080 x 2340\n"
              "Screen.safeArea: (x:0.00, y:102.00, width:1080.00, height:2118.50)\n");
}

TEST_F(NotchTest, TheFactoryChoosesTheSafeAreaProvider)
{
    const auto provider = NotchProviderFactory::CreateNotchProvider();
    // The cast gives null for any other kind of provider, so this checks the type and not just
    // that one was created.
    EXPECT_NE(dynamic_cast<SafeAreaProvider*>(provider.get()), nullptr);
    // Reset has cleared any provider set for tests, so the utility has to find its own, and it is
    // of the same kind.
    EXPECT_NE(dynamic_cast<SafeAreaProvider*>(&DeviceNotchUtility::NotchProvider()), nullptr);
}

} // namespace
} // namespace korvet
