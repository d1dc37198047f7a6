/*
 * Exercises anchored rectangles on live transforms under a canvas, from placement values through
 * parents, scale and rotation to screen pixels. A typical test makes a canvas, hangs objects from
 * it, changes a placement or transform and compares the screen bounds through ExpectCorners. The
 * screen is 1280 x 800 with its origin at the bottom left, so a centred child has its pivot at
 * (640, 400). No frame is run between a change and its check, so the new place must be readable as
 * soon as the setter returns.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestSupport.h"

namespace engine {
namespace {

class RectTransformTest : public testing::UiTest {
protected:
    // Expects x, y, width and height in screen pixels. For a turned element these are the upright
    // bounds around it, not its own width and height. The type is written engine::Rect because
    // Rect(object) in these tests yields the object's RectTransform.
    static void ExpectCorners(const RectTransform& rect, const engine::Rect& expected)
    {
        const engine::Rect bounds = rect.ScreenBounds();
        EXPECT_NEAR(bounds.x, expected.x, 1e-3f);
        EXPECT_NEAR(bounds.y, expected.y, 1e-3f);
        EXPECT_NEAR(bounds.width, expected.width, 1e-3f);
        EXPECT_NEAR(bounds.height, expected.height, 1e-3f);
    }
};

TEST_F(RectTransformTest, ARootCanvasCoversTheScreenInCanvasUnits)
{
    Canvas& canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(canvas.CanvasSize().x, 1280.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().y, 800.0f);
    // Canvas units are pixels divided by the scale factor, so 1280 x 800 becomes 640 x 400 while
    // the area covered on screen is unchanged.
    canvas.SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().x, 640.0f);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().y, 400.0f);
    ExpectCorners(canvas.GetRectTransform(), {0, 0, 1280, 800});
}

TEST_F(RectTransformTest, ScreenPlaceFollowsTheCanvasScale)
{
    Canvas& canvas = MakeCanvas();
    canvas.SetScaleFactor(2.0f);
    // The middle lands at (660, 440); taking off half of 200 x 100 gives the corner (560, 390).
    GameObject& box = MakeRect(canvas.GetTransform(), {10, 20}, {100, 50});
    // Centre of the screen (640, 400) plus twice the anchored position, twice the size.
    ExpectCorners(Rect(box), {560, 390, 200, 100});
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsRectangle)
{
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas.GetTransform(), {0, 0}, {400, 300}, "Panel");
    // A badge in the panel's top-right corner and a bar stretched along its bottom.
    GameObject& badge = CreateUiObject("Badge", &panel.GetTransform());
    Rect(badge).SetPlacement({{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 20}});
    GameObject& bar = CreateUiObject("Bar", &panel.GetTransform());
    Rect(bar).SetPlacement({{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 30}});

    // The panel covers 440..840 by 250..550. The badge's top-right pivot sits at (835, 545), and
    // the bar is 400 - 20 = 380 wide around the panel's middle.
    ExpectCorners(Rect(badge), {795, 525, 40, 20});
    ExpectCorners(Rect(bar), {450, 250, 380, 30});

    // The panel grows around its centred pivot to 340..940 by 150..650. Both children move with
    // its edges although their own placement values stay as they were.
    Rect(panel).SetSizeDelta({600, 500});
    EXPECT_FLOAT_EQ(Rect(badge).AnchoredPosition().x, -5.0f);
    ExpectCorners(Rect(badge), {895, 625, 40, 20});
    ExpectCorners(Rect(bar), {350, 150, 580, 30});

    Rect(panel).SetPivot({0, 0});             // the panel moves up and right by half its size
    ExpectCorners(Rect(panel), {640, 400, 600, 500});
    // The panel's top-right corner is now (1240, 900), above the 800-high screen: bounds are not
    // clipped to the screen.
    ExpectCorners(Rect(badge), {1195, 875, 40, 20});
}

// The arguments after the parent are anchor minimum, anchor maximum, position and size. The
// corner's middle is (1280 - 50, 800 - 30) = (1230, 770), and the strip is 1280 - 40 = 1240 wide
// with its middle 25 above the bottom edge.
TEST_F(RectTransformTest, ACreatedRectIsPlacedByItsAnchorsPositionAndSizeAroundItsMiddle)
{
    Canvas& canvas = MakeCanvas();
    RectTransform& corner = CreateUiRect("Corner", &canvas.GetTransform(), {1, 1}, {1, 1}, {-50, -30}, {40, 20});
    ExpectCorners(corner, {1210, 760, 40, 20});
    RectTransform& strip = CreateUiRect("Strip", &canvas.GetTransform(), {0, 0}, {1, 0}, {0, 25}, {-40, 50});
    ExpectCorners(strip, {20, 0, 1240, 50});
    EXPECT_EQ(strip.GetTransform().Parent(), &canvas.GetTransform());
}

TEST_F(RectTransformTest, WritingTheLocalPositionMovesTheAnchoredPosition)
{
    Canvas& canvas = MakeCanvas();
    GameObject& box = CreateUiObject("Box", &canvas.GetTransform());
    Rect(box).SetPlacement({{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
    // The canvas's bottom-left corner lies at (-640, -400) of its space.
    EXPECT_FLOAT_EQ(box.GetTransform().LocalPosition().x, -540.0f);
    // The write must be turned back into an anchored position, or the next layout from the anchors
    // would undo it: -600 + 640 = 40 and -300 + 400 = 100.
    box.GetTransform().SetLocalPosition({-600, -300, 0});
    EXPECT_FLOAT_EQ(Rect(box).AnchoredPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(Rect(box).AnchoredPosition().y, 100.0f);
    ExpectCorners(Rect(box), {15, 75, 50, 50});
}

TEST_F(RectTransformTest, ReparentingKeepsThePlacementOrTheScreenPlace)
{
    Canvas& canvas = MakeCanvas();
    GameObject& left = MakeRect(canvas.GetTransform(), {-300, 0}, {200, 200}, "Left");
    GameObject& right = MakeRect(canvas.GetTransform(), {300, 0}, {200, 200}, "Right");
    GameObject& item = CreateUiObject("Item", &left.GetTransform());
    // Stretched with a margin of 10 on each side, so the item's size depends on whichever parent
    // it has: 200 - 20 = 180.
    Rect(item).SetPlacement({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});

    // With false the placement values are kept and resolved against the new parent, whose
    // rectangle is 840..1040 by 300..500.
    item.GetTransform().SetParent(&right.GetTransform(), false);     // as a template is placed
    EXPECT_FLOAT_EQ(Rect(item).AnchoredPosition().x, 0.0f);
    ExpectCorners(Rect(item), {850, 310, 180, 180});

    item.GetTransform().SetParent(&left.GetTransform(), true);       // stays where it is on screen
    ExpectCorners(Rect(item), {850, 310, 180, 180});
    // The item's middle stays at x = 940 while the left panel's middle is at 340, so the position
    // has to absorb the difference of 600.
    EXPECT_FLOAT_EQ(Rect(item).AnchoredPosition().x, 600.0f);
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot)
{
    Canvas& canvas = MakeCanvas();
    GameObject& box = MakeRect(canvas.GetTransform(), {0, 0}, {100, 40});
    box.GetTransform().SetLocalScale({2, 2, 1});
    ExpectCorners(Rect(box), {540, 360, 200, 80});
    // Scale goes back to one first, so the bounds below show the quarter turn alone: 100 x 40
    // becomes 40 x 100.
    box.GetTransform().SetLocalScale({1, 1, 1});
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    ExpectCorners(Rect(box), {620, 350, 40, 100});
    EXPECT_TRUE(Rect(box).ContainsScreenPoint({640, 440}));
    EXPECT_FALSE(Rect(box).ContainsScreenPoint({680, 400}));       // inside the unturned box only
    // The point is 40 above the pivot on screen; undoing the quarter turn puts it 40 along the
    // box's own x axis.
    const auto local = Rect(box).ScreenToLocalPoint({640, 440});
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 40.0f, 1e-3f);
    EXPECT_NEAR(local->y, 0.0f, 1e-3f);
}

TEST_F(RectTransformTest, AnElementScaledToNothingCannotBeHit)
{
    Canvas& canvas = MakeCanvas();
    GameObject& box = MakeRect(canvas.GetTransform(), {0, 0}, {100, 100});
    // A zero scale has no inverse, so a screen point cannot be mapped back. The probe at (640,
    // 400) is the very point the box collapses to, and it must still miss.
    box.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(Rect(box).ScreenToLocalPoint({640, 400}).has_value());
    EXPECT_FALSE(Rect(box).ContainsScreenPoint({640, 400}));
}

TEST_F(RectTransformTest, ANewElementStartsAtItsAnchors)
{
    Canvas& canvas = MakeCanvas();
    GameObject& corner = CreateUiObject("Corner", &canvas.GetTransform());
    Rect(corner).SetPlacement({{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300}});   // pivot at the top-left
    GameObject& child = CreateUiObject("Child", &corner.GetTransform());
    // Anchored position zero is not local position zero here: the parent's pivot is its top-left
    // corner, so the child's local position must be (200, -150) to centre it. On screen that is
    // (200, 650), less half of 100 x 100.
    EXPECT_FLOAT_EQ(Rect(child).AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Rect(child).AnchoredPosition().y, 0.0f);
    ExpectCorners(Rect(child), {150, 600, 100, 100});      // the default 100 x 100, centred in its parent
}

TEST_F(RectTransformTest, ACanvasOnAPlainObjectGetsARectangle)
{
    GameObject& object = GameObject::Create("Plain");
    Canvas& canvas = object.AddComponent<Canvas>();
    // The object was created without a rectangle, so the transform is fetched after the canvas is
    // added, when it must be a RectTransform.
    ASSERT_NE(dynamic_cast<RectTransform*>(&object.GetTransform()), nullptr);
    EXPECT_FLOAT_EQ(canvas.CanvasSize().x, 1280.0f);
}

TEST_F(RectTransformTest, OffsetsAndInsetsPlaceAgainstTheParentEdges)
{
    Canvas& canvas = MakeCanvas();
    GameObject& panel = MakeRect(canvas.GetTransform(), {0, 0}, {400, 300});
    GameObject& inner = CreateUiObject("Inner", &panel.GetTransform());
    // Once stretched, offsets are distances from the panel's corners at (440, 250) and (840, 550);
    // negative maximum values pull the right and top edges inwards.
    Rect(inner).Stretch();
    Rect(inner).SetOffsetMin({10, 20});
    Rect(inner).SetOffsetMax({-30, -40});
    ExpectCorners(Rect(inner), {450, 270, 360, 240});
    // An inset rewrites one axis and leaves the other: the top edge goes to 550 - 5 = 545 and the
    // bottom to 495, while x and width stay.
    Rect(inner).SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 50);
    ExpectCorners(Rect(inner), {450, 495, 360, 50});
    Rect(inner).SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 100);
    ExpectCorners(Rect(inner), {740, 495, 100, 50});
}

} // namespace
} // namespace engine
