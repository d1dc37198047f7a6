/*
 * Builds small canvases of images, has the interface drawn into a DrawList and checks the quads
 * and clips that come out, in pixels of a 1280 x 800 screen whose centre is (640, 400). Two tests
 * go through Graphics::BuildFrame, where the interface appears only if it is registered with the
 * renderer. The other drawing tests call UiSystem::Draw with a list of their own and need no
 * registration. The fixture's base resets the engine's global state before and after each test, so
 * canvases never carry over.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "UiTestSupport.h"

namespace engine {
namespace {

class UiSystemTest : public testing::UiTest {
protected:
    // Goes through the renderer, so it also proves that the interface is hooked into the frame.
    // The commands are returned by value because the list ends with this call.
    std::vector<DrawCommand> Frame()
    {
        DrawList list;
        Graphics::Instance().BuildFrame(list);
        return list.Commands();
    }

    // Drops clips and other commands but keeps the drawing order, so a higher index lies on top of
    // a lower one.
    static std::vector<DrawQuad> Quads(const std::vector<DrawCommand>& commands)
    {
        std::vector<DrawQuad> quads;
        for (const auto& c : commands) {
            if (const auto* q = std::get_if<DrawQuad>(&c))
                quads.push_back(*q);
        }
        return quads;
    }
};

TEST_F(UiSystemTest, CanvasesDrawInSortingOrderAndSiblingOrder)
{
    UiSystem::Install();
    // The canvas with the higher order is created first, so drawing in creation order would put
    // red first and fail.
    Canvas& high = MakeCanvas(10);
    Canvas& low = MakeCanvas(0);
    MakeRect(high.GetTransform(), {0, 0}, {10, 10}, "High").AddComponent<Image>().color = Color::Red();
    MakeRect(low.GetTransform(), {0, 0}, {10, 10}, "LowFirst").AddComponent<Image>().color = Color::Green();
    MakeRect(low.GetTransform(), {0, 0}, {10, 10}, "LowSecond").AddComponent<Image>().color = Color::Blue();
    const auto quads = Quads(Frame());
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, Color::Green());
    EXPECT_EQ(quads[1].color, Color::Blue());
    EXPECT_EQ(quads[2].color, Color::Red());
    // A 10 x 10 box centred on (640, 400) reaches 5 pixels each way: 635 to 645 across and 395 to
    // 405 up.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 635.0f);     // bottom-left corner on the screen
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 395.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, 645.0f);     // top-right
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 405.0f);
}

TEST_F(UiSystemTest, ACanvasBringsTheInterfaceBackAfterTheRendererWasReset)
{
    MakeCanvas();
    // The first canvas has already hooked the interface in by now, so a registration done only
    // once per process would leave the frame below empty. That canvas holds no image, so the
    // single quad comes from the second one.
    Graphics::ResetForTests();                   // drops every screen layer
    Canvas& canvas = MakeCanvas();
    MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Box").AddComponent<Image>();
    EXPECT_EQ(Quads(Frame()).size(), 1u);
}

TEST_F(UiSystemTest, HiddenAndTransparentGroupsDrawNothing)
{
    Canvas& canvas = MakeCanvas();
    GameObject& shown = MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Shown");
    shown.AddComponent<Image>();
    // The group's alpha multiplies the image's own, which is 1 by default, so the surviving quad
    // has alpha 0.5.
    shown.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& clear = MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Clear");
    clear.AddComponent<Image>();
    // Alpha 0 must leave out the quad altogether, not emit an invisible one, or the count below
    // would be 2.
    clear.AddComponent<CanvasGroup>().alpha = 0.0f;
    GameObject& inactive = MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Inactive");
    inactive.AddComponent<Image>();
    inactive.SetActive(false);
    DrawList list;
    UiSystem::Draw(list);
    const auto quads = Quads(list.Commands());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
}

TEST_F(UiSystemTest, MasksWrapTheirContentInAClip)
{
    Canvas& canvas = MakeCanvas();
    GameObject& view = MakeRect(canvas.GetTransform(), {0, 0}, {100, 50}, "View");
    view.AddComponent<RectMask2D>();
    MakeRect(view.GetTransform(), {0, 0}, {300, 300}, "Inside").AddComponent<Image>();
    MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Outside").AddComponent<Image>();
    DrawList list;
    UiSystem::Draw(list);
    const auto& commands = list.Commands();
    // Expected order: clip push, the masked image, clip pop, the image outside. The pop has to
    // come before the last quad, or the sibling would be clipped too.
    ASSERT_EQ(commands.size(), 4u);
    const auto* clip = std::get_if<ClipPush>(&commands[0]);
    ASSERT_NE(clip, nullptr);
    // The 100 x 50 view is centred on (640, 400), so its lower left corner is 640 - 50 = 590 and
    // 400 - 25 = 375.
    EXPECT_FLOAT_EQ(clip->rect.x, 590.0f);
    EXPECT_FLOAT_EQ(clip->rect.y, 375.0f);
    EXPECT_FLOAT_EQ(clip->rect.width, 100.0f);
    EXPECT_TRUE(std::holds_alternative<DrawQuad>(commands[1]));
    EXPECT_TRUE(std::holds_alternative<ClipPop>(commands[2]));
    EXPECT_TRUE(std::holds_alternative<DrawQuad>(commands[3]));
}

TEST_F(UiSystemTest, SlicedImagesKeepTheirBorders)
{
    Canvas& canvas = MakeCanvas();
    // The sprite is made from this texture's address, so the texture has to outlive both draws
    // below.
    Texture texture(30, 30);
    GameObject& panel = MakeRect(canvas.GetTransform(), {0, 0}, {200, 100}, "Panel");
    Image& image = panel.AddComponent<Image>();
    image.sprite = Sprite::Create(&texture);
    image.type = Image::Type::Sliced;
    image.border = {10, 10, 10, 10};
    DrawList list;
    UiSystem::Draw(list);
    const auto quads = Quads(list.Commands());
    // Three columns by three rows. The panel covers (540, 350) to (740, 450), and index 4 is the
    // middle piece.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner piece: 10 x 10 pixels, the texture's bottom-left third.
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 540.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].x, 550.0f);
    EXPECT_FLOAT_EQ(quads[0].corners[2].y, 360.0f);
    EXPECT_NEAR(quads[0].uv.x, 0.0f, 1e-5f);
    // Texture coordinates count from the top here, so the bottom third of the 30 pixel texture
    // starts at 20 / 30.
    EXPECT_NEAR(quads[0].uv.y, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(quads[0].uv.width, 1.0f / 3.0f, 1e-5f);
    // Centre piece stretches: 180 x 80.
    EXPECT_FLOAT_EQ(quads[4].corners[2].x - quads[4].corners[0].x, 180.0f);
    EXPECT_FLOAT_EQ(quads[4].corners[2].y - quads[4].corners[0].y, 80.0f);

    // Smaller than its borders: the borders shrink to fit.
    Rect(panel).SetSizeDelta({10, 10});
    // Without this the nine quads of the first draw would still be in the list and be counted
    // again.
    list.Clear();
    UiSystem::Draw(list);
    const auto small = Quads(list.Commands());
    // Two borders of 10 need 20 units but only 10 are there, so each shrinks to 5. Nothing is left
    // for the middle row and column, which leaves the four corners.
    ASSERT_EQ(small.size(), 4u);
    EXPECT_FLOAT_EQ(small[0].corners[2].x - small[0].corners[0].x, 5.0f);
}

TEST_F(UiSystemTest, ImagesTakeTheirSpritesNativeSize)
{
    Canvas& canvas = MakeCanvas();
    Texture texture(64, 32);
    GameObject& icon = MakeRect(canvas.GetTransform(), {0, 0}, {10, 10}, "Icon");
    Image& image = icon.AddComponent<Image>();
    image.sprite = Sprite::Create(&texture);
    // The rectangle starts at 10 x 10, so 64 x 32 can only come from the texture behind the
    // sprite.
    image.SetNativeSize();
    EXPECT_FLOAT_EQ(Rect(icon).Size().x, 64.0f);
    EXPECT_FLOAT_EQ(Rect(icon).Size().y, 32.0f);
}

} // namespace
} // namespace engine
