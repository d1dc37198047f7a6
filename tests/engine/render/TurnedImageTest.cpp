// Interface images turned about the screen's axis, drawn by the SDL2 renderer into an off-screen
// surface: each quarter of the picture must land where the turn takes it, for the plain copy of
// an upright image and for the drawing of a turned one alike.

#include "engine/render/SdlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace engine;

struct Rgb {
    int r, g, b;
};

// The saved frame read back; (x, y) from the bottom-left corner as the engine addresses the screen.
Rgb PixelAt(SDL_Surface* surface, int x, int yUp)
{
    const auto* p = static_cast<const Uint8*>(surface->pixels) + (surface->h - 1 - yUp) * surface->pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
}

const char* ColourName(const Rgb& c)
{
    const auto on = [](int v) { return v > 200; };
    const auto off = [](int v) { return v < 60; };
    if (on(c.r) && off(c.g) && off(c.b)) return "red";
    if (off(c.r) && on(c.g) && off(c.b)) return "green";
    if (off(c.r) && off(c.g) && on(c.b)) return "blue";
    if (on(c.r) && on(c.g) && on(c.b)) return "white";
    if (off(c.r) && off(c.g) && off(c.b)) return "black";
    return "other";
}

struct TurnCase {
    float degrees; // about the screen's axis, counter-clockwise as the screen shows it
    int pictureWidth, pictureHeight; // texture pixels
    float boxWidth, boxHeight;       // the image's rectangle before the turn, canvas units (= pixels)
    // The colour seen a little inside each corner of the turned picture's box on screen:
    // top-left, top-right, bottom-left, bottom-right.
    const char* topLeft;
    const char* topRight;
    const char* bottomLeft;
    const char* bottomRight;
};

class TurnedImage : public ::testing::TestWithParam<TurnCase> {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        auto renderer = SdlRenderer::CreateOffscreen(1280, 800);
        ASSERT_NE(renderer, nullptr);
        Graphics::Instance().SetRenderer(std::move(renderer));
        UiSystem::Install();
        path = std::filesystem::temp_directory_path() /
               ("kv-turned-" + std::to_string(::getpid()) + "-" + std::to_string(static_cast<int>(GetParam().degrees)) + "-" + std::to_string(GetParam().pictureWidth) + ".png");
    }
    void TearDown() override
    {
        engine::testing::ResetEngine();
        UiSystem::ResetForTests();
        Graphics::ResetForTests();
        if (!std::getenv("KV_KEEP_SHOTS")) std::filesystem::remove(path);
    }
    std::filesystem::path path;
};

TEST_P(TurnedImage, EachQuarterLandsWhereTheTurnTakesIt)
{
    const TurnCase c = GetParam();
    // A picture in four colours: red top-left, green top-right, blue bottom-left, white bottom-right.
    Texture quarters(c.pictureWidth, c.pictureHeight);
    for (int y = 0; y < c.pictureHeight; ++y) {
        for (int x = 0; x < c.pictureWidth; ++x) {
            const bool top = y < c.pictureHeight / 2; // texture rows run from the top
            const bool left = x < c.pictureWidth / 2;
            quarters.SetPixel(x, y, top ? (left ? Color::Red() : Color::Green()) : (left ? Color::Blue() : Color::White()));
        }
    }
    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& object = CreateUiObject("picture", &canvasObject.GetTransform());
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchorMin(Vector2{0.5f, 0.5f});
    rect.SetAnchorMax(Vector2{0.5f, 0.5f});
    rect.SetSizeDelta(Vector2{c.boxWidth, c.boxHeight});
    rect.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, c.degrees));
    auto& image = object.AddComponent<Image>();
    image.sprite = Sprite::Create(&quarters, 100.0f);

    Graphics::Instance().RenderFrame();
    ASSERT_TRUE(Graphics::Instance().SaveScreenshot(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr);
    // The box the turned picture covers, centred on the screen's middle (640, 400).
    const bool quarterTurn = static_cast<int>(c.degrees) % 180 != 0;
    const int halfWidth = static_cast<int>((quarterTurn ? c.boxHeight : c.boxWidth) / 2);
    const int halfHeight = static_cast<int>((quarterTurn ? c.boxWidth : c.boxHeight) / 2);
    const int inset = 20;
    EXPECT_STREQ(ColourName(PixelAt(surface, 640 - halfWidth + inset, 400 + halfHeight - inset)), c.topLeft);
    EXPECT_STREQ(ColourName(PixelAt(surface, 640 + halfWidth - inset, 400 + halfHeight - inset)), c.topRight);
    EXPECT_STREQ(ColourName(PixelAt(surface, 640 - halfWidth + inset, 400 - halfHeight + inset)), c.bottomLeft);
    EXPECT_STREQ(ColourName(PixelAt(surface, 640 + halfWidth - inset, 400 - halfHeight + inset)), c.bottomRight);
    // The quarters meet in the middle, on either side of it by a few pixels.
    EXPECT_STRNE(ColourName(PixelAt(surface, 640 - 6, 400 + 6)), ColourName(PixelAt(surface, 640 + 6, 400 + 6)));
    EXPECT_STRNE(ColourName(PixelAt(surface, 640 - 6, 400 + 6)), ColourName(PixelAt(surface, 640 - 6, 400 - 6)));
    // Nothing outside the turned box (when it leaves room on the screen).
    if (halfWidth < 630) {
        EXPECT_STREQ(ColourName(PixelAt(surface, 640 - halfWidth - 10, 400)), "black");
    }
    if (halfHeight < 390) {
        EXPECT_STREQ(ColourName(PixelAt(surface, 640, 400 + halfHeight + 10)), "black");
    }
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Ui, TurnedImage,
                         ::testing::Values(TurnCase{0.0f, 40, 20, 400.0f, 200.0f, "red", "green", "blue", "white"},
                                           TurnCase{90.0f, 40, 20, 400.0f, 200.0f, "green", "white", "red", "blue"},
                                           TurnCase{180.0f, 40, 20, 400.0f, 200.0f, "white", "blue", "green", "red"},
                                           TurnCase{270.0f, 40, 20, 400.0f, 200.0f, "blue", "red", "white", "green"},
                                           TurnCase{-90.0f, 40, 20, 400.0f, 200.0f, "blue", "red", "white", "green"},
                                           // A portrait picture turned to cover a landscape screen.
                                           TurnCase{90.0f, 270, 585, 800.0f, 1280.0f, "green", "white", "red", "blue"}),
                         [](const auto& info) {
                             const int d = static_cast<int>(info.param.degrees);
                             const std::string turn = d < 0 ? "minus" + std::to_string(-d) : std::to_string(d);
                             return turn + "_" + std::to_string(info.param.pictureWidth) + "x" + std::to_string(info.param.pictureHeight);
                         });

} // namespace
