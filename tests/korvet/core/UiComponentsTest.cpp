/*
 * Tests small interface helpers: link opening, focus, panel slides, lookup by name, clamping to
 * the screen and texture conversion. The fixture clears the shared state of the screen, tween and
 * event systems before each test and replaces the program that opens addresses with a recorder.
 * Tests build a canvas and nested rectangles with the helper methods, call one function and read
 * the resulting position or selection. The texture test runs without the fixture.
 */
#include "korvet/core/utilities/UiComponents.h"

#include "engine/input/PointerEventData.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "korvet/core/utilities/SceneObjectExtensions.h"
#include "korvet/core/web/Texture2DHelper.h"
#include "korvet/core/utilities/UiAnimation.h"
#include "korvet/core/web/UrlOpener.h"
#include "tests/korvet/support/LibraryTest.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

class UiComponentsTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        engine::UiSystem::ResetForTests();
        engine::Screen::ResetForTests();
        engine::Graphics::ResetForTests();
        engine::TweenManager::ResetForTests();
        engine::EventSystem::ResetForTests();
        // Nothing is really launched: the second argument, the address, is recorded and success is
        // reported. Using at makes a call without an address throw instead of reading past the
        // end.
        korvet::UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.at(1));
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is removed before the fixture is gone.
        korvet::UrlOpener::SetLauncherForTests(nullptr);
        engine::TweenManager::ResetForTests();
        engine::UiSystem::ResetForTests();
        LibraryTest::TearDown();
    }
    // Sets only the size and leaves the rest of the placement at its defaults, so the positions
    // expected in the tests start from zero.
    RectTransform& Rect(engine::Transform& parent, Vector2 size, const std::string& name)
    {
        engine::GameObject& object = engine::CreateUiObject(name, &parent);
        engine::RectPlacement p;
        p.sizeDelta = size;
        // The cast relies on CreateUiObject giving each object a RectTransform.
        auto& rect = static_cast<RectTransform&>(object.GetTransform());
        rect.SetPlacement(p);
        return rect;
    }
    engine::Canvas& Canvas()
    {
        engine::GameObject& object = engine::CreateUiObject("Canvas");
        auto& canvas = object.AddComponent<engine::Canvas>();
        // The root rectangle is updated by hand because tests use the canvas before a frame has
        // run.
        canvas.UpdateRootRect();
        return canvas;
    }
    std::vector<std::string> opened;
};

} // namespace

TEST_F(UiComponentsTest, ALinkIsOpenedOnlyForWebAndMailAddresses)
{
    engine::Canvas& canvas = Canvas();
    // At scale 2 the 200 by 50 label covers 400 by 100 pixels, so finding the clicked link has to
    // take the scale into account.
    canvas.SetScaleFactor(2.0f);
    RectTransform& rect = Rect(canvas.GetTransform(), {200, 50}, "Label");
    auto& label = rect.GetGameObject().AddComponent<engine::Text>();
    label.fontSize = 10;
    auto& opener = rect.GetGameObject().AddComponent<korvet::SimpleOpenHyperlinks>();

    struct Case {
        const char* link;
        bool opens;
    };
    // The web and mail addresses must open; the file and script ones must be refused even though
    // the click hits the link.
    const Case cases[] = {{"https://example.com/terms", true}, {"mailto:support@example.com", true},
                          {"file:///etc/passwd", false},       {"javascript:alert(1)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        label.text = std::string("<link=\"") + c.link + "\">aaaa</link>";
        engine::PointerEventData click;
        click.position = {450, 440};
        opener.OnPointerClick(click);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // The record is not cleared between the two clicks, so an unchanged count means that the
        // second one opened nothing.
        click.position = {100, 100};   // beside the link: nothing
        opener.OnPointerClick(click);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST_F(UiComponentsTest, FocusFollowsTheSelectionAndItsAncestors)
{
    engine::Canvas& canvas = Canvas();
    RectTransform& panel = Rect(canvas.GetTransform(), {100, 100}, "Panel");
    RectTransform& button = Rect(panel, {10, 10}, "Button");
    engine::GameObject* p = &panel.GetGameObject();
    engine::GameObject* b = &button.GetGameObject();
    EXPECT_TRUE(korvet::UiFocus::IsChild(p, b));
    // An object is not its own child, but IsParent does accept the object itself. A null first
    // argument gives false.
    EXPECT_FALSE(korvet::UiFocus::IsChild(b, b));
    EXPECT_TRUE(korvet::UiFocus::IsParent(b, b));
    EXPECT_FALSE(korvet::UiFocus::IsParent(nullptr, p));
    korvet::UiFocus::Focus(b);
    EXPECT_TRUE(korvet::UiFocus::IsSelected(button));
    // The panel was never selected; it counts as focused because the selected button lies inside
    // it, and loses that once the button is unselected.
    EXPECT_TRUE(korvet::UiFocus::IsFocused(p));
    korvet::UiFocus::Unselect(button);
    EXPECT_FALSE(korvet::UiFocus::IsFocused(p));
    EXPECT_EQ(korvet::UiLayout::RectTransform(button), &button);
}

TEST_F(UiComponentsTest, APanelToldToAppearWhileDisappearingRestartsFromItsHiddenPlace)
{
    engine::Canvas& canvas = Canvas();
    RectTransform& panel = Rect(canvas.GetTransform(), {300, 200}, "Panel");
    korvet::UiAnimation::AnimateVerticalPanel(panel, false, nullptr);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, 0.0f);   // first value applied at once
    // Ten frames leave the slide unfinished, so the next call interrupts a running animation.
    RunFrames(10);
    EXPECT_LT(panel.AnchoredPosition().y, 0.0f);
    bool done = false;
    korvet::UiAnimation::AnimateVerticalPanel(panel, true, [&] { done = true; });
    // Showing starts at the hidden place, one panel height below, and not from wherever the
    // interrupted slide had got to: height 200 gives -200.
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, -200.0f);
    RunFrames(40);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().y, 0.0f);

    korvet::UiAnimation::AnimateHorizontalPanel(panel, false, nullptr);
    RunFrames(40);
    // Hiding sideways moves by the width, so 300 gives -300.
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, -300.0f);
}

TEST_F(UiComponentsTest, ChildrenByNameSkipInactiveOnesAndClampKeepsThePanelOnScreen)
{
    engine::Canvas& canvas = Canvas();
    RectTransform& root = Rect(canvas.GetTransform(), {10, 10}, "Root");
    RectTransform& hidden = Rect(root, {10, 10}, "Target");
    hidden.GetGameObject().SetActive(false);
    RectTransform& inner = Rect(root, {10, 10}, "Inner");
    RectTransform& target = Rect(inner, {10, 10}, "Target");
    // The search includes the starting object itself.
    EXPECT_EQ(korvet::SceneObjectExtensions::FindChildByName(&root.GetGameObject(), "Root"), &root);
    // The inactive Target comes first under the root, so finding the nested one proves that it was
    // skipped and that the search goes deeper.
    EXPECT_EQ(korvet::SceneObjectExtensions::FindChildByName(&root.GetGameObject(), "Target"), &target);
    // An empty name matches nothing and gives null.
    EXPECT_EQ(korvet::SceneObjectExtensions::FindChildByName(&root.GetGameObject(), ""), nullptr);
    EXPECT_EQ(korvet::SceneObjectExtensions::FindObjectByName("Inner"), &inner.GetGameObject());

    engine::Screen::SetSize(1000, 800);
    target.SetAnchoredPosition({950, 20});
    target.SetSizeDelta({100, 50});
    // On x, 950 + 100 would pass the right edge at 1000, so the panel moves back to 900. On y, 20
    // is less than the height of 50, so it is raised to 50.
    korvet::UiLayout::ClampToScreen(target, 1.0f);
    EXPECT_FLOAT_EQ(target.AnchoredPosition().x, 900.0f);
    EXPECT_FLOAT_EQ(target.AnchoredPosition().y, 50.0f);
}

TEST(Texture2DHelper, ScalingSamplesAndFormatChanges)
{
    engine::Texture source(2, 1);
    source.SetPixel(0, 0, engine::Color::Black());
    source.SetPixel(1, 0, engine::Color::White());
    const engine::Texture scaled = korvet::Texture2DHelper::ScaleTexture(source, 4, 1);
    EXPECT_EQ(scaled.Width(), 4);
    EXPECT_TRUE(scaled.HasMipmaps());
    // Only the order of brightness from left to right is checked, so the exact blending is left
    // open.
    EXPECT_LT(scaled.GetPixel(0, 0).r, scaled.GetPixel(3, 0).r);
    // Asking for RGBA32 gives null and no new texture, so a caller has to test the result. RGB24
    // gives a converted texture that keeps the white pixel.
    EXPECT_EQ(korvet::Texture2DHelper::ChangeFormat(source, engine::TextureFormat::RGBA32), nullptr);
    const auto rgb = korvet::Texture2DHelper::ChangeFormat(source, engine::TextureFormat::RGB24);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->GetPixel(1, 0), engine::Color::White());
}
