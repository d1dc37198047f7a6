// The provider lists shipped in the resources, read as the game reads them, against the files the
// build generated.

#include "game/view/themes/ProviderAssets.h"
#include "ResourceRoots.h"
#include "game/view/themes/ProviderSource.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace solitaire;

// The file of a resource name with its extension, from the generated folder or the source folder.
std::string FileOf(const std::string& name, const std::string& extension)
{
    // The generated folder is tried first, so a built file wins over a source file of the same
    // name. If neither folder has it, the empty path tells the caller.
    for (const char* root : {KV_BUILD_RESOURCES_DIR, KV_SOURCE_RESOURCES_DIR}) {
        const std::string path = std::string(root) + "/" + name + extension;
        if (std::filesystem::is_regular_file(path))
            return path;
    }
    return {};
}

// Decodes the picture and requires a width above zero, so a file that merely exists is not enough.
bool PngLoads(const std::string& name)
{
    const std::string path = FileOf(name, ".png");
    if (path.empty())
        return false;
    // Cairo returns a surface object even when reading fails, so success is read from its status,
    // and the surface must be destroyed in both cases.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) > 0;
    cairo_surface_destroy(s);
    return ok;
}

// A 16-bit PCM WAV at 44.1 kHz whose samples stay clear of full scale.
bool WavIsClean(const std::string& name)
{
    // For a missing clip the path is empty, nothing is read, and the size check below turns it
    // down.
    std::ifstream file(FileOf(name, ".wav"), std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A plain WAV header takes 44 bytes, so a file of that size has no samples. The size is tested
    // first because the reads that follow index into the header without a bounds check.
    if (b.size() <= 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return false;
    // Values are put together low byte first, as WAV stores them, whatever the byte order of the
    // machine. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    // The offsets hold the format tag, the bits per sample, the sample rate and the data length.
    // The length must match the rest of the file exactly, so extra chunks after the samples make
    // the check fail.
    if (u16(20) != 1 || u16(34) != 16 || u32(24) != 44100 || u32(40) != b.size() - 44)
        return false;
    // The i + 1 bound keeps the last read inside the buffer when the size is odd. The cast to
    // int16 restores the sign, and widening to int before abs lets -32768 become 32768 and be
    // caught.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        if (std::abs(static_cast<int>(static_cast<std::int16_t>(u16(i)))) >= 32000)
            return false;
    return true;
}

class ShippedProvidersTest : public ::testing::Test {
protected:
    // Must stay ahead of directory, whose initializer loads through it; members are initialised in
    // the order they are declared.
    ProviderAssets assets{ProviderSource::Text()};
    std::unique_ptr<SolitaireProviders> directory = assets.LoadDirectory(SolitaireProviders::AssetName);
};

TEST_F(ShippedProvidersTest, ReadWithoutAnyProblem)
{
    ASSERT_TRUE(directory);
    // The fixture has already loaded the directory, so its problems are listed by now. Each
    // becomes a failure of its own, and one run shows them all.
    for (const std::string& p : assets.Problems())
        ADD_FAILURE() << p;
    EXPECT_FALSE(directory->PortraitPopupProvider.empty());
    EXPECT_FALSE(directory->LandscapePopupProvider.empty());
}

// The theme counts are lower limits, so adding themes does not break the test, while losing some
// below the limit does.
TEST_F(ShippedProvidersTest, EveryThemeImageResolvesToAnImageThatLoads)
{
    ASSERT_TRUE(directory);
    const BackgroundThemeProvider* boards[] = {directory->BackgroundThemeProvider_Portrait.get(),
                                               directory->BackgroundThemeProvider_Landscape.get()};
    const CardBackThemeProvider* backs[] = {directory->CardBackThemeProvider_Portrait.get(),
                                            directory->CardBackThemeProvider_Landscape.get()};
    const CardFaceThemeProvider* faces[] = {directory->CardFaceThemeProvider_Portrait.get(),
                                            directory->CardFaceThemeProvider_Landscape.get()};
    // Index 0 is portrait and 1 is landscape in all three arrays. The pointers are borrowed from
    // directory and are checked for null before the loops use them.
    for (int o = 0; o < 2; ++o) {
        SCOPED_TRACE(o == 0 ? "portrait" : "landscape");
        ASSERT_TRUE(boards[o] && backs[o] && faces[o]);
        EXPECT_GE(boards[o]->ThemeCount(), 5);
        EXPECT_GE(backs[o]->ThemeCount(), 6);
        EXPECT_GE(faces[o]->ThemeCount(), 3);
        for (const BackgroundTheme& t : boards[o]->Themes)
            for (const std::string* name : {&t.thumbnail, &t.background, &t.ribbonBackground, &t.ribbonMoreGame})
                EXPECT_TRUE(PngLoads(*name)) << *name;
        for (const CardBackTheme& t : backs[o]->Themes)
            for (const std::string* name : {&t.thumbnail, &t.cardBack})
                EXPECT_TRUE(PngLoads(*name)) << *name;
        for (const CardFaceTheme& t : faces[o]->Themes) {
            EXPECT_TRUE(PngLoads(t.thumbnail)) << t.thumbnail;
            ASSERT_TRUE(t.faceProvider) << t.thumbnail;
            // Four suits of 13 ranks make 52 names. The set drops repeats, so a smaller size means
            // two cards share one picture name.
            std::set<std::string> distinct;
            for (int suit = 1; suit <= 4; ++suit)
                for (int value = 0; value < 13; ++value) {
                    const std::string& face = t.faceProvider->GetSprite(suit, value);
                    EXPECT_TRUE(PngLoads(face)) << suit << " " << value << " " << face;
                    distinct.insert(face);
                }
            EXPECT_EQ(distinct.size(), 52u) << t.thumbnail;
        }
    }
    const LocalisedSpritesProvider* localized = directory->LocalizedSpritesProvider.get();
    ASSERT_TRUE(localized);
    // English is both the wanted and the fallback language, so only an English entry can satisfy
    // this; the loop below relies on it.
    ASSERT_TRUE(localized->GetSprites("English", "English"));
    for (const std::string& name : localized->GetSprites("English", "English")->BothOrPortraitSprites)
        EXPECT_TRUE(PngLoads(name)) << name;
}

TEST_F(ShippedProvidersTest, EverySoundFamilyHasCleanClips)
{
    ASSERT_TRUE(directory && directory->SoundsProvider);
    SoundsProvider& sounds = *directory->SoundsProvider;
    // Builds the Sounds map from the setup list; the lookups below read that map, so this has to
    // run first.
    sounds.FillSounds();
    // COUNT follows the last family, so a family added to the enum without shipped clips fails
    // here.
    for (int f = 0; f < static_cast<int>(SoundType::COUNT); ++f) {
        const auto type = static_cast<SoundType>(f);
        SCOPED_TRACE(std::string(SoundTypeName(type)));
        // The entry is checked with count first because operator[] would insert an empty one for a
        // missing family.
        ASSERT_TRUE(sounds.Sounds.count(type));
        ASSERT_FALSE(sounds.Sounds[type].empty());
        for (const std::string& clip : sounds.Sounds[type])
            EXPECT_TRUE(WavIsClean(clip)) << clip;
    }
}

TEST(ShippedCardFaceProvider, TheNamedFaceAssetLoads)
{
    // Resetting before and after keeps a provider held from another test out of this one, and this
    // one's out of later tests.
    CardFaceSpritesProvider::ResetForTests();
    const CardFaceSpritesProvider* faces = CardFaceSpritesProvider::Resource();
    ASSERT_TRUE(faces);
    // The first and last cards of the table are checked: suit 1 with rank index 0, and suit 4 with
    // rank index 12.
    EXPECT_TRUE(PngLoads(faces->GetSprite(1, 0)));
    EXPECT_TRUE(PngLoads(faces->GetSprite(4, 12)));
    CardFaceSpritesProvider::ResetForTests();
}

} // namespace
