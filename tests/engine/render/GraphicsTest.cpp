/*
 * Checks how Graphics turns sprites, cameras and screen layers into a list of draw commands, and
 * when the frame loop draws such a list again. A fixture resets the engine, the screen and
 * Graphics and adds one camera; the tests then place sprites and read the quads back from
 * BuildFrame. The redraw tests install Graphics into the loop, pump frames and count how many
 * reach a HeadlessRenderer. The last test compares a kept projection with a fresh one after each
 * kind of change. Expected pixels put the world origin at (640, 400).
 */
#include "engine/render/Graphics.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/testing/FramePump.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace engine;

// A headless frame of world sprites under a camera at z = -1000 looking along +Z, 80 px per unit.
class GraphicsFrame : public ::testing::Test {
protected:
    // The resets come before the camera is made, so that it belongs to the new scene. The world
    // projection test calls this again for each of its cases, so it has to leave a complete fresh
    // scene and a valid `camera` every time, not just once per test.
    void SetUp() override {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        auto& cameraObject = GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
        camera = &cameraObject.AddComponent<Camera>();
    }
    void TearDown() override {
        engine::testing::ResetEngine();
        Graphics::ResetForTests();
    }

    // The position is local: it is relative to `parent` when one is given and a world position
    // otherwise. The renderer comes back by reference so that a test can set colour, order or
    // state in the same statement.
    SpriteRenderer& AddSprite(const char* name, Vector3 position, Transform* parent = nullptr) {
        auto& object = GameObject::Create(name, parent);
        object.GetTransform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Sprite::Create(&texture, 100.0f);   // 100 x 100 px at 100 px/unit: 1 unit
        return renderer;
    }

    // Builds a new frame on each call, so it shows the scene as it is now. Commands of other kinds
    // are passed over, and the quads are copied out because the draw list ends with this method;
    // their order is the drawing order.
    std::vector<DrawQuad> Quads() {
        DrawList frame;
        Graphics::Instance().BuildFrame(frame);
        std::vector<DrawQuad> quads;
        for (const DrawCommand& command : frame.Commands()) {
            if (const auto* quad = std::get_if<DrawQuad>(&command)) {
                quads.push_back(*quad);
            }
        }
        return quads;
    }

    // Sprites refer to this texture by address, so it is a member of the fixture: members are
    // destroyed after TearDown, by which time the scene has been reset.
    Texture texture{100, 100};
    Camera* camera = nullptr;
};

TEST_F(GraphicsFrame, SpriteQuadCoversItsWorldRectangle) {
    AddSprite("card", Vector3{0, 0, 0});
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    // Corners run bottom-left, top-left, top-right, bottom-right. One unit is 80 px, so the quad
    // reaches 40 px either way from (640, 400): x from 600 to 680 and y from 360 to 440.
    const Vector2 expected[4] = {{600, 360}, {600, 440}, {680, 440}, {680, 360}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quads[0].corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(quads[0].corners[i].y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(quads[0].texture, &texture);
}

TEST_F(GraphicsFrame, SmallerZIsDrawnOverLargerZ) {
    // Created as neither the expected order nor its reverse, so creation order cannot pass the
    // test by chance. From z = -1000 the sprite at -1 is 999 away and comes first; the one at -3
    // is 997 away and comes last, over the others.
    AddSprite("middle", Vector3{0, 0, -2}).color = Color::Green();
    AddSprite("bottom", Vector3{0, 0, -1}).color = Color::Red();
    AddSprite("top", Vector3{0, 0, -3}).color = Color::Blue();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, Color::Red());
    EXPECT_EQ(quads[1].color, Color::Green());
    EXPECT_EQ(quads[2].color, Color::Blue());
}

TEST_F(GraphicsFrame, EqualDepthFallsBackToSortingOrder) {
    // The sprite that must end on top is created first, so creation order alone would leave it at
    // index 0.
    auto& high = AddSprite("high", Vector3{0, 0, 0});
    high.sortingOrder = 5;
    high.color = Color::Red();
    AddSprite("low", Vector3{0, 0, 0}).color = Color::Blue();
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].color, Color::Red());
}

TEST_F(GraphicsFrame, CardShowsItsBackUntilTurnedAboutY) {
    auto& card = GameObject::Create("card");
    Texture front(10, 10);
    auto& back = AddSprite("back", Vector3{0, 0, 0}, &card.GetTransform());
    auto& face = AddSprite("front", Vector3{0, 0, 0}, &card.GetTransform());
    // 10 px at 10 px per unit is again 1 unit, so both sides of the card have the same size and
    // only the texture tells them apart.
    face.sprite = Sprite::Create(&front, 10.0f);
    // The face starts turned away from the camera. When the card turns by 180 degrees the two
    // rotations add up to 360, so the face looks at the camera unmirrored while the back is turned
    // away.
    face.GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0));

    auto quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, back.sprite.texture);

    card.GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, &front);
    // Corner 0 is bottom-left and corner 3 bottom-right. A quad seen from behind would have them
    // swapped in x.
    EXPECT_LT(quads[0].corners[0].x, quads[0].corners[3].x) << "the face must not be mirrored";

    card.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));   // edge-on: neither side
    EXPECT_TRUE(Quads().empty());
}

TEST_F(GraphicsFrame, OnlyLayersInTheCullingMaskAreDrawn) {
    AddSprite("visible", Vector3{0, 0, 0});
    AddSprite("hidden", Vector3{0, 0, 0}).GetGameObject().SetLayer(3);
    // Clears bit 3 alone, so an object on layer 3 is dropped and the others stay.
    camera->cullingMask = ~(1 << 3);
    EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(GraphicsFrame, SkipsWhatTheCameraCannotSee) {
    // 20 units are 1600 px, which puts the sprite's centre at x = 2240, far past the right edge.
    // The other three fail for one reason each: z = -1500 lies behind the camera at -1000, the
    // component is off, or its object is.
    AddSprite("off screen", Vector3{20, 0, 0});
    AddSprite("behind the camera", Vector3{0, 0, -1500});
    AddSprite("disabled", Vector3{0, 0, 0}).SetEnabled(false);
    AddSprite("inactive", Vector3{0, 0, 0}).GetGameObject().SetActive(false);
    EXPECT_TRUE(Quads().empty());
}

TEST_F(GraphicsFrame, ScreenLayersFollowTheWorldInTheirOrder) {
    AddSprite("card", Vector3{0, 0, 0});
    std::vector<int> order;
    // Layers are added as 10, 0, -5 to show that their order number decides and not the order of
    // the calls.
    Graphics::Instance().AddScreenLayer(10, [&](DrawList& out) {
        order.push_back(10);
        out.AddRect(Rect{0, 0, 1, 1}, Color::White());
    });
    const int removed = Graphics::Instance().AddScreenLayer(0, [&](DrawList&) { order.push_back(0); });
    // An exception in one layer must not end the frame: layer 10 still has to run after this one.
    Graphics::Instance().AddScreenLayer(-5, [&](DrawList&) {
        order.push_back(-5);
        throw std::runtime_error("a broken layer");
    });
    Graphics::Instance().RemoveScreenLayer(removed);

    Graphics::Instance().RenderFrame();
    EXPECT_EQ(order, (std::vector<int>{-5, 10}));
    const DrawList& frame = Graphics::Instance().LastFrame();
    // Two commands: the card's quad and the rectangle of layer 10. The removed layer never ran,
    // and the throwing one added nothing.
    ASSERT_EQ(frame.Size(), 2u);
    EXPECT_EQ(std::get<DrawQuad>(frame.Commands()[0]).texture, &texture);   // the world first
}

// What may change between two frames, and whether the second one is drawn again.
struct RedrawCase {
    const char* name;
    // Gets the sprite, its texture and the string that the screen layer reads, so one signature
    // serves changes to the world, to pixels and to text.
    std::function<void(SpriteRenderer&, Texture&, std::string&)> change;
    bool drawn;
};

class GraphicsRedraw : public GraphicsFrame, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(GraphicsRedraw, AFrameIsDrawnExactlyWhenItCanLookDifferent) {
    const RedrawCase& c = GetParam();
    Graphics::Instance().Install();
    SpriteRenderer& sprite = AddSprite("card", Vector3{0, 0, 0});
    std::string label = "Score 0";
    // The label is captured by reference, so a case that assigns a new string changes what this
    // layer emits in the next frame without registering it again.
    Graphics::Instance().AddScreenLayer(0, [&label](DrawList& out) {
        TextRun run;
        run.text = label;
        out.AddText(run);
    });
    engine::testing::FramePump pump;
    pump.Run(3);
    auto& headless = dynamic_cast<HeadlessRenderer&>(Graphics::Instance().GetRenderer());
    const int before = headless.FrameCount();
    EXPECT_EQ(before, 1);                                     // the same frame three times: drawn once
    EXPECT_DOUBLE_EQ(FrameLoop::SecondsUntilNextFrame(), FrameLoop::MaximumIdleWait);

    // The change falls between two pumped frames, so the count after one more frame tells whether
    // that change alone caused a drawing.
    c.change(sprite, texture, label);
    pump.Run(1);
    EXPECT_EQ(headless.FrameCount(), before + (c.drawn ? 1 : 0));
    EXPECT_EQ(Graphics::Instance().LastFrameDrawn(), c.drawn);
    // A drawn frame may start a movement: the next one follows without sleeping.
    EXPECT_DOUBLE_EQ(FrameLoop::SecondsUntilNextFrame(), c.drawn ? 0.0 : FrameLoop::MaximumIdleWait);
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, so a new case name must have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, GraphicsRedraw,
    ::testing::Values(
        RedrawCase{"Nothing", [](SpriteRenderer&, Texture&, std::string&) {}, false},
        RedrawCase{"SameValuesSetAgain",
                   [](SpriteRenderer& s, Texture&, std::string& l) {
                       // Setting equal values is no change: the setter is called and the string
                       // assigned, yet the resulting frame has the same content and is not drawn.
                       s.GetTransform().SetLocalPosition(Vector3{0, 0, 0});
                       l = "Score 0";
                   },
                   false},
        RedrawCase{"MovedATinyBit",
                   [](SpriteRenderer& s, Texture&, std::string&) { s.GetTransform().SetLocalPosition(Vector3{1e-4f, 0, 0}); },
                   true},
        RedrawCase{"TintedBelowTheApproximateEquality",
                   [](SpriteRenderer& s, Texture&, std::string&) { s.color = Color{1.0f, 1.0f, 0.999f, 1.0f}; }, true},
        RedrawCase{"Hidden", [](SpriteRenderer& s, Texture&, std::string&) { s.GetGameObject().SetActive(false); }, true},
        RedrawCase{"NewPixels", [](SpriteRenderer&, Texture& t, std::string&) { t.Apply(); }, true},
        RedrawCase{"NewText", [](SpriteRenderer&, Texture&, std::string& l) { l = "Score 5"; }, true},
        RedrawCase{"Invalidated", [](SpriteRenderer&, Texture&, std::string&) { Graphics::Instance().Invalidate(); }, true},
        RedrawCase{"NewBackground",
                   [](SpriteRenderer&, Texture&, std::string&) {
                       // The background is no draw command, so this case shows that the clear
                       // colour takes part in the decision too.
                       for (Camera* c : Camera::AllCameras()) c->backgroundColor = Color::Red();
                   }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsFrame, NothingIsDrawnWhileTheOutputCannotBeSeen) {
    Graphics::Instance().Install();
    SpriteRenderer& sprite = AddSprite("card", Vector3{0, 0, 0});
    engine::testing::FramePump pump;
    pump.Run(1);
    auto& headless = dynamic_cast<HeadlessRenderer&>(Graphics::Instance().GetRenderer());
    ASSERT_EQ(headless.FrameCount(), 1);

    Graphics::Instance().SetVisible(false);
    sprite.GetTransform().SetLocalPosition(Vector3{1, 0, 0});
    // The sprite has moved, but five hidden frames draw nothing and the loop may still wait its
    // full idle time.
    pump.Run(5);
    EXPECT_EQ(headless.FrameCount(), 1);
    EXPECT_DOUBLE_EQ(FrameLoop::SecondsUntilNextFrame(), FrameLoop::MaximumIdleWait);

    Graphics::Instance().SetVisible(true);                    // shown again: drawn at once, as it is now
    pump.Run(1);
    EXPECT_EQ(headless.FrameCount(), 2);
    // The move of 1 unit made while hidden shows now: the left edge went from 600 to 600 + 80 =
    // 680.
    EXPECT_NEAR(std::get<DrawQuad>(headless.LastFrame().Commands()[0]).corners[0].x, 680.0f, 1e-3f);
}

// A renderer that draws a frame provisionally once, as the SDL renderer does while it makes a
// resampled copy.
class ProvisionalRenderer : public HeadlessRenderer {
public:
    // The base class runs first because it advances FrameCount. The flag is therefore true after
    // the first drawing and false again after the second.
    void Render(const DrawList& frame, const Color& clear) override {
        HeadlessRenderer::Render(frame, clear);
        provisional = FrameCount() == 1;
    }
    bool WantsAnotherPass() const override { return provisional; }
    bool provisional = false;
};

TEST_F(GraphicsFrame, ARendererAskingForAnotherPassGetsTheSameFrameAgain) {
    Graphics::Instance().SetRenderer(std::make_unique<ProvisionalRenderer>());
    Graphics::Instance().Install();
    AddSprite("card", Vector3{0, 0, 0});
    engine::testing::FramePump pump;
    // Frame 1 is drawn provisionally, frame 2 is drawn again though nothing changed, and frames 3
    // and 4 are skipped, which gives a count of 2.
    pump.Run(4);
    EXPECT_EQ(dynamic_cast<HeadlessRenderer&>(Graphics::Instance().GetRenderer()).FrameCount(), 2);
}

// The world's projection is kept between frames while nothing changed, and every kind of change
// still shows: the kept frame must equal a fresh projection (forced by a noted change).
TEST_F(GraphicsFrame, TheWorldIsProjectedAgainExactlyWhenSomethingInItChanged) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&, SpriteRenderer&, Texture&)> change;
    };
    // Half as wide as the fixture's texture, so the "sprite" case changes the quad's width as well
    // as its texture.
    Texture other{50, 100};
    // The camera cases capture `this` and read `camera` when they run, so they reach the camera
    // made by the latest SetUp and not the one that existed when this table was built.
    const Case cases[] = {
        {"moved", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.GetTransform().SetLocalPosition({0.5f, 0, 0}); }},
        {"scaled", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.GetTransform().SetLocalScale({2, 1, 1}); }},
        {"turned away", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.GetTransform().SetLocalEulerAngles({0, 180, 0}); }},
        {"parent moved", [](SpriteRenderer&, SpriteRenderer& b, Texture&) { b.GetTransform().Parent()->SetLocalPosition({0, 1, 0}); }},
        {"deactivated", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.GetGameObject().SetActive(false); }},
        {"disabled", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.SetEnabled(false); }},
        {"layer culled", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.GetGameObject().SetLayer(32); }},
        {"added", [](SpriteRenderer& a, SpriteRenderer&, Texture&) {
             auto& object = GameObject::Create("new");
             object.AddComponent<SpriteRenderer>().sprite = a.sprite;
         }},
        {"sprite", [](SpriteRenderer& a, SpriteRenderer&, Texture& t) { a.sprite = Sprite::Create(&t, 100.0f); }},
        {"colour", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.color = Color{1, 1, 1, 0.5f}; }},
        {"size", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.size = Vector2{3, 1}; }},
        {"flip x", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.flipX = true; }},
        {"flip y", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.flipY = true; }},
        {"sorting order", [](SpriteRenderer& a, SpriteRenderer&, Texture&) { a.sortingOrder = 10; }},
        {"camera moved", [this](SpriteRenderer&, SpriteRenderer&, Texture&) { camera->GetTransform().SetPosition({1, 0, -1000}); }},
        {"camera size", [this](SpriteRenderer&, SpriteRenderer&, Texture&) { camera->orthographicSize = 2.0f; }},
        {"culling mask", [this](SpriteRenderer&, SpriteRenderer&, Texture&) { camera->cullingMask = 0; }},
        {"far plane", [this](SpriteRenderer&, SpriteRenderer&, Texture&) { camera->farClipPlane = 500.0f; }},
        {"screen size", [](SpriteRenderer&, SpriteRenderer&, Texture&) { Screen::SetSize(1000, 700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new scene, so no change carries over to the next one.
        SetUp();
        SpriteRenderer& a = AddSprite("a", Vector3{0, 0, 0});
        auto& holder = GameObject::Create("holder");
        SpriteRenderer& b = AddSprite("b", Vector3{0, 0, 0}, &holder.GetTransform());
        // Both sprites lie at the same place and depth. The different colour makes a swap of the
        // two visible, which the "sorting order" case needs.
        b.color = Color::Red();
        DrawList before;
        Graphics::Instance().BuildFrame(before);
        const long long passes = Graphics::Instance().WorldPasses();
        Graphics::Instance().BuildFrame(before);
        EXPECT_EQ(Graphics::Instance().WorldPasses(), passes);        // nothing changed: kept
        c.change(a, b, other);
        // Built before the change is noted below; otherwise this frame would be a forced
        // projection too and the comparison would prove nothing.
        DrawList kept;
        Graphics::Instance().BuildFrame(kept);
        HierarchyChanges::Note();
        DrawList fresh;
        Graphics::Instance().BuildFrame(fresh);
        // Guards the case itself: if the change left the frame as it was, a stale projection would
        // pass the next check unnoticed.
        EXPECT_FALSE(fresh.SameAs(before)) << "the change does not show";
        EXPECT_TRUE(kept.SameAs(fresh)) << "the last projection was kept";
    }
}

}  // namespace
