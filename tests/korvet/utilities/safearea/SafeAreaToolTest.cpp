/*
 * Checks the tool that imitates a device's notch in the program's window. A database, read from
 * the resources or from given JSON text, fills the device list; deviceChoice and isLandscape then
 * select the safe area, and StartSafeAreaTool makes DeviceNotchUtility answer with that device's
 * insets. The notch provider, the screen size and the resource roots are shared statics, which the
 * fixture puts back around a test.
 */
#include "korvet/utilities/safearea/SafeAreaTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Screen.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"

#include "ResourceRoots.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

class SafeAreaToolTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        engine::testing::ResetEngine();
        engine::Screen::ResetForTests();
        // Without this, a provider installed by one test would go on answering for the insets in
        // the next.
        DeviceNotchUtility::SetNotchProvider(nullptr);
        engine::Resources::SetRoots({KV_SOURCE_RESOURCES_DIR});
    }
    SafeAreaTool& Tool()
    {
        return engine::GameObject::Create("SafeAreaTool").AddComponent<SafeAreaTool>();
    }
    engine::testing::FramePump pump;
};

TEST_F(SafeAreaToolTest, TheDatabaseLeavesOutDevicesWithoutBothOrientations)
{
    SafeAreaTool& tool = Tool();
    ASSERT_TRUE(tool.LoadDatabase());
    EXPECT_EQ(tool.deviceNames, (std::vector<std::string>{"None", "NotchPhone"}));
    ASSERT_TRUE(tool.LoadDatabase(std::string(
        R"({"devices": [{"deviceName": "Short", "safeArea": [{"orientation": "Portrait", "x": 1, "y": 2, "w": 3, "h": 4}]},)"
        R"( {"deviceName": "Full", "safeArea": [{"orientation": "Portrait"}, {"orientation": "Landscape"}]}]})")));
    EXPECT_EQ(tool.deviceNames, (std::vector<std::string>{"None", "Full"})) << "the short device is left out";
    // This is valid JSON but an array instead of an object. The refused load must also drop "Full"
    // from the load before, leaving just the empty choice.
    EXPECT_FALSE(tool.LoadDatabase(std::string("[1, 2]")));
    EXPECT_EQ(tool.deviceNames, std::vector<std::string>{"None"});
}

TEST_F(SafeAreaToolTest, TheLandscapeChoiceTakesTheSecondEntryAndBadChoicesAreRefused)
{
    SafeAreaTool& tool = Tool();
    SafeAreaTool::Device device;
    device.deviceName = "Labelled wrongly";
    // The labels are swapped on purpose: position decides, with index 0 for portrait and index 1
    // for landscape, so the landscape choice yields 10, 20, 30, 40.
    device.safeArea = {{"Landscape", 1, 2, 3, 4}, {"Portrait", 10, 20, 30, 40}};
    tool.devicesList = {tool.CreateEmptyDevice(), device};
    tool.deviceChoice = 1;
    tool.isLandscape = true;
    EXPECT_EQ(tool.SetSafeArea(), std::optional<engine::Rect>(engine::Rect{10.0f, 20.0f, 30.0f, 40.0f}))
        << "the second entry, whatever its label";
    // The list holds two devices, so 2 is the first index past its end.
    for (int choice : {-1, 2, 99}) {
        tool.deviceChoice = choice;
        EXPECT_FALSE(tool.SetSafeArea().has_value()) << choice;
    }
}

TEST_F(SafeAreaToolTest, FramePicturesStayInTheOverlaysFolder)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    // A folder is refused even when it leads downwards, as in "Android/x.png", and ".." is refused
    // although it has no separator.
    const Case cases[] = {{"NotchPhone.png", true}, {"../../../etc/passwd", false}, {"Android/x.png", false},
                          {"/tmp/x.png", false},     {"..", false},                 {"", false}};
    for (const Case& c : cases) EXPECT_EQ(SafeAreaTool::IsPlainFileName(c.name), c.accepted) << c.name;
}

TEST_F(SafeAreaToolTest, TheToolsProviderScalesTheDeviceToTheWindow)
{
    engine::Screen::SetSize(540, 1170);   // half the device's pixels
    ASSERT_TRUE(StartSafeAreaTool("NotchPhone"));
    // The failed start must leave the first tool at work, since the insets below are still those
    // of NotchPhone.
    EXPECT_FALSE(StartSafeAreaTool("Nope")) << "an unknown device makes nothing";
    // The device has 2340 - (102 + 2118) = 120 pixels above its safe area, halved to 60 by the
    // window's scale; the 102 below become 51.
    EXPECT_FLOAT_EQ(DeviceNotchUtility::TopNotchHeight(), 60.0f);
    EXPECT_FLOAT_EQ(DeviceNotchUtility::BottomNotchHeight(), 51.0f);
    EXPECT_FLOAT_EQ(DeviceNotchUtility::LeftNotchWidth(), 0.0f);
    EXPECT_TRUE(DeviceNotchUtility::HasNotch());
}

TEST_F(SafeAreaToolTest, TheVisualizerOutlinesTheSafeAreaOfTheInsets)
{
    engine::Screen::SetSize(1080, 2340);
    ASSERT_TRUE(StartSafeAreaTool("NotchPhone"));
    auto& visualizer = engine::GameObject::Create("Outline").AddComponent<SafeAreaObjectVisualizer>();
    pump.Run(1);
    // At the device's own size the scale is 1, so the insets of 120 and 102 leave a height of
    // 2118.
    EXPECT_EQ(visualizer.Rect(), (engine::Rect{0.0f, 102.0f, 1080.0f, 2118.0f}));
}

} // namespace
} // namespace korvet
