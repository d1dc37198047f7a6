#include "engine/render/TextureCache.h"

#include "engine/core/Resources.h"
#include "engine/core/testing/FramePump.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace engine;

TEST(Texture, PixelsReadBackAndOutOfRangeIsHarmless) {
    Texture texture(4, 2);
    texture.SetPixel(3, 1, Color{1.0f, 0.6f, 0.0f, 1.0f});
    texture.SetPixel(9, 9, Color::White());
    EXPECT_EQ(texture.GetPixel(3, 1), (Color{1.0f, 0.6f, 0.0f, 1.0f}));
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(texture.GetPixel(-1, 0), Color::Clear());

    const auto version = texture.Version();
    texture.Apply();
    EXPECT_NE(texture.Version(), version) << "renderers upload again";

    Texture rgb(1, 1, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, Color{0.0f, 0.0f, 1.0f, 0.2f});
    EXPECT_FLOAT_EQ(rgb.GetPixel(0, 0).a, 1.0f) << "no alpha channel";
}

TEST(Texture, MovingKeepsTheIdentityCloningMakesANewOne) {
    Texture original(2, 2);
    const auto id = original.Id();
    Texture moved(std::move(original));
    EXPECT_EQ(moved.Id(), id);
    EXPECT_NE(original.Id(), id) << "the husk must not share the GPU copy";
    EXPECT_NE(moved.Clone().Id(), id);
}

TEST(Texture, BytesThatAreNoImageDecodeToNothing) {
    EXPECT_FALSE(Texture::Decode({}, "empty"));
    EXPECT_FALSE(Texture::Decode({'n', 'o', 't', ' ', 'p', 'n', 'g'}, "text"));
}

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
        std::ofstream(dir / "Cards" / "Broken.png") << "garbage";
        Resources::SetRoots({dir});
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
    EXPECT_EQ(cache.GetTexture("Cards/Back"), back);

    const Sprite sprite = cache.GetSprite("Cards/Back", 100.0f);
    EXPECT_EQ(sprite.texture, back);
    EXPECT_FLOAT_EQ(sprite.WorldSize().x, 0.03f);

    EXPECT_EQ(cache.GetTexture("Cards/Missing"), nullptr);
    EXPECT_EQ(cache.GetTexture("Cards/Broken"), nullptr);
    EXPECT_FALSE(cache.GetSprite("../outside").IsValid());
}

TEST_F(TextureCacheFixture, TexturesAddedAtRunTimeNeverReplaceOthers) {
    TextureCache& cache = TextureCache::Instance();
    const Texture* first = cache.Add("Generated", Texture(1, 1));
    const Texture* second = cache.Add("Generated", Texture(2, 2));
    EXPECT_NE(first, second);
    EXPECT_EQ(cache.GetTexture("Generated"), first);
    EXPECT_EQ(first->Width(), 1);
}

}  // namespace
