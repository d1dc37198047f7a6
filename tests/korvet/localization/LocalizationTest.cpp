/*
 * Checks how the localization module picks a language, merges its string tables and remembers its
 * test mode. Each fixture test writes JSON tables under folder/code in a temporary root, sets the
 * device language, and only then calls Start, which loads them. Lookups go through Get by id or by
 * key, and a text found nowhere comes back as its key in brackets. A second Start in the same test
 * plays the part of a restart, because the stored preferences remain in between.
 */
#include "korvet/localization/Localization.h"

#include "engine/core/Application.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "korvet/core/data/DataCacheLite.h"
#include "tests/korvet/support/LibraryTest.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using korvet::DeviceLanguage;
using korvet::Localization;
using korvet::StringIds;

namespace {

// String tables written into a temporary resource root.
class LocalizationTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        engine::Resources::SetRoots({dir.Path()});
        engine::Application::SetSystemLanguageForTests(DeviceLanguage::English);
    }
    // Writes root/folder/code/name.json. Several names under one code give several tables for the
    // same language, and the name is what a log message can be matched against.
    void Table(const std::string& folder, const std::string& code, const std::string& name, const std::string& json)
    {
        const fs::path path = dir.Path() / folder / code / (name + ".json");
        fs::create_directories(path.parent_path());
        std::ofstream(path) << json;
    }
    // The defaults are an English fallback and no restriction to English. Tables and device
    // language must be in place before the call, since Initialize loads at once.
    Localization& Start(std::vector<std::string> folders, bool fallback = true, DeviceLanguage fallbackLang = DeviceLanguage::English,
                        bool onlyEnglish = false)
    {
        Localization* module = Localization::CreateInstance();
        module->Initialize(std::make_shared<korvet::LocalizationLoaderResources>(std::move(folders)), fallback, fallbackLang,
                           onlyEnglish);
        return *module;
    }

    korvet::testing::TempDir dir;
};

} // namespace

TEST(LocalizationCodes, EveryLanguageMapsToItsFolderOrEnglish)
{
    // These are folder names rather than standard language codes throughout: German is gr and
    // Spanish is sp, while Greek is el. Changing one means renaming the folder of its tables too.
    const std::pair<DeviceLanguage, const char*> mapped[] = {
        {DeviceLanguage::Danish, "da"},     {DeviceLanguage::Dutch, "nl"},   {DeviceLanguage::English, "en"},
        {DeviceLanguage::Finnish, "fi"},    {DeviceLanguage::French, "fr"},  {DeviceLanguage::German, "gr"},
        {DeviceLanguage::Greek, "el"},      {DeviceLanguage::Italian, "it"}, {DeviceLanguage::Japanese, "ja"},
        {DeviceLanguage::Norwegian, "nb"},  {DeviceLanguage::Portuguese, "pt-BR"},
        {DeviceLanguage::Spanish, "sp"},    {DeviceLanguage::Swedish, "sv"}, {DeviceLanguage::ChineseSimplified, "zh-Hans"},
    };
    int withOwnCode = 0;
    // Walks the enum by number, which relies on its values running without gaps from 0 to Unknown
    // as the last.
    for (int value = 0; value <= static_cast<int>(DeviceLanguage::Unknown); ++value) {
        const auto language = static_cast<DeviceLanguage>(value);
        SCOPED_TRACE(engine::ToString(language));
        std::string expected = "en";
        for (const auto& [lang, code] : mapped)
            if (lang == language) expected = code;
        // Adds 1 for each language with a code of its own. English has to be named separately
        // because its code equals the default. The total of 14 matches the table above, so an
        // entry the loop never reached would show.
        withOwnCode += expected != "en" || language == DeviceLanguage::English;
        EXPECT_EQ(Localization::GetLangCode(language), expected);
    }
    EXPECT_EQ(withOwnCode, 14);
    // Only simplified Chinese has its own folder; the other two Chinese values must not end up in
    // zh-Hans.
    EXPECT_EQ(Localization::GetLangCode(DeviceLanguage::ChineseTraditional), "en");
    EXPECT_EQ(Localization::GetLangCode(DeviceLanguage::Chinese), "en");
}

// Hint is in both folders and Game is listed last, so Hinweis replaces Tipp. NewGame stays German
// although English has it too, because the fallback is asked only for what the current language
// lacks, such as Undo.
TEST_F(LocalizationTest, LaterFoldersOverrideAndMissingTextsFallBackOrShowTheKey)
{
    Table("Base", "gr", "a", R"({"NewGame":"Neues Spiel","Hint":"Tipp"})");
    Table("Game", "gr", "b", R"({"Hint":"Hinweis","custom_key":"Eigener"})");
    Table("Base", "en", "a", R"({"Undo":"Undo","NewGame":"New game"})");
    engine::Application::SetSystemLanguageForTests(DeviceLanguage::German);
    Localization& l = Start({"Base", "Game"});
    EXPECT_EQ(l.CurrentLanguage, DeviceLanguage::German);
    EXPECT_EQ(l.Status(), korvet::ModuleStatus::Ready);
    EXPECT_EQ(l.Get(StringIds::NewGame), "Neues Spiel");
    EXPECT_EQ(l.Get(StringIds::Hint), "Hinweis");
    EXPECT_EQ(l.Get("custom_key"), "Eigener");       // found by key, no id
    EXPECT_EQ(l.Get(StringIds::Undo), "Undo");        // from the English fallback
    EXPECT_EQ(l.Get(StringIds::Hello), "[Hello]");
    EXPECT_EQ(l.Get("NoSuchKey"), "[NoSuchKey]");
    // An empty key gives an empty text, not a pair of brackets.
    EXPECT_EQ(l.Get(""), "");
}

TEST_F(LocalizationTest, AFallbackEqualToTheCurrentLanguageIsNotLoaded)
{
    Table("Base", "en", "a", R"({"Undo":"Undo"})");
    Localization& l = Start({"Base"}, true, DeviceLanguage::English);
    // Current language and fallback are both English here, so there is no second table to ask and
    // the missing text goes straight to brackets.
    EXPECT_EQ(l.Get(StringIds::Hint), "[Hint]");
    EXPECT_EQ(l.Get(StringIds::Undo), "Undo");
}

TEST_F(LocalizationTest, AMalformedTableIsSkippedAndTheOthersStillLoad)
{
    // This table is broken as JSON. The next one parses, but holds a number where a text is
    // required.
    Table("Base", "en", "a_broken", R"({"Hint": "Hint", )");
    // The Hint entry is valid by itself, yet it must not appear: a table is taken whole or not at
    // all, so one bad value discards its good neighbours.
    Table("Base", "en", "b_wrongtype", R"({"Undo": 5, "Hint": "ignored"})");
    Table("Base", "en", "c_good", R"({"NewGame":"New game"})");
    // The log is collected from here on, so this has to stand before Start, where the tables are
    // read.
    korvet::testing::LogLines log;
    Localization& l = Start({"Base"});
    EXPECT_EQ(l.Status(), korvet::ModuleStatus::Ready);
    EXPECT_EQ(l.Get(StringIds::NewGame), "New game");
    EXPECT_EQ(l.Get(StringIds::Hint), "[Hint]");     // nothing of a bad table is merged
    EXPECT_TRUE(log.Contains("a_broken"));
    EXPECT_TRUE(log.Contains("b_wrongtype"));
}

// Without a table every text shows as its [id]: the missing table is said once, not on every update.
TEST_F(LocalizationTest, AMissingStringTableIsLoggedOnce)
{
    Table("Base", "en", "a", R"({"Undo":"Undo"})");
    engine::Application::SetSystemLanguageForTests(DeviceLanguage::German);
    korvet::testing::LogLines log;
    // The fallback is off, so the English Undo on disk must not be used and the text shows in
    // brackets. Start and the two updates all miss the German table, but together may log it only
    // once.
    Localization& l = Start({"Base"}, false);
    l.UpdateLocalization();
    l.UpdateLocalization();
    EXPECT_EQ(l.Get(StringIds::Undo), "[Undo]");
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("no string table for gr") != std::string::npos; }),
              1);
}

TEST_F(LocalizationTest, AnUnreadableStoredRecordBecomesTheDefaultAndIsRewritten)
{
    // This text fails at the first step, decoding. Start must still reach Ready, with test mode
    // off and English as the test language.
    engine::PreferenceStore::Instance().SetString(Localization::StoredDataPrefsKey, "%%% not base64 %%%");
    Localization& l = Start({"Base"});
    EXPECT_EQ(l.Status(), korvet::ModuleStatus::Ready);
    EXPECT_FALSE(l.TestModeEnable());
    EXPECT_EQ(l.TestModeLang(), DeviceLanguage::English);
    // Reads the record back through the cache instead of asking the module, which shows that the
    // default was written to the preferences and not just held in memory.
    const auto stored = korvet::DataCacheLite::LoadData<Localization::StoredData>(Localization::StoredDataPrefsKey);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->TestModeEnable);

    // This record decodes and parses, but has a text where a boolean belongs, so it fails one step
    // later than the first and must end the same way.
    engine::PreferenceStore::Instance().SetString(Localization::StoredDataPrefsKey,
                                                  korvet::DataCacheLite::EncodeBase64(R"({"TestModeEnable":"yes"})"));
    Localization& again = Start({"Base"});
    EXPECT_FALSE(again.TestModeEnable());
    EXPECT_TRUE(korvet::DataCacheLite::LoadData<Localization::StoredData>(Localization::StoredDataPrefsKey).has_value());
}

TEST_F(LocalizationTest, TestModeWinsOverEnglishOnlyAndIsKeptAcrossStarts)
{
    Table("Base", "fr", "a", R"({"Hint":"Indice"})");
    Table("Base", "en", "a", R"({"Hint":"Hint"})");
    // The last argument restricts the module to English, so French can only come from test mode.
    Localization& l = Start({"Base"}, false, DeviceLanguage::English, true);
    EXPECT_EQ(l.Get(StringIds::Hint), "Hint");
    int reloads = 0;
    // The listener is added after Start, so the first load is not counted and one language switch
    // gives exactly 1.
    l.OnLocalizationUpdateEvent.Add([&] { ++reloads; });
    l.SetTestLanguage(DeviceLanguage::French, true);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(l.CurrentLanguage, DeviceLanguage::French);
    EXPECT_EQ(l.Get(StringIds::Hint), "Indice");

    // Starts with the same arguments as before; the French test language can therefore only come
    // from the stored record.
    Localization& restarted = Start({"Base"}, false, DeviceLanguage::English, true);
    EXPECT_TRUE(restarted.TestModeEnable());
    EXPECT_EQ(restarted.Get(StringIds::Hint), "Indice");
    // With test mode off the restriction to English applies again, and the text changes without
    // another Start.
    restarted.SetTestMode(false);
    EXPECT_EQ(restarted.Get(StringIds::Hint), "Hint");
}

TEST_F(LocalizationTest, SystemLanguagesLoadTheirFolders)
{
    const std::pair<DeviceLanguage, const char*> cases[] = {{DeviceLanguage::German, "gr"},
                                                            {DeviceLanguage::Spanish, "sp"},
                                                            {DeviceLanguage::Portuguese, "pt-BR"},
                                                            {DeviceLanguage::ChineseTraditional, "en"}};
    for (const auto& [language, code] : cases) {
        SCOPED_TRACE(code);
        // The text is the folder's own code, for example Hint is gr in the gr folder, so the value
        // returned names the folder that was read. Tables of earlier cases stay on disk, and a
        // wrong choice would show their code or [Hint].
        Table("Base", code, "a", std::string(R"({"Hint":")") + code + "\"}");
        engine::Application::SetSystemLanguageForTests(language);
        EXPECT_EQ(Start({"Base"}, false).Get(StringIds::Hint), code);
    }
}
