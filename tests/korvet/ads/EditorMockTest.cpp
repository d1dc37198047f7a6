/*
 * Checks how the mock's dummy image is corrected for the canvas scale, with a canvas scaled by 2
 * and an image placed at (300, -120).
 */
#include "korvet/ads/AdmobMrecEditorMockPositionFixer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/korvet/ads/AdsTestSupport.h"

namespace {

class EditorMockTest : public korvet::testing::AdsTest {};

TEST_F(EditorMockTest, TheDummyImageKeepsItsLaidOutPlaceAndSizeUnderTheCanvasScale)
{
    engine::GameObject& root = engine::GameObject::Create("Mock");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetScaleFactor(2.0f);
    engine::GameObject& dummy = engine::GameObject::Create("Dummy", &root.GetTransform());
    auto& rect = dummy.AddComponent<engine::RectTransform>();
    rect.SetAnchoredPosition({300.0f, -120.0f});
    auto& fixer = root.AddComponent<korvet::AdmobMrecEditorMockPositionFixer>();
    fixer.RectTransformDummyImage = &rect;
    // The position is divided by the scale, 300 / 2 = 150 and -120 / 2 = -60, and the local scale
    // becomes 2. The second frame shows that this happens once: a repeat would give 75 and -30.
    RunFrames(2);   // once only, before the first frame
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -60.0f);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(rect.LocalScale().z, 2.0f);
}

} // namespace
