/*
 * Checks single textures first (pixel access, identity, decoding, PNG headers) and then the cache
 * that finds them by resource name. The cache tests run against small PNG files that the fixture
 * writes into a temporary directory and sets as the resource root. From there a name leads to a
 * header read, then to a texture or sprite of known size, and to decoded pixels only when
 * something reads them. The cache and the resource roots are shared by the whole process, so the
 * fixture resets them around each test. Size limits act at loading, which is why the order of
 * limiting, loading and releasing matters in these tests.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Resources.h"
#include "engine/core/testing/FramePump.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace engine;

TEST(Texture, PixelsReadBackAndOutOfRangeIsHarmless) {
    Texture texture(4, 2);
    texture.SetPixel(3, 1, Color{1.0f, 0.6f, 0.0f, 1.0f});
    // Column 9, row 9 lies outside the 4 x 2 texture: the write must be dropped, and reads out of
    // range give clear.
    texture.SetPixel(9, 9, Color::White());
    EXPECT_EQ(texture.GetPixel(3, 1), (Color{1.0f, 0.6f, 0.0f, 1.0f}));
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(texture.GetPixel(-1, 0), Color::Clear());

    // The version is what tells a renderer that its uploaded copy is stale, so Apply has to change
    // it.
    const auto version = texture.Version();
    texture.Apply();
    EXPECT_NE(texture.Version(), version) << "renderers upload again";

    Texture rgb(1, 1, TextureFormat::RGB24);
    // The alpha of 0.2 has nowhere to be stored in RGB24, so it reads back as 1.
    rgb.SetPixel(0, 0, Color{0.0f, 0.0f, 1.0f, 0.2f});
    EXPECT_FLOAT_EQ(rgb.GetPixel(0, 0).a, 1.0f) << "no alpha channel";
}

TEST(Texture, MovingKeepsTheIdentityCloningMakesANewOne) {
    Texture original(2, 2);
    const auto id = original.Id();
    Texture moved(std::move(original));
    EXPECT_EQ(moved.Id(), id);
    // Reading the moved-from texture is intended here: it has to hold a different id from the one
    // it gave away.
    EXPECT_NE(original.Id(), id) << "the husk must not share the GPU copy";
    EXPECT_NE(moved.Clone().Id(), id);
}

TEST(Texture, BytesThatAreNoImageDecodeToNothing) {
    EXPECT_FALSE(Texture::Decode({}, "empty"));
    EXPECT_FALSE(Texture::Decode({'n', 'o', 't', ' ', 'p', 'n', 'g'}, "text"));
}

// Gives each test four files under Cards: Back (3 x 2, green), Broken (text named .png), Quads (4
// x 4 with alpha) and Plain (4 x 4 without). A failed assertion in SetUp skips the test body, but
// TearDown still removes the directory.
class TextureCacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("kv-textures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Cards");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(surface, (dir / "Cards" / "Back.png").string().c_str()), 0);
        SDL_FreeSurface(surface);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(dir / "Cards" / "Broken.png") << "garbage";
        // 4 x 4 in quadrants: red, green above; blue, half-transparent white below.
        SDL_Surface* quads = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(quads, nullptr);
        // Areas and colours are matched by index: top-left, top-right, bottom-left, bottom-right.
        const SDL_Rect areas[4] = {{0, 0, 2, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 2, 2}};
        const Uint32 colours[4] = {SDL_MapRGBA(quads->format, 255, 0, 0, 255), SDL_MapRGBA(quads->format, 0, 255, 0, 255),
                                   SDL_MapRGBA(quads->format, 0, 0, 255, 255), SDL_MapRGBA(quads->format, 255, 255, 255, 128)};
        for (int i = 0; i < 4; ++i) SDL_FillRect(quads, &areas[i], colours[i]);
        ASSERT_EQ(IMG_SavePNG(quads, (dir / "Cards" / "Quads.png").string().c_str()), 0);
        SDL_FreeSurface(quads);
        // The same quadrants without an alpha channel (an RGB PNG), white in the last.
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(rgb, nullptr);
        const Uint32 plain[4] = {SDL_MapRGB(rgb->format, 255, 0, 0), SDL_MapRGB(rgb->format, 0, 255, 0),
                                 SDL_MapRGB(rgb->format, 0, 0, 255), SDL_MapRGB(rgb->format, 255, 255, 255)};
        for (int i = 0; i < 4; ++i) SDL_FillRect(rgb, &areas[i], plain[i]);
        ASSERT_EQ(IMG_SavePNG(rgb, (dir / "Cards" / "Plain.png").string().c_str()), 0);
        SDL_FreeSurface(rgb);
        Resources::SetRoots({dir});
        // Drops textures and limits left by an earlier test, which used the same resource names.
        TextureCache::ResetForTests();
    }
    void TearDown() override {
        TextureCache::ResetForTests();
        Resources::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(TextureCacheFixture, LoadsByResourceNameOnceAndKeepsMissesAsNull) {
    TextureCache& cache = TextureCache::Instance();
    const Texture* back = cache.GetTexture("Cards/Back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->GetPixel(1, 1), Color::Green());
    // The same pointer again shows that the second request was answered from the cache.
    EXPECT_EQ(cache.GetTexture("Cards/Back"), back);

    const Sprite sprite = cache.GetSprite("Cards/Back", 100.0f);
    EXPECT_EQ(sprite.texture, back);
    // 3 pixels at 100 pixels per unit make 0.03 world units.
    EXPECT_FLOAT_EQ(sprite.WorldSize().x, 0.03f);

    EXPECT_EQ(cache.GetTexture("Cards/Missing"), nullptr);
    EXPECT_EQ(cache.GetTexture("Cards/Broken"), nullptr);
    EXPECT_FALSE(cache.GetSprite("../outside").IsValid());
}

// A PNG is sized from its header and decoded only once its pixels are read (a closed panel's
// icons never are); one whose data turns out damaged reads as clear.
TEST_F(TextureCacheFixture, APngIsDecodedWhenItsPixelsAreFirstRead) {
    std::ifstream in(dir / "Cards" / "Quads.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 40 bytes hold the 8 of the signature, the 25 of the IHDR chunk and 7 of what follows: enough
    // for the size, too few for any pixels.
    std::ofstream(dir / "Cards" / "Cut.png", std::ios::binary) << png.substr(0, 40);   // the header, then nothing
    TextureCache& cache = TextureCache::Instance();
    // Set before the first load, so Plain is kept at 2 x 2 while its sprite still measures the
    // full 4 pixels.
    cache.LimitDecodedSize("Cards/Plain", 2, 2);
    const struct {
        const char* name;
        int width;
        Color topLeft;
    } cases[] = {{"Cards/Quads", 4, Color::Red()}, {"Cards/Plain", 2, Color::Red()}, {"Cards/Cut", 4, Color::Clear()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite sprite = cache.GetSprite(c.name, 100.0f);
        ASSERT_TRUE(sprite.IsValid());
        // The order of these checks matters: asking for the sprite, its width and its world size
        // must not decode, and GetPixel is the call that does.
        EXPECT_FALSE(sprite.texture->IsDecoded());
        EXPECT_EQ(sprite.texture->Width(), c.width);
        // 4 / 100 = 0.04 in all three cases, also for Plain with its 2 kept columns.
        EXPECT_FLOAT_EQ(sprite.WorldSize().x, 0.04f);
        EXPECT_EQ(sprite.texture->GetPixel(0, 0), c.topLeft);
        EXPECT_TRUE(sprite.texture->IsDecoded());
        // Four values per pixel of the kept size: 4 x 4 gives 64, and Plain's 2 x 2 gives 16. The
        // damaged picture gets its full buffer too.
        EXPECT_EQ(sprite.texture->Pixels().size(), static_cast<std::size_t>(c.width * sprite.texture->Height() * 4));
    }
}

TEST_F(TextureCacheFixture, APictureWithADecodedSizeIsKeptSmallAndKeepsItsWorldSize) {
    TextureCache& cache = TextureCache::Instance();
    // Answering whether it loads reads the header only: the size limit set afterwards still counts.
    EXPECT_TRUE(cache.CanLoad("Cards/Quads"));
    EXPECT_FALSE(cache.CanLoad("Cards/Broken")) << "not a PNG: decoded to find out";
    EXPECT_FALSE(cache.CanLoad("Cards/Missing"));
    // The 4 x 4 picture becomes 2 x 3. Each kept column covers two source columns of one colour,
    // but the middle row straddles the border between the quadrants, so only rows 0 and 2 are
    // compared.
    cache.LimitDecodedSize("Cards/Quads", 2, 3);

    const Sprite sprite = cache.GetSprite("Cards/Quads", 100.0f);
    ASSERT_TRUE(sprite.IsValid());
    ASSERT_EQ(sprite.texture->Width(), 2);
    ASSERT_EQ(sprite.texture->Height(), 3) << "each side shrinks on its own, never grows";
    EXPECT_FLOAT_EQ(sprite.WorldSize().x, 0.04f) << "the world size of the full picture";
    EXPECT_EQ(sprite.texture->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(sprite.texture->GetPixel(1, 0), Color::Green());
    EXPECT_EQ(sprite.texture->GetPixel(0, 2), Color::Blue());
    const Color edge = sprite.texture->GetPixel(1, 2);
    EXPECT_EQ(edge.r, 1.0f) << "averaged in premultiplied alpha: white stays white at its edge";
    EXPECT_NEAR(edge.a, 128.0f / 255.0f, 1e-6f);

    EXPECT_EQ(cache.PictureSize("Cards/Quads"), (std::pair<int, int>{4, 4})) << "the full size, not the kept one";
    // Back has not been requested in this test yet, so there is no texture to take the size from.
    EXPECT_EQ(cache.PictureSize("Cards/Back"), (std::pair<int, int>{3, 2})) << "from the header, before loading";
    EXPECT_FALSE(cache.PictureSize("Cards/Missing"));

    cache.LimitDecodedSize("Cards/Plain", 2, 2);
    const Texture* plain = cache.GetTexture("Cards/Plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->Width(), 2);
    EXPECT_EQ(plain->GetPixel(1, 0), Color::Green());
    EXPECT_EQ(plain->GetPixel(1, 1), Color::White()) << "opaque without an alpha channel";

    // The limit of 1 applies at the load on the next line. Raising it to 8 changes nothing until
    // Release drops the texture; the reload then gives 3, since a limit above the real width does
    // not enlarge it.
    cache.LimitDecodedSize("Cards/Back", 1, 1);
    EXPECT_EQ(cache.GetTexture("Cards/Back")->Width(), 1);
    cache.LimitDecodedSize("Cards/Back", 8, 8);
    EXPECT_EQ(cache.GetTexture("Cards/Back")->Width(), 1) << "a loaded texture stays as it is";
    cache.Release("Cards/Back");
    EXPECT_EQ(cache.GetTexture("Cards/Back")->Width(), 3) << "released, then decoded again under the new limit";
}

TEST(Texture, PngSizeComesFromTheHeaderAlone) {
    // Signature, chunk length 13, the IHDR tag, then width and height with the high byte first: 1,
    // 44 is 256 + 44 = 300 and 1, 164 is 256 + 164 = 420.
    std::vector<std::uint8_t> header = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                        0, 0, 1, 44, 0, 0, 1, 164};
    EXPECT_EQ(Texture::PngSize(header), (std::pair<int, int>{300, 420}));
    // Index 12 is the first letter of the chunk tag, after 8 signature and 4 length bytes.
    header[12] = 'X';
    EXPECT_FALSE(Texture::PngSize(header)) << "no IHDR first";
    EXPECT_FALSE(Texture::PngSize({0x89, 'P', 'N', 'G'})) << "too short";
    std::vector<std::uint8_t> zero = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0, 0, 0, 0, 1, 164};
    EXPECT_FALSE(Texture::PngSize(zero)) << "an empty picture";
}

TEST_F(TextureCacheFixture, TexturesAddedAtRunTimeNeverReplaceOthers) {
    TextureCache& cache = TextureCache::Instance();
    const Texture* first = cache.Add("Generated", Texture(1, 1));
    // A name already taken keeps its first texture. The second is reachable only through the
    // returned pointer, and adding it must leave the first pointer valid, as the width check below
    // relies on.
    const Texture* second = cache.Add("Generated", Texture(2, 2));
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.GetTexture("Generated"), first);
    EXPECT_EQ(first->Width(), 1);
}

}  // namespace
