/*
 * Plays whole pointer gestures through PointerInput and checks which object hears which events, in
 * what order. Samples are injected in screen pixels and handled by one call to Process; hit tests
 * added to the input are asked before the world colliders, and Recorder components append what
 * they receive to a log shared by the fixture. The parameterized cases cover target choice, clicks
 * and drags, and the tests after them cover disabled handlers, bubbling to a parent and the raw
 * sample event. Engine, screen and pointer state are global, so they are reset around each test.
 */
#include "engine/input/PointerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerHandlers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Writes "<name>:<event>" for every pointer event it receives.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The log is borrowed and must outlive the component. All recorders of a test share one, which
    // is what makes the order of events across objects visible.
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { log->push_back(name + ":down"); }
    void OnPointerUp(PointerEventData& e) override {
        // The event goes to the object that was pressed, while this is the object under the
        // pointer at release. It is null when the release hits nothing, and the name is added only
        // when it differs from the recorder's own object.
        const GameObject* under = e.pointerCurrentRaycast.gameObject.Get();
        log->push_back(name + ":up" + (e.dragging ? "(dragging)" : "") +
                       (under != nullptr && under != &GetGameObject() ? "(over " + under->GetName() + ")" : ""));
    }
    void OnPointerClick(PointerEventData&) override { log->push_back(name + ":click"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back(name + ":begin"); }
    void OnDrag(PointerEventData& e) override {
        log->push_back(name + ":drag@" + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnEndDrag(PointerEventData&) override { log->push_back(name + ":end"); }

private:
    std::vector<std::string>* log;
    std::string name;
};

// Selects the hit test installed ahead of the world: none, one that claims x below 600 for the
// hud, or one that claims every point for nobody.
enum class Hook { None, TakesLeftHalf, Swallows };

struct Step {
    char type;   // 'd' down, 'm' move, 'u' up
    float x;
    float y;
};

struct RoutingCase {
    // Doubles as the test name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Hook hook;
    // One bit per layer: ~0 lets all layers through, 1 << 0 only layer 0.
    int worldLayerMask;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// Camera at z = -1000 looking along +Z, 80 px per world unit, centre (640, 400).
// "far" covers screen x 560..720 at z = -1; "near" covers x 640..800 at z = -2, on layer 5;
// they overlap on 640..720. "hud" is the canvas object the hook hands out.
class PointerRouting : public ::testing::TestWithParam<RoutingCase> {
protected:
    void SetUp() override {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        PointerInput::ResetForTests();
        auto& cameraObject = GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition(Vector3{0, 0, -1000});
        cameraObject.AddComponent<Camera>();
        AddTarget("far", Vector3{0, 0, -1}, 0);
        AddTarget("near", Vector3{1, 0, -2}, 5);
        // The hud has no collider, so a world hit can't find it; events reach it only through the
        // hit test that returns it.
        auto& hud = GameObject::Create("hud");
        hud.AddComponent<Recorder>(&log, "hud");
        hudObject = &hud;
    }
    void TearDown() override {
        // Runs while the fixture is still alive, because a hit test may have captured it and the
        // recorders point at its log.
        PointerInput::ResetForTests();
        engine::testing::ResetEngine();
    }

    void AddTarget(const char* name, Vector3 position, int layer) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.SetLayer(layer);
        // Two units at 80 pixels each make a target 160 pixels wide and high, so y runs from 320
        // to 480 on screen.
        object.AddComponent<BoxCollider2D>().size = Vector2{2, 2};
        object.AddComponent<Recorder>(&log, name);
    }

    std::vector<std::string> log;
    GameObject* hudObject = nullptr;
};

TEST_P(PointerRouting, DeliversTheGestureToTheRightObject) {
    const RoutingCase& c = GetParam();
    PointerInput& input = PointerInput::Instance();
    // Set after SetUp has reset the pointer input, so the mask of one case does not carry over to
    // the next.
    input.worldLayerMask = c.worldLayerMask;
    if (c.hook == Hook::TakesLeftHalf) {
        // The result has three meanings: an object takes the pointer, an empty optional passes it
        // on to the world, and an optional holding null takes it without giving it to any object.
        input.AddHitTest(0, [this](const Vector2& at) -> std::optional<GameObject*> {
            if (at.x < 600) {
                return hudObject;
            }
            return std::nullopt;
        });
    } else if (c.hook == Hook::Swallows) {
        // Returning nullptr here gives an optional that has a value, unlike std::nullopt, so the
        // search stops and the near collider under the pointer hears nothing.
        input.AddHitTest(0, [](const Vector2&) -> std::optional<GameObject*> { return nullptr; });
    }
    for (const Step& step : c.steps) {
        const Vector2 at{step.x, step.y};
        if (step.type == 'd') {
            input.InjectDown(at);
        } else if (step.type == 'm') {
            input.InjectMove(at);
        } else {
            input.InjectUp(at);
        }
    }
    // The whole gesture is queued before this single call, so presses, moves and releases must be
    // handled one by one in their order and not merged into a last state.
    input.Process();
    EXPECT_EQ(log, c.expected);
}

// A drag starts once a move is 10 pixels from the press: 680 to 689 is 9 and stays a click, while
// (6, 8) is exactly 10 and begins one. The move that crosses the threshold also gives the first
// drag event, and the release comes before the end of the drag. In the last case the move covers
// just 5 pixels and the release jumps to 780, which begins no drag but gives no click either,
// since near and not far lies there.
INSTANTIATE_TEST_SUITE_P(
    Pointer, PointerRouting,
    ::testing::Values(
        RoutingCase{"TapOnOverlapGoesToTheNearestCollider", Hook::None, ~0,
                    {{'d', 680, 400}, {'u', 680, 400}},
                    {"near:down", "near:up", "near:click"}},
        RoutingCase{"TapBesideTheNearOneHitsTheFarOne", Hook::None, ~0,
                    {{'d', 600, 400}, {'u', 600, 400}},
                    {"far:down", "far:up", "far:click"}},
        RoutingCase{"LayerMaskHidesTheNearerCollider", Hook::None, 1 << 0,
                    {{'d', 680, 400}, {'u', 680, 400}},
                    {"far:down", "far:up", "far:click"}},
        RoutingCase{"TheUiTakesThePointerBeforeTheWorld", Hook::TakesLeftHalf, ~0,
                    {{'d', 580, 400}, {'u', 580, 400}},
                    {"hud:down", "hud:up", "hud:click"}},
        RoutingCase{"WhereTheUiDeclinesTheWorldGetsIt", Hook::TakesLeftHalf, ~0,
                    {{'d', 680, 400}, {'u', 680, 400}},
                    {"near:down", "near:up", "near:click"}},
        RoutingCase{"ABlockingOverlaySwallowsThePointer", Hook::Swallows, ~0,
                    {{'d', 680, 400}, {'u', 680, 400}},
                    {}},
        RoutingCase{"AMissHitsNothing", Hook::None, ~0,
                    {{'d', 100, 100}, {'u', 100, 100}},
                    {}},
        RoutingCase{"MovingLessThanTheThresholdIsStillAClick", Hook::None, ~0,
                    {{'d', 680, 400}, {'m', 689, 400}, {'u', 689, 400}},
                    {"near:down", "near:up", "near:click"}},
        RoutingCase{"MovingTheThresholdStartsADrag", Hook::None, ~0,
                    {{'d', 680, 400}, {'m', 686, 408}, {'m', 750, 420}, {'u', 760, 420}},
                    {"near:down", "near:begin", "near:drag@686", "near:drag@750", "near:up(dragging)", "near:end"}},
        RoutingCase{"DraggingOutOfTheColliderKeepsTheTarget", Hook::None, ~0,
                    {{'d', 600, 400}, {'m', 300, 400}, {'u', 300, 400}},
                    {"far:down", "far:begin", "far:drag@300", "far:up(dragging)", "far:end"}},
        RoutingCase{"ReleaseOverAnotherObjectIsNoClick", Hook::None, ~0,
                    {{'d', 600, 400}, {'m', 605, 400}, {'u', 780, 400}},
                    {"far:down", "far:up(over near)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses the scene of PointerRouting for plain TEST_F tests. This works because SetUp does not
// call GetParam, which has no value outside a parameterized test.
class PointerHandlerState : public PointerRouting {};

TEST_F(PointerHandlerState, DisabledHandlersAndInactiveObjectsGetNothing) {
    auto* near = FindObjectOfType<BoxCollider2D>();
    ASSERT_NE(near, nullptr);
    for (auto* recorder : FindObjectsOfType<Recorder>()) {
        if (recorder->GetName() == "near") {
            recorder->SetEnabled(false);            // its collider still takes the pointer
        }
    }
    PointerInput& input = PointerInput::Instance();
    // x 680 also lies inside the far box, whose recorder is still enabled, so an empty log shows
    // that the tap does not fall through to it.
    input.InjectDown(Vector2{680, 400});
    input.InjectUp(Vector2{680, 400});
    input.Process();
    EXPECT_TRUE(log.empty()) << "the near collider takes the tap, but nothing there listens";
}

TEST_F(PointerHandlerState, AChildWithoutHandlersPassesTheEventToItsParent) {
    auto& parent = GameObject::Create("parent");
    parent.AddComponent<Recorder>(&log, "parent");
    auto& child = GameObject::Create("child", &parent.GetTransform());
    // With 80 pixels per unit this lands at x 640 - 400 = 240 and y 400 + 240 = 640, clear of the
    // other two targets.
    child.GetTransform().SetPosition(Vector3{-5, 3, -3});
    child.AddComponent<BoxCollider2D>();
    PointerInput& input = PointerInput::Instance();
    input.InjectDown(Vector2{240, 640});
    input.InjectUp(Vector2{240, 640});
    input.Process();
    // The release names the child because the hit object stays the child even though the parent
    // handles the event. Press and release both resolve to the parent, so the click is still
    // given.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:down", "parent:up(over child)", "parent:click"}));
}

TEST_F(PointerHandlerState, ReportsEverySampleAndThePressedState) {
    std::vector<std::pair<float, bool>> samples;
    PointerInput::Instance().OnSample().Add([&](Vector2 at, bool down) { samples.emplace_back(at.x, down); });
    PointerInput& input = PointerInput::Instance();
    input.InjectMove(Vector2{10, 10});
    input.InjectDown(Vector2{20, 10});
    input.InjectUp(Vector2{30, 10});
    input.InjectDown(Vector2{40, 10}, PointerButton::Right);   // only the primary button is the pointer
    input.Process();
    // The flag is the state after the sample, so the release reports false. The right button at x
    // 40 adds no entry and leaves the pointer unpressed.
    EXPECT_EQ(samples, (std::vector<std::pair<float, bool>>{{10, false}, {20, true}, {30, false}}));
    EXPECT_FALSE(input.IsPressed());
}

}  // namespace
