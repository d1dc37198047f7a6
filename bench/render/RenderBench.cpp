// One frame of the table at 1280 x 800, rendered off-screen by the software renderer: a table
// background, 52 cards (two sprites each), and a canvas of twenty widgets with rich text.

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A checkerboard of 8-pixel cells, where an odd sum of the cell indices takes colour a. Pixel (9,
// 3) gives 1 + 0 and gets a; pixel (9, 10) gives 1 + 1 and gets b.
Texture Filled(int width, int height, Color a, Color b) {
    Texture texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture.SetPixel(x, y, ((x / 8 + y / 8) % 2) != 0 ? a : b);
        }
    }
    return texture;
}

// Creates a child of the canvas with its anchors and pivot all at (0, 0), so rect's position and
// size go in unchanged. The RectTransform is added and placed before T, so it is already there
// when T joins the object.
template <class T>
T& Widget(GameObject& canvas, const std::string& name, Rect rect) {
    auto& object = GameObject::Create(name, &canvas.GetTransform());
    auto& transform = object.AddComponent<RectTransform>();
    transform.SetAnchorMin(Vector2{0, 0});
    transform.SetAnchorMax(Vector2{0, 0});
    transform.SetPivot(Vector2{0, 0});
    transform.SetAnchoredPosition(Vector2{rect.x, rect.y});
    transform.SetSizeDelta(Vector2{rect.width, rect.height});
    return object.AddComponent<T>();
}

// Sets up the whole scene in its constructor and resets it in its destructor. Both work on the
// engine's static state, so only one Table may exist at a time. The textures are members because
// the sprites are created from their addresses, and so must stay put while the scene lives.
struct Table {
    Texture background = Filled(1600, 1000, Color{0.1f, 0.45f, 0.2f, 1}, Color{0.12f, 0.5f, 0.22f, 1});
    Texture back = Filled(140, 190, Color{0.6f, 0.1f, 0.1f, 1}, Color{0.7f, 0.15f, 0.15f, 1});
    Texture face = Filled(140, 190, Color::White(), Color{0.95f, 0.95f, 0.9f, 1});
    Texture icon = Filled(64, 64, Color{0.9f, 0.8f, 0.2f, 1}, Color{0.8f, 0.7f, 0.1f, 1});

    Table() {
        // Clears whatever an earlier case left in the static state before the renderer and the
        // scene are set up.
        testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        UiSystem::ResetForTests();
        Graphics::Instance().SetRenderer(SdlRenderer::CreateOffscreen(1280, 800));
        Graphics::Instance().Install();
        UiSystem::Install();

        auto& cameraObject = GameObject::Create("Main Camera");
        // The camera stands far out at z -1000, so a smaller z is nearer to it: the background at
        // 10 lies behind the cards at -1 to -8.
        cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
        cameraObject.AddComponent<Camera>();

        auto& table = GameObject::Create("table").AddComponent<SpriteRenderer>();
        table.sprite = Sprite::Create(&background, 100.0f);         // 16 x 10 units: the screen
        table.GetTransform().SetPosition(Vector3{0, 0, 10});

        // Seven tableau columns fanned downwards, the rest in the stock; a quarter face up.
        for (int id = 0; id < 52; ++id) {
            auto& card = GameObject::Create("card" + std::to_string(id));
            // Card 10 falls in column 3, row 1, and so at x 0, y 2.15, z -2. Each row lies lower
            // and nearer than the one before; row 7 holds just cards 49 to 51.
            const int column = id % 7;
            const int row = id / 7;
            card.GetTransform().SetPosition(Vector3{-4.2f + 1.4f * column, 2.5f - 0.35f * row, -(row + 1.0f)});
            // Cards 0, 4, up to 48 are turned over, 13 of the 52.
            if (id % 4 == 0) {
                card.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
            }
            auto& backSide = GameObject::Create("back", &card.GetTransform()).AddComponent<SpriteRenderer>();
            // At 200 pixels per unit a card measures 0.7 by 0.95 units, so columns 1.4 apart do
            // not overlap, while rows 0.35 apart do.
            backSide.sprite = Sprite::Create(&back, 200.0f);
            auto& faceSide = GameObject::Create("front", &card.GetTransform()).AddComponent<SpriteRenderer>();
            faceSide.sprite = Sprite::Create(&face, 200.0f);
            // The front is turned half a turn against the back, so the two face opposite ways and
            // turning the parent card swaps them.
            faceSide.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
        }

        // The HUD: ten icons and ten labels with rich text.
        auto& canvas = GameObject::Create("HUD");
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            // Icon and label share a step of 125: the last pair starts at 1145 and its label, 120
            // wide, ends at 1265, within the 1280 of the screen.
            auto& image = Widget<Image>(canvas, "icon" + std::to_string(i), Rect{20.0f + 125.0f * i, 20, 64, 64});
            image.sprite = Sprite::Create(&icon);
            auto& label = Widget<Text>(canvas, "label" + std::to_string(i), Rect{20.0f + 125.0f * i, 90, 120, 60});
            // The number runs from 1200 to 1515, so the ten labels hold ten different strings.
            label.text = "<b>Score</b>\n<color=#FFD700FF>" + std::to_string(1200 + i * 35) + "</color> <size=80%>pts</size>";
            label.fontSize = 20.0f;
        }
        testing::FramePump(1.0 / 60.0).Run(2);                      // layouts and caches settle
    }

    // This body runs before the texture members are destroyed, so the objects whose sprites use
    // them are reset first.
    ~Table() {
        UiSystem::ResetForTests();
        testing::ResetEngine();
        Graphics::ResetForTests();
    }
};

// Pumps whole frames, whereas the case below only builds the draw list. The scene is built before
// the loop and is not timed.
void BM_Graphics_TableFrameOffscreen(benchmark::State& state) {
    Table table;
    testing::FramePump pump(1.0 / 60.0);
    for (auto _ : state) {
        pump.Run(1);
        benchmark::DoNotOptimize(Graphics::Instance().LastFrame().Size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Graphics_TableFrameOffscreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Graphics_BuildTableFrame(benchmark::State& state) {
    Table table;
    DrawList frame;
    for (auto _ : state) {
        Graphics::Instance().BuildFrame(frame);
        benchmark::DoNotOptimize(frame.Size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Graphics_BuildTableFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
