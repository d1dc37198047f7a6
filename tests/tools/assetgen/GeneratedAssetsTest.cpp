// Checks the files the build generated into its resource folder.

#include "tools/assetgen/CardBacks.h"
#include "ResourceRoots.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/CrossPromoIcons.h"
#include "tools/assetgen/Icons.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/Tables.h"
#include "tools/assetgen/WinAnimations.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace assetgen;
using nlohmann::json;

const std::string Root = KV_BUILD_RESOURCES_DIR;

// The sizes stay 0 unless a load succeeds, so a missing picture fails the size checks below
// without a check of its own.
struct Png {
    int width = 0, height = 0;
};

// Decodes the file with Cairo's PNG reader; a width of 0 means it did not load.
Png LoadPng(const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    Png png;
    // Cairo returns a surface in an error state instead of null when it cannot read the file, so
    // the status has to be asked first. Such a surface may be destroyed like any other.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        png = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return png;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector; the sound test catches that with its
    // check on the size.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(GeneratedAssets, EveryFaceThemeHasAll52FacesAndAThumbnail)
{
    ASSERT_GE(FaceStyles().size(), 3u);
    for (const FaceStyle& style : FaceStyles()) {
        const std::string dir = Root + "/Themes/Faces/" + style.id + "/";
        for (Suit suit : AllSuits)
            for (int rank = 1; rank <= 13; ++rank) {
                const Png png = LoadPng(dir + FaceFileName(suit, rank));
                EXPECT_EQ(png.width, CardWidth) << style.id << " " << FaceFileName(suit, rank);
                EXPECT_EQ(png.height, CardHeight) << style.id << " " << FaceFileName(suit, rank);
            }
        EXPECT_GT(LoadPng(dir + "thumbnail.png").width, 0) << style.id;
    }
}

TEST(GeneratedAssets, BacksTablesAndIconsDecodeInTheirShapes)
{
    ASSERT_GE(CardBackIds().size(), 6u);
    for (const std::string& id : CardBackIds()) {
        const Png back = LoadPng(Root + "/Themes/Backs/" + id + "/back.png");
        EXPECT_EQ(back.width, CardWidth) << id;
        EXPECT_EQ(back.height, CardHeight) << id;
        EXPECT_GT(LoadPng(Root + "/Themes/Backs/" + id + "/thumbnail.png").width, 0) << id;
    }
    ASSERT_GE(TableIds().size(), 5u);
    for (const std::string& id : TableIds()) {
        const std::string dir = Root + "/Themes/Boards/" + id + "/";
        SCOPED_TRACE(id);
        const Png portrait = LoadPng(dir + "background_portrait.png");
        const Png landscape = LoadPng(dir + "background_landscape.png");
        EXPECT_GT(portrait.height, portrait.width);
        EXPECT_GT(landscape.width, landscape.height);
        for (const char* name : {"ribbon_portrait.png", "ribbon_landscape.png", "moregames_portrait.png",
                                 "moregames_landscape.png", "thumbnail.png"})
            EXPECT_GT(LoadPng(dir + name).width, 0) << name;
    }
    // Only the icons named below are required; further ones may exist and are then checked for
    // their width like the rest.
    const std::set<std::string> icons(HudIconNames().begin(), HudIconNames().end());
    for (const char* needed : {"settings", "new_game", "magic", "hint", "undo", "more_games", "daily"})
        EXPECT_TRUE(icons.count(needed)) << needed;
    for (const std::string& icon : HudIconNames())
        EXPECT_EQ(LoadPng(Root + "/HUD/" + icon + ".png").width, 128) << icon;
    ASSERT_EQ(CrossPromoIconKeys().size(), 9u);
    for (const std::string& key : CrossPromoIconKeys())
        EXPECT_EQ(LoadPng(Root + "/CrossPromo/Icons/icon_" + key + ".png").width, CrossPromoIconSize) << key;
}

TEST(GeneratedAssets, EverySoundIsShortCleanPcmBelowFullScale)
{
    ASSERT_FALSE(SoundFileNames().empty());
    for (const std::string& name : SoundFileNames()) {
        SCOPED_TRACE(name);
        const auto b = ReadBytes(Root + "/Sounds/" + name);
        // A plain WAV header takes 44 bytes. The check also keeps the fixed offsets below inside
        // the data.
        ASSERT_GT(b.size(), 44u);
        // WAV numbers are stored low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100.
        auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
        auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
        // Format 1 is uncompressed PCM. The fields after it are the sample rate at 24, the bits
        // per sample at 34 and the size of the sample data at 40.
        EXPECT_EQ(u16(20), 1);
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16);
        const std::uint32_t data = u32(40);
        // The samples must run to the end of the file, with no further chunk behind them; the last
        // sample is read from there below.
        ASSERT_EQ(data, b.size() - 44);
        // Two bytes make a sample, and the field at 22 is the number of channels: 176400 bytes in
        // stereo are 44100 samples per channel, or one second.
        const std::size_t count = data / 2 / u16(22);
        const double seconds = static_cast<double>(count) / 44100;
        EXPECT_GT(seconds, 0.03);
        EXPECT_LT(seconds, 3.0);
        // The cast to a signed 16-bit value restores the sign, and widening to int before abs lets
        // -32768 become 32768 without overflow.
        int peak = 0;
        for (std::size_t i = 0; i < data / 2; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(u16(44 + 2 * i)))));
        EXPECT_GT(peak, 3000);                 // audible
        EXPECT_LT(peak, 32767 * 0.9);          // clear of clipping
        // Starting and ending on silence avoids a click when the sound begins or stops.
        EXPECT_EQ(static_cast<std::int16_t>(u16(44)), 0);
        EXPECT_EQ(static_cast<std::int16_t>(u16(b.size() - 2)), 0);
    }
}

// Seconds after the shape is complete at which an effect has finished.
double EffectEnd(const json& entry)
{
    const std::string type = entry.at("Type");
    // A pulse goes out and comes back, so its duration counts twice: a delay of 0.5 and a duration
    // of 0.3 end at 1.1.
    if (type == "PULSE")
        return entry["pulse"]["Delay"].get<double>() + 2 * entry["pulse"]["Duration"].get<double>();
    if (type == "SPRING")
        return entry["spring"]["Delay"].get<double>() + 0.2;
    if (type == "SHAKE")
        return entry["shake"]["Delay"].get<double>() + 2 * entry["shake"]["Duration"].get<double>();
    if (type == "LOOP") {
        const json& l = entry["loop"];
        const double step = l["StepDuration"];
        // A loop finishes the step it has begun: a duration of 1.0 in steps of 0.3 takes 4 steps
        // and lasts 1.2. The 1e-9 keeps a quotient that rounding left just above a whole number,
        // such as 3.0000000000000004, from costing an extra step.
        return l["Delay"].get<double>() + std::ceil(l["Duration"].get<double>() / step - 1e-9) * step;
    }
    if (type == "FLIP")
        return entry["flip"]["Delay"].get<double>() + entry["flip"]["Duration"].get<double>();
    return 0;
}

TEST(GeneratedAssets, WinAnimationsHaveOneKeyframePerCardAndEffectsThatEndBeforeTheExplosion)
{
    ASSERT_EQ(WinAnimationNames().size(), 5u);
    for (const std::string& name : WinAnimationNames()) {
        SCOPED_TRACE(name);
        std::ifstream file(Root + "/ANIMATION_" + name + ".json");
        // With exceptions switched off, a missing or broken file gives a discarded value, which
        // the check for an object then rejects by name.
        const json asset = json::parse(file, nullptr, false);
        ASSERT_TRUE(asset.is_object());
        EXPECT_TRUE(asset.at("moveType").is_string());
        EXPECT_TRUE(asset.at("landscapeOffset").contains("x"));
        // The explosion has no card keyframes, so it gets its own checks and skips the rest of the
        // loop.
        if (name == "EXPLODE") {
            EXPECT_EQ(asset.at("type"), "ExplodeAnimation");
            EXPECT_GT(asset.at("duration").get<double>(), 0);
            continue;
        }
        EXPECT_EQ(asset.at("type"), "ShapeDrawAnimation");
        const json& frames = asset.at("cardAnimations");
        ASSERT_EQ(frames.size(), 13u);
        std::set<std::pair<long, long>> places;
        for (const json& k : frames) {
            const json& q = k.at("cardOrientation");
            // Sums the squares of the quaternion's parts. A quarter turn with z and w at 0.7071
            // gives about 0.99998, well within the tolerance.
            double norm = 0;
            for (const char* c : {"x", "y", "z", "w"})
                norm += q[c].get<double>() * q[c].get<double>();
            EXPECT_NEAR(norm, 1.0, 1e-3);   // a unit rotation
            const json& p = k.at("cardPosition");
            EXPECT_LT(std::abs(p["x"].get<double>()), 2.5);    // inside a portrait screen
            EXPECT_LT(std::abs(p["y"].get<double>()), 4.4);
            // Positions are rounded to a grid of 0.05, so cards at x 0.51 and 0.52 both land on 10
            // and, at the same y, count as one place. The set then ends up with fewer than 13
            // entries.
            places.insert({std::lround(p["x"].get<double>() * 20), std::lround(p["y"].get<double>() * 20)});
            EXPECT_GE(k.at("time").get<double>(), 0);
            EXPECT_GT(k.at("duration").get<double>(), 0);
        }
        EXPECT_EQ(places.size(), 13u);   // no two cards on the same spot
        for (const json& effect : asset.at("subAnimations")) {
            // The records must be present whatever the effect's type is, although only the one
            // matching the type decides when it ends.
            for (const char* record : {"pulse", "shake", "loop", "flip", "spring"})
                EXPECT_TRUE(effect.contains(record)) << record;
            // The explosion follows 3 seconds after the shape is complete, so an effect has to be
            // over by then.
            EXPECT_LE(EffectEnd(effect), 3.0) << effect.at("Type");
            for (const char* record : {"shake", "loop", "spring"})
                for (const json& v : effect[record]["CardValues"]) {
                    // Card values are ranks from 1 to 13, the same range as the faces; a value
                    // outside it would match no card.
                    EXPECT_GE(v.get<int>(), 1);
                    EXPECT_LE(v.get<int>(), 13);
                }
        }
    }
}

} // namespace
