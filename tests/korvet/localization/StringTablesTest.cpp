// The shipped string tables: every language parses, holds every string id and keeps the
// placeholders and links of the English text; every key the code and configuration look up exists.

#include "korvet/localization/LocalizationData.h"

#include "engine/core/Resources.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/localization/Localization.h"

#include <gtest/gtest.h>

#include <set>

using korvet::LocalizationData;
using korvet::StringIds;

namespace {

// The same fourteen folder names that LocalizationTest expects from GetLangCode. The list is kept
// by hand, so a language added to the module is not checked until its code is added here.
const char* const Codes[] = {"da", "nl", "en", "fi", "fr", "gr", "el", "it", "ja", "nb", "pt-BR", "sp", "sv", "zh-Hans"};

// Merges all tables of one language into a single set. AddJsonData returns the keys that match no
// string id, and these are appended to unknown for the caller to judge. The checks are EXPECT
// because an ASSERT cannot be used in a function that returns a value.
LocalizationData LoadShipped(const std::string& code, std::vector<std::string>& unknown)
{
    LocalizationData data;
    const auto tables = engine::Resources::LoadAllTexts(std::string(korvet::Localization::DefaultFolder) + "/" + code);
    EXPECT_FALSE(tables.empty()) << code;
    for (const auto& table : tables) {
        SCOPED_TRACE(table.path);
        // A table that throws is reported under its path, and the loop goes on, so one run lists
        // all the broken tables.
        EXPECT_NO_THROW({
            for (auto& key : data.AddJsonData(table.text)) unknown.push_back(key);
        });
    }
    return data;
}

// Collects the marks a translation must keep, with repeats but without their order, since another
// language may arrange the sentence differently. For "<b>{n}</b> of {n}" the result holds <b>,
// </b> and {n} twice.
std::multiset<std::string> Placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            // A brace that is never closed is not counted as a placeholder.
            const size_t close = text.find('}', i);
            if (close != std::string::npos) found.insert(text.substr(i, close - i + 1));
        }
        // The opening link tag is matched without its end, so links count whatever attributes
        // follow; their targets are not compared.
        for (const char* tag : {"<link", "</link>", "<b>", "</b>", "<u>", "</u>"})
            if (text.compare(i, std::char_traits<char>::length(tag), tag) == 0) found.insert(tag);
    }
    return found;
}

} // namespace

TEST(StringTables, EveryLanguageParsesAndHoldsEveryStringId)
{
    // Drops resource roots that an earlier test may have set, so that the shipped tables are read.
    engine::Resources::ResetForTests();
    std::vector<std::string> ignored;
    const LocalizationData english = LoadShipped("en", ignored);
    for (const char* code : Codes) {
        SCOPED_TRACE(code);
        std::vector<std::string> unknown;
        const LocalizationData data = LoadShipped(code, unknown);
        EXPECT_TRUE(unknown.empty()) << "keys naming no string id, first: " << (unknown.empty() ? "" : unknown[0]);
        for (int i = 0; i < korvet::StringIdsCount; ++i) {
            const auto id = static_cast<StringIds>(i);
            const std::string* text = data.Get(id);
            // Must be an ASSERT, because the next lines dereference the pointer.
            ASSERT_NE(text, nullptr) << korvet::ToString(id);
            EXPECT_FALSE(text->empty()) << korvet::ToString(id);
            EXPECT_EQ(Placeholders(*text), Placeholders(*english.Get(id))) << korvet::ToString(id);
        }
        // Every id was found above, so an equal size means the table holds nothing besides the
        // ids.
        EXPECT_EQ(data.GetStrings().size(), static_cast<size_t>(korvet::StringIdsCount));
    }
}

TEST(StringTables, EveryKeyTheConfigurationLooksUpExistsInEnglish)
{
    engine::Resources::ResetForTests();
    std::vector<std::string> ignored;
    const LocalizationData english = LoadShipped("en", ignored);
    // Holding both configurations in unique_ptr frees them after the loop. Elements of an
    // initializer list cannot be moved from, so the loop has to bind them by reference.
    for (const auto& config : {std::unique_ptr<korvet::AppDeclination>(korvet::AppDeclinationManager::LoadAndroid()),
                               std::unique_ptr<korvet::AppDeclination>(korvet::AppDeclinationManager::LoadIos())}) {
        EXPECT_NE(english.Get(config->NotificationTitle.LocalizationId), nullptr);
        ASSERT_FALSE(config->NotificationMessages.empty());
        for (const auto& message : config->NotificationMessages)
            EXPECT_NE(english.Get(message.LocalizationId), nullptr) << message.LocalizationId;
    }
    // Keys the modules look up by name rather than by id.
    for (const char* key : {"ln_title", "ln_message", "ln_title2", "ln_message2", "accept", "decline", "January",
                            "December", "Sunday", "Saturday"})
        EXPECT_NE(english.Get(std::string_view(key)), nullptr) << key;
    // A translated title without this placeholder would leave no spot for the app name to be
    // filled in. The comparison of placeholders in the test above carries the demand over to the
    // other languages.
    EXPECT_NE(english.Get(StringIds::ln_title2)->find("{appName}"), std::string::npos);
}
