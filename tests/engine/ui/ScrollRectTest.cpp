/*
 * Drives a vertical scroll view with injected pointer input and with direct calls, then reads
 * where its content ended up. SetUp builds the view and a taller list; Drag queues a gesture and
 * processes it, and the frame pump advances time where springing matters. The content's anchored y
 * is the distance scrolled from the top, from 0 to 600 - 200 = 400. The normalized position runs
 * the other way, 1 at the top and 0 at the bottom.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "UiTestSupport.h"

namespace engine {
namespace {

// A 200 x 200 view at the screen's centre (540..740, 300..500) over a 200 x 600 list whose top
// starts at the view's top.
class ScrollRectTest : public testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        UiSystem::Install();
        Canvas& canvas = MakeCanvas();
        GameObject& view = MakeRect(canvas.GetTransform(), {0, 0}, {200, 200}, "View");
        view.AddComponent<Image>();
        view.AddComponent<RectMask2D>();
        GameObject& list = CreateUiObject("Content", &view.GetTransform());
        // Anchored to the view's top edge with the pivot on the list's own top, so y = 0 lines the
        // two tops up. The zero width delta makes the list as wide as the view.
        Rect(list).SetPlacement({{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = &Rect(list);
        scroll->horizontal = false;
        // Without inertia the content rests where the pointer leaves it, which lets the tests
        // expect exact positions.
        scroll->inertia = false;
        content = &Rect(list);
        pump = std::make_unique<testing::FramePump>();
    }

    // Queues the press, both moves and the release, then handles them in one Process call. With
    // release set to false the pointer stays down, and the test must inject the release itself.
    void Drag(Vector2 from, Vector2 to, bool release = true)
    {
        auto& pointer = PointerInput::Instance();
        pointer.InjectDown(from);
        // The halfway move keeps the starting x, so any sideways travel arrives with the last
        // move.
        pointer.InjectMove(Vector2{from.x, from.y + (to.y - from.y) * 0.5f});
        pointer.InjectMove(to);
        if (release)
            pointer.InjectUp(to);
        pointer.Process();
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::unique_ptr<testing::FramePump> pump;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAlongTheEnabledAxis)
{
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);    // at the top
    // The pointer also travels 60 sideways, which must be ignored. Scrolling 100 of 400 leaves 1 -
    // 0.25 = 0.75.
    Drag({640, 350}, {700, 450});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f);            // horizontal scrolling is off
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEnds)
{
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Each drag covers 180, so three ask for 540 and must stop at 400; the three drags back
    // likewise overshoot the top.
    Drag({640, 310}, {640, 490});
    Drag({640, 310}, {640, 490});
    Drag({640, 310}, {640, 490});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400.0f);          // the list's bottom at the view's bottom
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    Drag({640, 490}, {640, 310});
    Drag({640, 490}, {640, 310});
    Drag({640, 490}, {640, 310});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticContentIsPulledPastTheEndAndSpringsBack)
{
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag({640, 450}, {640, 350}, false);                             // pull the top down, hold
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);                                      // resisted
    // The spring is tested after the release, which takes effect when Process runs.
    PointerInput::Instance().InjectUp({640, 350});
    PointerInput::Instance().Process();
    // The spring needs frames to act, and it approaches the end gradually, hence the wide
    // tolerance of 0.5.
    pump->Run(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, NormalizedPositionPlacesTheContent)
{
    std::vector<Vector2> reported;
    scroll->onValueChanged.Add([&](Vector2 v) { reported.push_back(v); });
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400.0f);
    // y = (1 - 0.5) * 400 = 200. Each call is expected to report once, carrying the new normalized
    // value.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 200.0f);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported.back().y, 0.5f);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewDoesNotScroll)
{
    // The list is now 100 high in a view of 200, so there is no distance to scroll. Its top pivot
    // keeps it at the view's top as it shrinks.
    content->SetSizeDelta({0, 100});
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({640, 350}, {640, 450});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
}

// A closed window shrunk to nothing (scale 0 above the view) cannot map screen points back; its
// content must stay where it is instead of springing towards a wrong edge frame after frame.
TEST_F(ScrollRectTest, ContentStaysPutWhileTheViewIsShrunkToNothing)
{
    scroll->movementType = ScrollRect::MovementType::Elastic;
    GameObject& window = MakeRect(scroll->GetTransform().Parent()->GetGameObject().GetTransform(), {0, 0}, {400, 400}, "Window");
    // The view keeps its placement under the new parent, whose middle is also the screen's, so it
    // stays where it was.
    scroll->GetTransform().SetParent(&window.GetTransform(), false);
    // 100 lies within 0..400, so an elastic view has no reason to move it before the window
    // shrinks.
    content->SetAnchoredPosition({0, 100});
    pump->Run(1);
    const Vector2 placed = content->AnchoredPosition();
    window.GetTransform().SetLocalScale({0, 0, 0});
    pump->Run(60);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, placed.x);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, placed.y);
    window.GetTransform().SetLocalScale({1, 1, 1});
    // Running on at full scale catches movement stored up while the window was shrunk, which would
    // show once the view can be measured again.
    pump->Run(60);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100.0f);
}

} // namespace
} // namespace engine
