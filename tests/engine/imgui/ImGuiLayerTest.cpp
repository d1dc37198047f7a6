/*
 * Connects immediate-mode windows to the engine's input and drawing and checks both directions:
 * window triangles end up in the engine's frame, and pointer events reach a button or are kept
 * from the world behind. The fixture registers one window through OnGui, and its Frame handles
 * pointer input before it renders. ImGui counts y from the top and the engine from the bottom, so
 * the tests convert their points. The engine services are global, so they are reset before and
 * after use.
 */
#include "engine/imgui/ImGuiLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerHandlers.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <variant>

namespace {

using namespace engine;

class Taps : public Component, public IPointerClickHandler {
public:
    explicit Taps(int* count) : count(count) {}
    void OnPointerClick(PointerEventData&) override { ++*count; }

private:
    // Borrowed from the test and written on a click, so no click may be processed once that
    // variable is gone.
    int* count;
};

// An ImGui window at (100, 100) from the top-left, 300 x 200 pixels, holding one button.
class ImGuiBridge : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        PointerInput::ResetForTests();
        ImGuiLayer::ResetForTests();
        ImGuiLayer::Instance().Install();
        // The callback holds this, so it must not run after the fixture is destroyed; TearDown
        // resets the layer first.
        ImGuiLayer::Instance().OnGui().Add([this] {
            ImGui::SetNextWindowPos(ImVec2(100, 100));
            ImGui::SetNextWindowSize(ImVec2(300, 200));
            ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
            // Window corner (100, 100) plus cursor (20, 20) puts the button at x 120 to 220 and y
            // 120 to 160 from the top.
            ImGui::SetCursorPos(ImVec2(20, 20));
            // Button returns true in the frame in which a click completes, so this counts clicks
            // and not the frames a press is held.
            if (ImGui::Button("press", ImVec2(100, 40))) {
                ++buttonClicks;
            }
            // End must follow Begin even when Begin returned false.
            ImGui::End();
        });
    }
    void TearDown() override {
        ImGuiLayer::ResetForTests();
        PointerInput::ResetForTests();
        Graphics::ResetForTests();
        engine::testing::ResetEngine();
    }

    void Frame() {
        PointerInput::Instance().Process();
        Graphics::Instance().RenderFrame();
    }

    // A screen point (origin bottom-left) from ImGui's top-left pixels.
    static Vector2 FromTop(float x, float y) { return Vector2{x, static_cast<float>(Screen::Height()) - y}; }

    int buttonClicks = 0;
};

TEST_F(ImGuiBridge, DrawsItsWindowsAsClippedTrianglesOverTheFrame) {
    Graphics::Instance().AddScreenLayer(0, [](DrawList& out) { out.AddRect(Rect{0, 0, 10, 10}, Color::Red()); });
    Frame();
    const auto& commands = Graphics::Instance().LastFrame().Commands();
    // front() below needs a list that is not empty, hence the assert.
    ASSERT_FALSE(commands.empty());
    EXPECT_TRUE(std::holds_alternative<DrawQuad>(commands.front())) << "canvas layers come first";
    int pushes = 0;
    int pops = 0;
    std::size_t vertices = 0;
    bool textured = false;
    for (const DrawCommand& command : commands) {
        pushes += std::holds_alternative<ClipPush>(command) ? 1 : 0;
        pops += std::holds_alternative<ClipPop>(command) ? 1 : 0;
        if (const auto* tris = std::get_if<DrawTriangles>(&command)) {
            vertices += tris->vertices.size();
            textured = textured || tris->texture != nullptr;
            for (std::uint32_t index : tris->indices) {
                // Indices count from the start of their own command's vertices; one that counted
                // across commands could show up here as out of range.
                ASSERT_LT(index, tris->vertices.size());
            }
            for (const DrawVertex& v : tris->vertices) {
                // Inside the window (give or take its antialiased border), flipped to the
                // engine's bottom-left origin.
                EXPECT_GE(v.position.x, 98.0f);
                EXPECT_LE(v.position.x, 402.0f);
                EXPECT_GE(v.position.y, static_cast<float>(Screen::Height()) - 302.0f);
                EXPECT_LE(v.position.y, static_cast<float>(Screen::Height()) - 98.0f);
            }
        }
    }
    EXPECT_GT(vertices, 8u);
    EXPECT_TRUE(textured) << "the label samples the font atlas";
    EXPECT_EQ(pushes, pops);
}

TEST_F(ImGuiBridge, APressAndReleaseInOneFrameStillClickOnce) {
    // ImGui tests the pointer against windows it knows from an earlier frame, so the window has to
    // be drawn once before the press.
    Frame();
    PointerInput::Instance().InjectDown(FromTop(170, 140));
    PointerInput::Instance().InjectUp(FromTop(170, 140));
    // A button needs to see the press and the release in separate frames, so several must pass;
    // the spare ones would expose a second click.
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ImGuiBridge, ItsWindowsTakeThePointerFromTheWorld) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
    cameraObject.AddComponent<Camera>();
    int taps = 0;
    auto& table = GameObject::Create("table");
    table.AddComponent<BoxCollider2D>().size = Vector2{100, 100};
    table.AddComponent<Taps>(&taps);
    Frame();

    PointerInput::Instance().InjectDown(FromTop(350, 250));   // inside the window, beside the button
    PointerInput::Instance().InjectUp(FromTop(350, 250));
    Frame();
    EXPECT_EQ(taps, 0);

    // This tap must hit the table, or the zero above would prove nothing.
    PointerInput::Instance().InjectDown(FromTop(700, 500));   // outside it
    PointerInput::Instance().InjectUp(FromTop(700, 500));
    Frame();
    EXPECT_EQ(taps, 1);
}

// The atlas is a megabyte of coverage baked from font files: a run that never shows an
// immediate-mode window (most of them) never bakes it, whatever the pointer does meanwhile.
TEST(ImGuiAtlas, IsBakedOnlyForTheFirstFrameWithImmediateModeCode) {
    // No fixture here: its SetUp adds a GUI callback, with which the first frame would already
    // bake the atlas.
    engine::testing::ResetEngine();
    Screen::ResetForTests();
    Graphics::ResetForTests();
    PointerInput::ResetForTests();
    ImGuiLayer::ResetForTests();
    ImGuiLayer& layer = ImGuiLayer::Instance();
    layer.Install();
    const auto frame = [] {
        PointerInput::Instance().Process();
        Graphics::Instance().RenderFrame();
    };
    for (int i = 0; i < 3; ++i) {
        PointerInput::Instance().InjectDown(Vector2{170, 500});
        PointerInput::Instance().InjectUp(Vector2{170, 500});
        frame();
    }
    EXPECT_FALSE(layer.FontsBaked());

    int clicks = 0;
    layer.OnGui().Add([&clicks] {
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoSavedSettings);
        ImGui::SetCursorPos(ImVec2(20, 20));
        if (ImGui::Button("press", ImVec2(100, 40))) {
            ++clicks;
        }
        ImGui::End();
    });
    frame();
    EXPECT_TRUE(layer.FontsBaked());
    bool textured = false;
    for (const DrawCommand& command : Graphics::Instance().LastFrame().Commands()) {
        if (const auto* tris = std::get_if<DrawTriangles>(&command)) {
            textured = textured || tris->texture != nullptr;
        }
    }
    EXPECT_TRUE(textured) << "the label samples the freshly baked atlas";
    EXPECT_EQ(clicks, 0) << "presses from before any window reach none";
    // The centre of the button is 140 pixels below the top, turned here into the engine's
    // bottom-left origin.
    const float height = static_cast<float>(Screen::Height());
    PointerInput::Instance().InjectDown(Vector2{170, height - 140});
    PointerInput::Instance().InjectUp(Vector2{170, height - 140});
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_EQ(clicks, 1);
    // The callback refers to the local clicks, and a plain TEST has no TearDown, so the resets
    // come at the end of the body.
    ImGuiLayer::ResetForTests();
    PointerInput::ResetForTests();
    Graphics::ResetForTests();
    engine::testing::ResetEngine();
}

}  // namespace
