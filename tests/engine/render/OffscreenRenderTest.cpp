// Draws a frame with the SDL2 renderer into an off-screen surface, saves it as PNG and reads the
// file back: world sprites, text and clipping must be where they were asked for.

#include "engine/render/SdlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using namespace engine;

// Channels as whole numbers from 0 to 255, held as int so that differences can go negative.
struct Rgba {
    int r, g, b, a;
};

// A PNG read back with SDL_image, rows from the top.
class Png {
public:
    // Converts to RGBA32, whose bytes lie in memory as r, g, b, a on every platform, which At
    // relies on. The conversion makes a new surface, so the loaded one is freed here. If loading
    // or converting fails, `surface` stays null; check Loaded before calling the other methods,
    // since they read through it.
    explicit Png(const std::string& path) : surface(nullptr, SDL_FreeSurface) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(loaded);
        }
    }
    bool Loaded() const { return surface != nullptr; }
    int Width() const { return surface->w; }
    int Height() const { return surface->h; }
    // (x, y) in screen space: origin bottom-left, as the engine addresses the screen.
    Rgba At(int x, int yUp) const {
        // Rows are stored from the top, so y is turned over: in a picture 800 high, y = 0 is row
        // 799. The step from row to row is the pitch in bytes, which may be more than width * 4.
        // Both coordinates must lie inside the picture.
        const int row = surface->h - 1 - yUp;
        const auto* p = static_cast<const Uint8*>(surface->pixels) + row * surface->pitch + x * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
};

// Compares colour only and leaves alpha out. The tolerance is per channel and leaves room for
// rounding in blending and scaling.
bool Near(const Rgba& c, int r, int g, int b, int tolerance = 8) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        // The size matches the screen coordinates used below: centre at (640, 400) and 80 px per
        // world unit.
        auto renderer = SdlRenderer::CreateOffscreen(1280, 800);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its renderer.
        ASSERT_NE(renderer, nullptr);
        Graphics::Instance().SetRenderer(std::move(renderer));
        // The seed and the test's name make up the directory name, so tests of one run do not
        // overwrite each other's pictures, and TearDown can remove the whole directory.
        dir = std::filesystem::temp_directory_path() /
              ("kv-offscreen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::testing::ResetEngine();
        UiSystem::ResetForTests();
        Graphics::ResetForTests();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

TEST_F(OffscreenRender, SavesSpritesAndTextAsPng) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
    auto& camera = cameraObject.AddComponent<Camera>();
    // A green of 0.4 becomes 0.4 * 255 = 102 in the file, the value checked at (5, 5).
    camera.backgroundColor = Color{0.0f, 0.4f, 0.0f, 1.0f};

    Texture red(8, 8);
    Texture blue(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            red.SetPixel(x, y, Color::Red());
            blue.SetPixel(x, y, Color::Blue());
        }
    }
    // A red card at the centre, half covered by a blue one nearer the camera.
    auto& below = GameObject::Create("below").AddComponent<SpriteRenderer>();
    below.sprite = Sprite::Create(&red, 4.0f);                 // 2 x 2 units: 160 x 160 px
    auto& above = GameObject::Create("above").AddComponent<SpriteRenderer>();
    above.sprite = Sprite::Create(&blue, 4.0f);
    // One unit to the right puts the blue card's centre at x = 720, so it spans 640 to 800 while
    // the red one spans 560 to 720. They share 640 to 720, where the smaller z wins: x = 600 is
    // red and x = 700 is blue.
    above.GetTransform().SetPosition(Vector3{1, 0, -1});

    Graphics::Instance().AddScreenLayer(0, [](DrawList& out) {
        TextRun run;
        run.text = "Klondike 123";
        run.size = 40.0f;
        run.color = Color::White();
        run.position = Vector2{20, 780};
        out.AddText(run);
    });

    Graphics::Instance().RenderFrame();
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(Graphics::Instance().SaveScreenshot(path));

    const Png png(path);
    ASSERT_TRUE(png.Loaded());
    EXPECT_EQ(png.Width(), 1280);
    EXPECT_EQ(png.Height(), 800);
    EXPECT_TRUE(Near(png.At(600, 400), 255, 0, 0)) << "the red card's uncovered half";
    EXPECT_TRUE(Near(png.At(700, 400), 0, 0, 255)) << "the nearer blue card covers the red one";
    EXPECT_TRUE(Near(png.At(5, 5), 0, 102, 0)) << "the camera's background";

    int textPixels = 0;
    std::set<int> colours;
    // Searches the 50 rows below y = 780, where the run was placed, and stays clear of both cards,
    // which end at y = 480.
    for (int y = 730; y < 780; ++y) {
        for (int x = 20; x < 400; ++x) {
            const Rgba c = png.At(x, y);
            textPixels += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            // Packs the three channels into one number so that the set counts distinct colours.
            // Plain text on a plain background gives two; a third can only come from blended
            // edges.
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    }
    EXPECT_GT(textPixels, 300) << "the text is drawn";
    EXPECT_GT(colours.size(), 2u) << "antialiased glyph edges, not a flat block";
}

// A canvas element placed `rect` pixels from the bottom-left corner (canvas scale 1).
template <class T>
T& AddElement(GameObject& canvas, const char* name, const Rect& rect) {
    auto& object = GameObject::Create(name, &canvas.GetTransform());
    auto& transform = object.AddComponent<RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, the anchored position is the
    // distance between the corner of the canvas and that of the element. As the anchors coincide,
    // the size delta is the size itself.
    transform.SetAnchorMin(Vector2{0, 0});
    transform.SetAnchorMax(Vector2{0, 0});
    transform.SetPivot(Vector2{0, 0});
    transform.SetAnchoredPosition(Vector2{rect.x, rect.y});
    transform.SetSizeDelta(Vector2{rect.width, rect.height});
    // The rectangle is complete before the drawn component is added. The object owns that
    // component; the caller gets a reference for setting it up.
    return object.AddComponent<T>();
}

TEST_F(OffscreenRender, DrawsCanvasesWithRichTextOverTheWorld) {
    UiSystem::Install();
    // The world: a blue square of 80 px centred on the panel's right edge, (300, 150) on screen.
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
    cameraObject.AddComponent<Camera>();
    Texture blue(125, 125);
    for (int y = 0; y < 125; ++y) {
        for (int x = 0; x < 125; ++x) {
            blue.SetPixel(x, y, Color::Blue());
        }
    }
    auto& square = GameObject::Create("square").AddComponent<SpriteRenderer>();
    square.sprite = Sprite::Create(&blue, 125.0f); // one unit: 80 px
    // Turns screen pixels back into world units: (300 - 640) / 80 = -4.25 and (150 - 400) / 80 =
    // -3.125. The square then covers x from 260 to 340, of which the panel, ending at 300, hides
    // the left half.
    square.GetTransform().SetPosition(Vector3{(300.0f - 640.0f) / 80.0f, (150.0f - 400.0f) / 80.0f, 0});

    auto& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    AddElement<Image>(canvasObject, "panel", Rect{100, 100, 200, 100}).color = Color::Red();
    auto& label = AddElement<Text>(canvasObject, "label", Rect{400, 500, 800, 120});
    // The first run has no colour tag and must take the label's white. The second must take its
    // own green, so the two can be counted apart below.
    label.text = "<b>Bold</b> <color=#00FF00FF>green words</color>";
    label.fontSize = 48.0f;
    label.color = Color::White();
    // Without wrapping the text remains one line, which the check of the row at y = 450 depends
    // on.
    label.wrap = false;

    Graphics::Instance().RenderFrame();
    const std::string path = (dir / "canvas.png").string();
    ASSERT_TRUE(Graphics::Instance().SaveScreenshot(path));
    const Png png(path);
    ASSERT_TRUE(png.Loaded());
    EXPECT_TRUE(Near(png.At(200, 150), 255, 0, 0)) << "the image fills its rectangle";
    EXPECT_TRUE(Near(png.At(280, 150), 255, 0, 0)) << "the canvas covers the world";
    EXPECT_TRUE(Near(png.At(320, 150), 0, 0, 255)) << "the world beside the image";
    EXPECT_TRUE(Near(png.At(360, 150), 0, 0, 0)) << "and nothing beyond either";

    int white = 0;
    int green = 0;
    // The scan covers exactly the label's rectangle: 400 + 800 = 1200 across and 500 + 120 = 620
    // up.
    for (int y = 500; y < 620; ++y) {
        for (int x = 400; x < 1200; ++x) {
            const Rgba c = png.At(x, y);
            // White needs all three channels high, green needs red and blue low, so a blended edge
            // pixel can fall in neither count.
            white += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            green += c.g > 200 && c.r < 60 && c.b < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 200) << "the bold run in the label's colour";
    EXPECT_GT(green, 200) << "the tagged run in its own colour";
    int outside = 0;
    // The row at y = 450 runs between the panel, which ends at 200, and the label, which starts at
    // 500, so every sampled pixel must still be dark.
    for (int x = 0; x < 1280; x += 2) {
        const Rgba c = png.At(x, 450);
        outside += c.r > 60 || c.g > 60 || c.b > 60 ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "the text stays in its line";
    UiSystem::ResetForTests();
}

TEST_F(OffscreenRender, MirroredScaledAndTurnedSpritesKeepTheirPixels) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
    cameraObject.AddComponent<Camera>();
    Texture halves(200, 100);                        // red left half, blue right half
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            halves.SetPixel(x, y, x < 100 ? Color::Red() : Color::Blue());
        }
    }
    // Adds one sprite; all of them share the texture and differ in place, flip and turn. At 128 px
    // wide, the checks 40 px to either side of a centre fall well inside one coloured half.
    const auto add = [&](float x, float y, bool flip, float angle) {
        auto& renderer = GameObject::Create("sprite").AddComponent<SpriteRenderer>();
        renderer.sprite = Sprite::Create(&halves, 125.0f);   // 1.6 x 0.8 units: 128 x 64 px, scaled down
        renderer.flipX = flip;
        renderer.GetTransform().SetPosition(Vector3{x, y, 0});
        renderer.GetTransform().SetRotation(Quaternion::Euler(0, 0, angle));
    };
    add(-4, 2, false, 0);        // centre (320, 560)
    add(4, 2, true, 0);          // centre (960, 560)
    // Half a turn about z moves the red half to the right, so the colours read as in the flipped
    // sprite although nothing is flipped.
    add(0, -2, false, 180);      // centre (640, 240), upside down
    // The first frame draws scaled, later ones from the resampled copy: both must agree.
    for (int frame = 0; frame < 3; ++frame) {
        Graphics::Instance().RenderFrame();
        const std::string path = (dir / ("turned" + std::to_string(frame) + ".png")).string();
        // A new file for each frame keeps the pictures apart, so each pass is checked on its own
        // output.
        ASSERT_TRUE(Graphics::Instance().SaveScreenshot(path));
        const Png png(path);
        ASSERT_TRUE(png.Loaded());
        SCOPED_TRACE(frame);
        EXPECT_TRUE(Near(png.At(280, 560), 255, 0, 0));
        EXPECT_TRUE(Near(png.At(360, 560), 0, 0, 255));
        EXPECT_TRUE(Near(png.At(920, 560), 0, 0, 255)) << "flipped";
        EXPECT_TRUE(Near(png.At(1000, 560), 255, 0, 0)) << "flipped";
        EXPECT_TRUE(Near(png.At(600, 240), 0, 0, 255)) << "turned half way round";
        EXPECT_TRUE(Near(png.At(680, 240), 255, 0, 0)) << "turned half way round";
        // The sprite is 64 px high and ends 32 px above its centre, at y = 592.
        EXPECT_TRUE(Near(png.At(320, 600), 0, 0, 0)) << "nothing above the sprite";
    }
}

TEST_F(OffscreenRender, APictureDecodedAtItsDrawnSizeLooksAsTheFullOneDrawnThere) {
    Texture full(300, 420);                          // a card-sized picture with detail in every pixel
    for (int y = 0; y < full.Height(); ++y) {
        for (int x = 0; x < full.Width(); ++x) {
            // The factors give neighbouring pixels different colours, so a difference in how the
            // picture is scaled shows up. Strips 4 px wide along two edges are half transparent,
            // which puts blending into the comparison as well.
            full.SetPixel(x, y, Color{(x * 7 % 256) / 255.0f, (y * 13 % 256) / 255.0f, ((x + y) % 256) / 255.0f,
                                      x < 4 || y < 4 ? 0.5f : 1.0f});
        }
    }
    const Rect at{100.4f, 50.3f, 88.7f, 123.4f};      // not on whole pixels: 89 x 123 drawn
    // The drawn size is the rounded size, 88.7 to 89 and 123.4 to 123. Rounding the two horizontal
    // edges instead, 50.3 to 50 and 173.7 to 174, would give 124 rows and a reduced picture that
    // no longer fits.
    const Texture reduced = full.Reduced(89, 123);
    Renderer& renderer = Graphics::Instance().GetRenderer();
    // Draws one picture with the same rectangle and background each time and returns the path of
    // the saved file. It uses EXPECT because a fatal assertion returns without a value, which a
    // lambda returning a string cannot do.
    const auto draw = [&](const Texture& texture, const std::string& name) {
        DrawList list;
        list.AddSprite(&texture, at, Rect{0, 0, 1, 1}, Color::White());
        renderer.Render(list, Color{0.1f, 0.3f, 0.2f, 1.0f});
        const std::string path = (dir / name).string();
        EXPECT_TRUE(renderer.SaveLastFrame(path));
        return path;
    };
    const Png a(draw(full, "full.png"));
    const Png b(draw(reduced, "reduced.png"));
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.At(x, y);
            const Rgba q = b.At(x, y);
            // Compared exactly and in all four channels: this is the promise that a reduced
            // picture can stand in for the full one, so no tolerance applies.
            differing += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    }
    EXPECT_EQ(differing, 0);
    // (150, 110) lies inside the rectangle, and 25, 76, 51 is the background. Without this check,
    // two empty frames would count as equal.
    EXPECT_FALSE(Near(a.At(150, 110), 25, 76, 51)) << "the picture was drawn";
}

// The software renderer copies untinted pictures itself; what it draws must be what SDL's own
// blits draw, for every alpha, whole and faded.
TEST_F(OffscreenRender, OwnCopiesBlendAsSdlDoes) {
    // The width of 256 gives one column to each alpha from 0 to 255.
    constexpr int W = 256;
    constexpr int H = 16;
    Texture picture(W, H);                           // every alpha in every column, varied colours
    Texture ground(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Alpha is x / 255, so column x has alpha x and each row runs through all values, from
            // clear at the left to opaque at the right. The ground below is opaque everywhere.
            picture.SetPixel(x, y, Color{((x * 37 + y * 11) % 256) / 255.0f, ((x * 91 + y * 7) % 256) / 255.0f,
                                         ((x * 53 + y * 29) % 256) / 255.0f, x / 255.0f});
            ground.SetPixel(x, y, Color{((x * 13 + y * 3) % 256) / 255.0f, ((x * 5 + y * 17) % 256) / 255.0f,
                                        ((x * 71 + y) % 256) / 255.0f, 1.0f});
        }
    }
    // The second value is exactly 31 of 255, so the same fade can be handed to SDL as a byte
    // without rounding.
    for (const float fade : {1.0f, 31.0f / 255.0f}) {
        SCOPED_TRACE(fade);
        DrawList list;
        // Both rectangles have whole coordinates and the size of the texture, so no scaling takes
        // part and the result is blending alone.
        list.AddSprite(&ground, Rect{10, 20, W, H}, Rect{0, 0, 1, 1}, Color::White());
        list.AddSprite(&picture, Rect{10, 20, W, H}, Rect{0, 0, 1, 1}, Color{1, 1, 1, fade});
        Renderer& renderer = Graphics::Instance().GetRenderer();
        renderer.Render(list, Color::Black());
        const std::string path = (dir / "own.png").string();
        ASSERT_TRUE(renderer.SaveLastFrame(path));
        const Png drawn(path);
        ASSERT_TRUE(drawn.Loaded());

        // The same two pictures through SDL's blitter.
        const auto surfaceOf = [](const Texture& t) {
            // This surface only refers to the texture's pixels and does not own them; SDL asks for
            // a non-const pointer although the conversion just reads. The converted copy has its
            // own memory, so the wrapper can be freed and the blit below changes the copy, not the
            // texture. The caller frees the result.
            SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.Pixels().data()), t.Width(), t.Height(), 32,
                                                                   t.Width() * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rgba);
            return argb;
        };
        SDL_Surface* target = surfaceOf(ground);
        SDL_Surface* source = surfaceOf(picture);
        ASSERT_TRUE(target != nullptr && source != nullptr);
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
        // The fade becomes SDL's alpha factor for the whole surface: 255 for 1.0 and 31 for the
        // faded pass.
        SDL_SetSurfaceAlphaMod(source, static_cast<Uint8>(std::lround(fade * 255.0f)));
        ASSERT_EQ(SDL_BlitSurface(source, nullptr, target, nullptr), 0);
        int differing = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // The pitch is in bytes and the pixels are read as 32-bit values, hence the
                // division by 4. In ARGB8888 red sits at bit 16, green at bit 8 and blue at bit 0.
                const Uint32 p = static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
                // Surface rows count from the top and At counts from the bottom: row 0 is read at
                // y = 20 + 15 = 35 and row 15 at y = 20.
                const Rgba q = drawn.At(10 + x, 20 + (H - 1 - y));
                differing += static_cast<int>((p >> 16) & 0xFF) != q.r || static_cast<int>((p >> 8) & 0xFF) != q.g ||
                             static_cast<int>(p & 0xFF) != q.b;
            }
        }
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
        EXPECT_EQ(differing, 0);
    }
}

// A picture scaled to nothing (a closed panel's icons) covers no pixel: the renderer keeps no
// copy of it, tinted or not, while one drawn at a size does.
TEST_F(OffscreenRender, APictureDrawnAtNoSizeLeavesNoCopyBehind) {
    Texture icon(256, 256);
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            icon.SetPixel(x, y, Color{x / 255.0f, y / 255.0f, 0.5f, 1.0f});
        }
    }
    auto& renderer = static_cast<SdlRenderer&>(Graphics::Instance().GetRenderer());
    // Red below 1 makes this a real tint; the trace message tells the tinted cases apart by that
    // channel.
    const Color tint{0.5f, 1.0f, 1.0f, 1.0f};
    const struct {
        Rect at;
        Color color;
        bool held;
    } cases[] = {
        {Rect{640, 400, 0, 0}, Color::White(), false},
        {Rect{640, 400, 0, 0}, tint, false},
        {Rect{640, 400, 60, 0}, tint, false},
        {Rect{640, 400, 0, 60}, Color::White(), false},
        {Rect{640, 400, 60, 60}, tint, true},
        {Rect{640, 400, 60, 60}, Color::White(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.width << "x" << c.at.height << " tinted " << (c.color.r < 1.0f));
        // Drawn several times because a scaled copy may be used only from a later frame on; a
        // single frame would say little about what is kept.
        for (int frame = 0; frame < 3; ++frame) {
            DrawList list;
            list.AddSprite(&icon, c.at, Rect{0, 0, 1, 1}, c.color);
            renderer.Render(list, Color::Black());
        }
        // The renderer is not reset between cases, so bytes held by one are still counted in the
        // next. A new case that expects nothing must stand before the first that expects a copy.
        EXPECT_EQ(renderer.HeldPictureBytes() > 0, c.held);   // cases holding nothing come first
    }

    // Nor is a picture decoded on first use decoded for it.
    int decodes = 0;
    // The size is given up front, so the sprite can be laid out before any pixel exists. The
    // callback captures `decodes` and `icon` by reference and returns a clone, since `icon` itself
    // is needed for the comparison at the end.
    const Texture deferred = Texture::Deferred(icon.Width(), icon.Height(), [&] {
        ++decodes;
        return std::optional<Texture>(icon.Clone());
    });
    DrawList nothing;
    nothing.AddSprite(&deferred, Rect{640, 400, 0, 0}, Rect{0, 0, 1, 1}, Color::White());
    renderer.Render(nothing, Color::Black());
    EXPECT_EQ(decodes, 0);
    DrawList drawn;
    drawn.AddSprite(&deferred, Rect{640, 400, 60, 60}, Rect{0, 0, 1, 1}, Color::White());
    renderer.Render(drawn, Color::Black());
    // Counted before Pixels is called below, so the one decoding can only come from the drawing.
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(deferred.Pixels(), icon.Pixels());
}

TEST_F(OffscreenRender, SpritesAtAnyAngleKeepTheirPixels) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
    cameraObject.AddComponent<Camera>();
    Texture halves(200, 100);                        // red left half, blue right half, clear corner
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The clear square is 10 x 10 texels in the corner where both coordinates start, which
            // is the top-left corner of the drawn sprite. At 0.8 px per texel it covers 8 x 8 px.
            halves.SetPixel(x, y, x < 10 && y < 10 ? Color::Clear() : x < 100 ? Color::Red() : Color::Blue());
        }
    }
    auto& renderer = GameObject::Create("sprite").AddComponent<SpriteRenderer>();
    renderer.sprite = Sprite::Create(&halves, 100.0f);   // 2 x 1 units: 160 x 80 px around (640, 400)
    renderer.GetTransform().SetRotation(Quaternion::Euler(0, 0, 30));
    Graphics::Instance().RenderFrame();
    const std::string path = (dir / "angled.png").string();
    ASSERT_TRUE(Graphics::Instance().SaveScreenshot(path));
    const Png png(path);
    ASSERT_TRUE(png.Loaded());
    // Along the turned long axis: 40 px from the centre on either side.
    const auto at = [&](float along, float across) {
        const float c = std::cos(30.0f * 3.14159265f / 180.0f);
        const float s = std::sin(30.0f * 3.14159265f / 180.0f);
        return png.At(static_cast<int>(640 + along * c - across * s), static_cast<int>(400 + along * s + across * c));
    };
    EXPECT_TRUE(Near(at(-40, 0), 255, 0, 0));
    EXPECT_TRUE(Near(at(40, 0), 0, 0, 255));
    EXPECT_TRUE(Near(at(-40, 30), 255, 0, 0)) << "the top-left area, turned";
    // Unturned, the clear corner runs from -80 to -72 along and from 32 to 40 across, so (-76, 36)
    // is its middle.
    EXPECT_TRUE(Near(at(-76, 36), 0, 0, 0)) << "the clear corner shows what is behind";
    // The sprite reaches 40 px across and 80 px along from its centre, so 50 and the 90 below lie
    // just outside it.
    EXPECT_TRUE(Near(at(0, 50), 0, 0, 0)) << "nothing beyond the turned edge";
    EXPECT_TRUE(Near(at(90, 0), 0, 0, 0)) << "nothing beyond the turned end";
}

TEST_F(OffscreenRender, ClipRectanglesNestAndLimitDrawing) {
    DrawList list;
    list.PushClip(Rect{0, 0, 640, 800});
    // Common to both clips are x from 0 to 640 and y from 400 to 800. The second rectangle alone
    // would let drawing through up to x = 1280.
    list.PushClip(Rect{0, 400, 1280, 400});             // the intersection: the top-left quarter
    list.AddRect(Rect{0, 0, 1280, 800}, Color::Blue());
    list.PopClip();
    list.PopClip();
    list.PopClip();                                     // an extra pop is ignored
    // Lies outside both clips, so it appears only if the pops have removed them completely.
    list.AddRect(Rect{1200, 0, 80, 80}, Color::Red());
    Renderer& renderer = Graphics::Instance().GetRenderer();
    renderer.Render(list, Color::Black());
    const std::string path = (dir / "clip.png").string();
    ASSERT_TRUE(renderer.SaveLastFrame(path));

    const Png png(path);
    ASSERT_TRUE(png.Loaded());
    EXPECT_TRUE(Near(png.At(100, 700), 0, 0, 255));
    // (100, 100) is inside the first clip and outside the second; (1000, 700) is the reverse.
    // Together they show that both clips apply.
    EXPECT_TRUE(Near(png.At(100, 100), 0, 0, 0));
    EXPECT_TRUE(Near(png.At(1000, 700), 0, 0, 0));
    EXPECT_TRUE(Near(png.At(1240, 40), 255, 0, 0)) << "drawing goes on after the clips are popped";
}

TEST_F(OffscreenRender, NoFrameMeansNoScreenshot) {
    // Nothing has been rendered yet, so saving must report failure and must not leave an empty
    // file behind.
    EXPECT_FALSE(Graphics::Instance().SaveScreenshot((dir / "none.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

TEST_F(OffscreenRender, MeasuresTextWithTheFontItDraws) {
    Renderer& renderer = Graphics::Instance().GetRenderer();
    // Both strings have three letters, so a fixed advance would give them the same width.
    const float narrow = renderer.MeasureText("", 20.0f, FontStyle::Normal, "iii");
    const float wide = renderer.MeasureText("", 20.0f, FontStyle::Normal, "WWW");
    EXPECT_GT(wide, narrow) << "a real font, not a fixed advance";
    EXPECT_GT(renderer.MeasureText("", 20.0f, FontStyle::Bold, "WWW"), wide);
    const FontMetrics metrics = renderer.GetFontMetrics("", 20.0f, FontStyle::Normal);
    EXPECT_GT(metrics.ascent, 10.0f);
    // The line must hold ascent and descent together; 1 px is allowed for rounding of the separate
    // values.
    EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent - 1.0f);
    // Empty text has exactly no width, with no side bearing or minimum added.
    EXPECT_EQ(renderer.MeasureText("", 20.0f, FontStyle::Normal, ""), 0.0f);
}

}  // namespace
