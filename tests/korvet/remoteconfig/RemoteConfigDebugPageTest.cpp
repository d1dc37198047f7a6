/*
 * Checks what the remote configuration debug page shows while a fetch is running and after it
 * ends, and how it lays out a value. Shown() opens the page through the real menu, and Named()
 * finds its controls by label so that the test can click them. The first test holds the fetch open
 * and then times it out, which takes the page from no keys to the default ones. The value
 * formatting needs no menu and is tested without the fixture.
 */
#include "korvet/remoteconfig/RemoteConfigSystemDebugMenu.h"

#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/debugpages/DeviceFacts.h"
#include "engine/ui/Text.h"
#include "tests/korvet/remoteconfig/RemoteConfigFixture.h"

using korvet::RemoteConfigSystemDebugMenu;

namespace {

class RemoteConfigPage : public korvet::testing::RemoteConfigTest {
protected:
    void SetUp() override
    {
        RemoteConfigTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        RemoteConfigTest::TearDown();
    }
    // Called before and after each test, because the menu, the page registry, the debug settings
    // and the clipboard are shared by the whole process.
    static void Reset()
    {
        korvet::DebugMenuSystem::ResetForTests();
        korvet::DebugMenuPageRegistry::ResetForTests();
        korvet::DebugMenuRemoteConfig::ResetForTests();
        korvet::DebugClipboard::ResetForTests();
    }
    // The pages are registered before the menu is created. The registry was emptied in SetUp, so
    // tab 0 belongs to the pages registered here. The frames in between let the new objects start
    // before they are used.
    RemoteConfigSystemDebugMenu& Shown()
    {
        korvet::RegisterRemoteConfigDebugPages();
        korvet::DebugMenuSystem& menu = korvet::DebugMenuSystem::Create();
        RunFrames(1);
        menu.OpenMenu();
        menu.OnTabSelected(0);
        RunFrames(1);
        RemoteConfigSystemDebugMenu* page = menu.FindPage<RemoteConfigSystemDebugMenu>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Keeps the order of the page. A button matches by its drawn text and a text control by its
    // label, so one key can give both: "record" yields its button at 0 and its value at 1.
    static std::vector<korvet::Control*> Named(RemoteConfigSystemDebugMenu& page, const std::string& label)
    {
        std::vector<korvet::Control*> found;
        for (korvet::Control* control : page.Controls()) {
            if (auto* button = dynamic_cast<korvet::ButtonControl*>(control); button && button->LabelText && button->LabelText.Get()->text == label)
                found.push_back(control);
            if (auto* text = dynamic_cast<korvet::TextControl*>(control); text && text->Label() == label) found.push_back(control);
        }
        return found;
    }
};

} // namespace

TEST_F(RemoteConfigPage, FetchingShowsNoKeysThenEachKeyStartsCollapsedAndCopies)
{
    WriteDefaults("Defaults", R"({"record":{"a":1,"b":[2]},"plain":"text","number":5})");
    // A hanging fetch keeps the page in its fetching state until the test calls
    // OnInitializationTimedOut, after which the defaults written above are listed.
    sdk::RemoteConfig::SetScript({sdk::Outcome::Hang, {}});
    korvet::RemoteConfigSystem& module = *korvet::RemoteConfigSystem::CreateInstance();
    module.Initialize();
    RemoteConfigSystemDebugMenu& page = Shown();
    RunFrames(2);
    EXPECT_EQ(RemoteConfigSystemDebugMenu::StatusText(), korvet::DebugColorHelper::Yellow("Fetching"));
    EXPECT_EQ(page.KeyCount(), 0u);

    module.OnInitializationTimedOut();
    RunFrames(3);
    EXPECT_EQ(RemoteConfigSystemDebugMenu::StatusText(), "Idle");
    ASSERT_EQ(page.KeyCount(), 6u);   // three keys, each with its copy button
    auto* recordButton = dynamic_cast<korvet::ButtonControl*>(Named(page, "record").at(0));
    auto* recordText = dynamic_cast<korvet::TextControl*>(Named(page, "record").at(1));
    ASSERT_TRUE(recordButton && recordText);
    // The value starts hidden and appears within the click itself, without another frame.
    EXPECT_FALSE(recordText->GetGameObject().ActiveSelf());
    recordButton->Click();
    EXPECT_TRUE(recordText->GetGameObject().ActiveSelf());
    EXPECT_EQ(recordText->Value(), "{\n  \"a\": 1,\n  \"b\": [\n    2\n  ]\n}");

    for (korvet::Control* copy : Named(page, "Copy")) {
        // Only visible copy buttons are clicked. Only "record" has been opened, and a second
        // visible one later in the list would overwrite the clipboard and fail the check below.
        if (copy->GetGameObject().ActiveSelf()) dynamic_cast<korvet::ButtonControl*>(copy)->Click();
    }
    EXPECT_EQ(korvet::DebugClipboard::Get(), recordText->Value());
}

TEST(RemoteConfigPageValues, AValueThatIsNoObjectIsShownAsItStands)
{
    struct Case {
        const char* value;
        const char* shown;
    };
    // Only a readable top-level object is indented. "[1,2]" is valid JSON but stays on one line,
    // the quoted "5" keeps its quotes, and "{broken" starts like an object but cannot be read, so
    // it comes back unchanged.
    for (const Case& c : {Case{"\"5\"", "\"5\""}, Case{"5", "5"}, Case{"[1,2]", "[1,2]"}, Case{"{broken", "{broken"}, Case{"", ""},
                          Case{"{\"k\":true}", "{\n  \"k\": true\n}"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RemoteConfigSystemDebugMenu::FormatValue(c.value), c.shown);
    }
}
