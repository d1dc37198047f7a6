// Every character of every shipped string table can be drawn by the renderer's font set (the
// default face and its fallback for the scripts it lacks): no language shows empty boxes.

#include "engine/render/SdlRenderer.h"
#include "ResourceRoots.h"

#include "engine/core/Utf8.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

std::string Hex(char32_t c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Checks every text of one table file; gives false when the file is not a JSON object.
bool CheckTable(engine::SdlRenderer& renderer, const std::filesystem::path& file)
{
    std::ifstream in(file);
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object()) return false;
    for (const auto& [key, value] : table.items()) {
        if (!value.is_string()) continue;
        const std::u32string missing = renderer.MissingGlyphs("", value.get<std::string>());
        std::string names;
        for (char32_t c : missing) names += Hex(c) + " ";
        EXPECT_TRUE(missing.empty()) << file << " " << key << ": " << names;
    }
    return true;
}

TEST(GlyphCoverageTest, EveryShippedStringHasAGlyphForEachCharacter)
{
    ASSERT_EQ(SDL_Init(0), 0);
    auto renderer = engine::SdlRenderer::CreateOffscreen(64, 64);
    ASSERT_NE(renderer, nullptr);
    const std::filesystem::path localization = std::filesystem::path(KV_SOURCE_RESOURCES_DIR) / "Localization";
    int languages = 0;
    for (const auto& folder : std::filesystem::directory_iterator(localization / "Default")) {
        const std::filesystem::path file = folder.path() / "Strings.json";
        if (!std::filesystem::exists(file)) continue;
        ++languages;
        EXPECT_TRUE(CheckTable(*renderer, file)) << file;
    }
    EXPECT_GE(languages, 14);
    // The game's own screens keep one table file per language beside the library's tables.
    int gameTables = 0;
    for (const auto& file : std::filesystem::directory_iterator(localization / "Game")) {
        ++gameTables;
        EXPECT_TRUE(CheckTable(*renderer, file.path())) << file.path();
    }
    EXPECT_EQ(gameTables, languages);
    renderer.reset();
    SDL_Quit();
}

TEST(GlyphCoverageTest, AScriptTheMainFaceLacksIsMeasuredInTheFallback)
{
    ASSERT_EQ(SDL_Init(0), 0);
    auto renderer = engine::SdlRenderer::CreateOffscreen(64, 64);
    ASSERT_NE(renderer, nullptr);
    // Without a fallback the ideographs would measure as DejaVu's empty boxes, all one width;
    // with it, two ideographs are as wide as the font size each, near enough.
    const float two = renderer->MeasureText("", 20.0f, engine::FontStyle::Normal, "設定");
    EXPECT_NEAR(two, 40.0f, 6.0f);
    EXPECT_TRUE(renderer->MissingGlyphs("", "設定 Einstellungen ΖΗΤΑ").empty());
    renderer.reset();
    SDL_Quit();
}

} // namespace
