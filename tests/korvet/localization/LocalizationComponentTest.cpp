/*
 * Checks the components that put localized content on screen, and the helpers for parameters and
 * dates, against small English and French tables written to a temporary folder. Start creates and
 * initializes the module over that folder, and SetTestLanguage then switches language at run time.
 * A component writes its result into the Text or Image on the same game object, so the tests read
 * that neighbour rather than the component itself.
 */
#include "korvet/localization/LocalizationComponent.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "korvet/localization/Localization.h"
#include "korvet/localization/LocalizationHelper.h"
#include "korvet/localization/LocalizationImage.h"
#include "tests/korvet/support/LibraryTest.h"

#include <fstream>

namespace fs = std::filesystem;
using korvet::DeviceLanguage;
using korvet::Localization;

namespace {

// Counts its refreshes.
class CountingText : public korvet::LocalizationText {
public:
    int refreshes = 0;
    void OnLocalizationUpdate() override
    {
        // The base call must stay, since it is what writes the label; counting alone would leave
        // the text checks failing.
        ++refreshes;
        LocalizationText::OnLocalizationUpdate();
    }
};

// SetUp writes the tables and fixes the device language but does not create the module, so a test
// can also look at a component while no module exists.
class LocalizationComponentTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        engine::Resources::SetRoots({dir.Path()});
        engine::Application::SetSystemLanguageForTests(DeviceLanguage::English);
        Write("en", R"({"NewGame":"New game","Hint":"Hint","January":"January","Monday":"Monday"})");
        Write("fr", R"({"NewGame":"Nouvelle partie","January":"janvier","Monday":"lundi"})");
    }
    void Write(const std::string& code, const std::string& json)
    {
        // The path has to match the folder passed to the loader in Start, followed by the language
        // code. The file name is free.
        const fs::path path = dir.Path() / "Localization/Default" / code / "t.json";
        fs::create_directories(path.parent_path());
        std::ofstream(path) << json;
    }
    Localization& Start(bool fallback = true)
    {
        Localization* module = Localization::CreateInstance();
        module->Initialize(std::make_shared<korvet::LocalizationLoaderResources>(std::vector<std::string>{"Localization/Default"}),
                           fallback, DeviceLanguage::English, false);
        return *module;
    }

    // As a member it keeps the table files on disk for the whole test, which later language
    // switches need because they load again.
    korvet::testing::TempDir dir;
};

} // namespace

TEST_F(LocalizationComponentTest, ATextRefreshesTwiceWhenCreatedAndOnceOnEveryReload)
{
    Localization& l = Start();
    auto& object = engine::GameObject::Create("Label");
    auto& label = object.AddComponent<engine::Text>();
    auto& text = object.AddComponent<CountingText>();
    text.LocalizedString.LocalizationId = "NewGame";
    RunFrames(1);
    EXPECT_EQ(text.refreshes, 2);   // enabled, then first frame
    EXPECT_EQ(label.text, "New game");
    l.SetTestLanguage(DeviceLanguage::French, true);
    EXPECT_EQ(text.refreshes, 3);
    EXPECT_EQ(label.text, "Nouvelle partie");

    engine::Destroy(&object);
    RunFrames(1);
    // Nothing is checked after this call: it triggers one more reload, which would reach the
    // destroyed component if it were still in the listener list.
    l.SetTestMode(false);   // the destroyed component is no longer subscribed
}

TEST_F(LocalizationComponentTest, MissingKeysShowBracketsAndWithoutTheModuleTheRawKey)
{
    auto& object = engine::GameObject::Create("Label");
    auto& label = object.AddComponent<engine::Text>();
    auto& text = object.AddComponent<korvet::LocalizationText>();
    text.LocalizedString.LocalizationId = "Missing";
    // Upper case is applied to whatever text results, so it also changes the raw key and the
    // bracketed one: Missing becomes MISSING and then [MISSING].
    text.IsUpperCase = true;
    RunFrames(1);
    EXPECT_EQ(label.text, "MISSING");   // no module yet: the key itself
    Start();
    // The refresh is called by hand, so the check does not depend on when the component notices a
    // module created after it.
    text.OnLocalizationUpdate();
    EXPECT_EQ(label.text, "[MISSING]");
}

TEST_F(LocalizationComponentTest, AnImageTakesItsLanguageThenTheFallbackThenTheFirstEntry)
{
    engine::Texture fr(1, 1), gr(1, 1), en(1, 1);
    // Takes the texture by reference because the sprite keeps its address and the checks compare
    // addresses. A copy would give the address of a parameter that is gone after the call.
    auto sprite = [](const engine::Texture& t) { return engine::Sprite::Create(&t); };
    Localization& l = Start(false);
    auto& object = engine::GameObject::Create("Picture");
    auto& image = object.AddComponent<engine::Image>();
    auto& localized = object.AddComponent<korvet::LocalizationImage>();
    localized.Sprites = {{DeviceLanguage::French, sprite(fr)}, {DeviceLanguage::German, sprite(gr)}};
    localized.OnLocalizationUpdate();
    EXPECT_EQ(image.sprite.texture, &fr);   // English device, no fallback: the first entry

    // English is added at the end of the list, so choosing it shows that a matching language beats
    // the position.
    localized.Sprites.push_back({DeviceLanguage::English, sprite(en)});
    localized.OnLocalizationUpdate();
    EXPECT_EQ(image.sprite.texture, &en);
    l.SetTestLanguage(DeviceLanguage::German, true);
    localized.OnLocalizationUpdate();
    EXPECT_EQ(image.sprite.texture, &gr);
}

TEST_F(LocalizationComponentTest, HelperParamsAndDates)
{
    Start();
    using korvet::LocalizationHelper;
    // The parameter with an empty key must change nothing, and matching respects case, so
    // {APPNAME} stays as it is.
    const auto text = LocalizationHelper::Apply("Play {appName} with {APPNAME}",
                                                korvet::LocalizationParams{korvet::L::Param("", "x"), korvet::L::Param("{appName}", "Solitaire")});
    EXPECT_EQ(text, "Play Solitaire with {APPNAME}");
    EXPECT_EQ(LocalizationHelper::Apply("same", std::nullopt), "same");
    EXPECT_EQ(LocalizationHelper::L("NewGame"), "New game");

    // Weekday and month names are looked up in the tables under their English names, Monday and
    // January. Order, commas and the two-digit day stay the same in French.
    const auto date = korvet::DateTime::Utc(2024, 1, 8);   // a Monday
    EXPECT_EQ(korvet::LocalizationDate::LocalizedLongDate(date), "Monday, 08 January, 2024");
    Localization::Instance()->SetTestLanguage(DeviceLanguage::French, true);
    EXPECT_EQ(korvet::LocalizationDate::LocalizedLongDate(date), "lundi, 08 janvier, 2024");
}
