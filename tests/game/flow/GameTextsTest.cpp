// The game's own texts: a key reads in the player's language, falls back to English, then to
// "[key]"; a damaged table does not stop the others; the shipped tables agree on their keys.

#include "game/logic/controller/GameTexts.h"

#include "ResourceRoots.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "korvet/localization/Localization.h"
#include "korvet/localization/LocalizationLoader.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

namespace solitaire {
namespace {

namespace fs = std::filesystem;
using korvet::DeviceLanguage;

// Runs against a temporary resource root, so the tables written in SetUp() are the only ones found
// there. The text folder, the resource roots and the system language are global state.
class GameTextsTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        engine::Resources::SetRoots({dir.Path()});
        // The path is relative to the resource root set above; Write() below puts the tables in
        // the same folder.
        GameTexts::SetGameTextFolder("Texts");
        Write("Texts/en.json", R"({"title":"Residents","prompt":"Enter your code"})");
        // German is stored under "gr", and it lacks "prompt" so that one key has to fall back.
        Write("Texts/gr.json", R"({"title":"Einwohner"})");
        // Valid JSON, but an array and not an object, so it holds no keys to look up.
        Write("Texts/fr.json", R"([1, 2, 3])");
        Write("Localization/Default/en/t.json", R"({"misc_ok":"OK"})");
    }
    void TearDown() override
    {
        GameTexts::SetGameTextFolder("Localization/Game");
        engine::Resources::ResetForTests();
        LibraryTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& json)
    {
        const fs::path path = dir.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << json;
    }
    // The language is set before Initialize(), which is told to use English as its default. An
    // existing module is initialized again, so one test can go through several languages.
    void Speak(DeviceLanguage language)
    {
        engine::Application::SetSystemLanguageForTests(language);
        korvet::Localization* module = korvet::Localization::Instance();
        if (module == nullptr) module = korvet::Localization::CreateInstance();
        module->Initialize(
            std::make_shared<korvet::LocalizationLoaderResources>(std::vector<std::string>{"Localization/Default"}), true,
            DeviceLanguage::English, false);
    }

    korvet::testing::TempDir dir;
};

TEST_F(GameTextsTest, AKeyReadsInThePlayersLanguageThenEnglishThenAsItsKey)
{
    struct Case {
        DeviceLanguage language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {DeviceLanguage::German, "title", "Einwohner"},
        {DeviceLanguage::German, "prompt", "Enter your code"},   // missing in German
        {DeviceLanguage::French, "title", "Residents"},          // the French table is damaged
        {DeviceLanguage::Japanese, "title", "Residents"},        // no Japanese table at all
        {DeviceLanguage::English, "nowhere", "[nowhere]"},
    };
    for (const Case& c : cases) {
        Speak(c.language);
        EXPECT_EQ(GameTexts::Get(std::string_view(c.key)), c.expected) << c.key << " in " << static_cast<int>(c.language);
    }
}

TEST_F(GameTextsTest, WithoutLocalizationTheTextsReadInEnglish)
{
    // No call to Speak() here: the test depends on the base fixture leaving no Localization behind
    // from an earlier test.
    ASSERT_EQ(korvet::Localization::Instance(), nullptr);
    EXPECT_EQ(GameTexts::Get(std::string_view("title")), "Residents");
}

TEST(GameTextTablesTest, EveryShippedLanguageHoldsExactlyTheEnglishKeys)
{
    const fs::path folder = fs::path(KV_SOURCE_RESOURCES_DIR) / "Localization" / "Game";
    // Parsing with exceptions off yields a discarded value for a missing or broken file, which is
    // no object and so gives an empty set. Empty strings are left out, so an untranslated entry
    // counts as a missing key.
    const auto keys = [](const fs::path& file) {
        std::ifstream in(file);
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        std::set<std::string> names;
        if (table.is_object())
            for (const auto& [key, value] : table.items())
                if (value.is_string() && !value.get<std::string>().empty()) names.insert(key);
        return names;
    };
    const std::set<std::string> english = keys(folder / "en.json");
    // Without this check an unreadable English table would match other unreadable tables, empty
    // set against empty set.
    ASSERT_FALSE(english.empty());
    // Each entry of the folder is compared, en.json included, so a stray file that is not a table
    // fails the test too.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(keys(entry.path()), english) << entry.path().filename();
}

} // namespace
} // namespace solitaire
