// The interface layer keeps its last pass while nothing changed, and every kind of change still
// shows: after each one the layer must give exactly what a fresh layout and draw pass gives.

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "UiTestSupport.h"

#include <functional>
#include <memory>

namespace engine {
namespace {

// Compares two routes to a draw list: Layer, which may reuse the kept pass, and Fresh, which lays
// out and draws anew. Build makes a scene with at least one object for each kind of change, and
// Scene holds pointers to the parts that the changes need to reach.
class KeptLayerTest : public testing::UiTest {
protected:
    // A scaled canvas with a masked, faded column (label, picture, bar), a grid, a fitted label,
    // an inactive box, and a second canvas over it.
    struct Scene {
        // The sprites are created from the addresses of these two textures. Scene is held by
        // unique_ptr, so the addresses stay the same when Build returns it.
        Texture texture{16, 16};
        Texture other{8, 8};
        // These point at objects and components that Scene does not own. One whose object a case
        // destroys must not be used afterwards.
        Canvas* canvas = nullptr;
        Canvas* overlay = nullptr;
        CanvasScaler* scaler = nullptr;
        GameObject* column = nullptr;
        CanvasGroup* group = nullptr;
        VerticalLayoutGroup* layout = nullptr;
        Text* label = nullptr;
        Image* picture = nullptr;
        Image* bar = nullptr;
        LayoutElement* barSize = nullptr;
        GridLayoutGroup* grid = nullptr;
        ContentSizeFitter* fitter = nullptr;
        GameObject* hidden = nullptr;
        RectTransform* box = nullptr;
    };

    std::unique_ptr<Scene> Build()
    {
        auto s = std::make_unique<Scene>();
        s->canvas = &MakeCanvas();
        s->scaler = &s->canvas->GetGameObject().AddComponent<CanvasScaler>();
        s->scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // Equal to the test screen, so the canvas scale starts at 1 and the resolution and screen
        // cases have something to move away from.
        s->scaler->referenceResolution = Vector2{1280.0f, 800.0f};
        Transform& root = s->canvas->GetTransform();

        s->column = &MakeRect(root, {-200, 0}, {300, 400}, "Column");
        s->group = &s->column->AddComponent<CanvasGroup>();
        s->group->alpha = 0.8f;
        s->column->AddComponent<RectMask2D>();
        s->layout = &s->column->AddComponent<VerticalLayoutGroup>();
        s->layout->spacing = 4.0f;
        // With heights controlled but not expanded, the rows get their preferred 40, 60 and 30 and
        // leave most of the column's 400 free. Changes to spacing, padding, alignment or preferred
        // height can therefore move something.
        s->layout->childForceExpandHeight = false;
        s->layout->childControlHeight = true;
        s->layout->childControlWidth = true;
        GameObject& labelObject = MakeRect(s->column->GetTransform(), {0, 0}, {100, 40}, "Label");
        s->label = &labelObject.AddComponent<Text>();
        s->label->text = "Hello";
        s->label->fontSize = 20.0f;
        labelObject.AddComponent<LayoutElement>().preferredHeight = 40.0f;
        GameObject& pictureObject = MakeRect(s->column->GetTransform(), {0, 0}, {100, 60}, "Picture");
        s->picture = &pictureObject.AddComponent<Image>();
        s->picture->sprite = Sprite::Create(&s->texture);
        // Has no part in the picture until the sliced case changes the image type; it is set here
        // so that the case has borders to draw.
        s->picture->border = SpriteBorder{4.0f, 4.0f, 4.0f, 4.0f};
        pictureObject.AddComponent<LayoutElement>().preferredHeight = 60.0f;
        GameObject& barObject = MakeRect(s->column->GetTransform(), {0, 0}, {100, 30}, "Bar");
        s->bar = &barObject.AddComponent<Image>();
        s->bar->color = Color::Red();
        s->barSize = &barObject.AddComponent<LayoutElement>();
        s->barSize->preferredHeight = 30.0f;

        GameObject& gridObject = MakeRect(root, {200, 0}, {200, 200}, "Grid");
        s->grid = &gridObject.AddComponent<GridLayoutGroup>();
        s->grid->cellSize = Vector2{30.0f, 30.0f};
        for (int i = 0; i < 3; ++i)
            MakeRect(gridObject.GetTransform(), {0, 0}, {10, 10}, "Cell").AddComponent<Image>();

        GameObject& fitted = MakeRect(root, {0, -300}, {10, 100}, "Fitted");
        fitted.AddComponent<Text>().text = "Fits its text";
        s->fitter = &fitted.AddComponent<ContentSizeFitter>();
        // Only the width is fitted here. The height keeps its 100 until the fitter mode case turns
        // on the vertical fit.
        s->fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;

        s->hidden = &MakeRect(root, {0, 300}, {50, 50}, "Hidden");
        s->hidden->AddComponent<Image>();
        // Built complete but inactive, so the "activated" case tests activation alone, without an
        // object or component being added.
        s->hidden->SetActive(false);

        s->overlay = &MakeCanvas(5);
        // Placed at the column's centre on the higher canvas, so the two overlap and their drawing
        // order matters.
        GameObject& box = MakeRect(s->overlay->GetTransform(), {-200, 0}, {20, 20}, "Over");
        box.AddComponent<Image>().color = Color::Blue();
        s->box = &Rect(box);
        return s;
    }

    static DrawList Layer()
    {
        DrawList list;
        UiSystem::DrawLayer(list);
        return list;
    }

    // Goes around the kept pass by updating the canvases and drawing them directly. It also leaves
    // the layout up to date, so a Layer call made after it can no longer show whether the layer
    // would have noticed a change by itself.
    static DrawList Fresh()
    {
        DrawList list;
        UiSystem::UpdateCanvases();
        UiSystem::Draw(list);
        return list;
    }
};

TEST_F(KeptLayerTest, FramesWithNothingChangedKeepTheLastPass)
{
    UiSystem::Install();
    Graphics::Instance().Install();
    auto scene = Build();
    testing::FramePump pump;
    pump.Run(2);                               // the scaler and the layout settle
    // Taken only after the settling frames, since those do make passes. Twenty idle frames must
    // then add none.
    const long long passes = UiSystem::LayerPasses();
    pump.Run(20);
    EXPECT_EQ(UiSystem::LayerPasses(), passes);
    EXPECT_TRUE(Layer().SameAs(Fresh()));
    // Neither Layer on an unchanged scene nor Fresh adds to the pass count.
    EXPECT_EQ(UiSystem::LayerPasses(), passes);
}

TEST_F(KeptLayerTest, EveryKindOfChangeIsDrawn)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    // The cast holds because each component passed in sits on an object made by MakeRect, which
    // has a RectTransform. For s.group that is the column, so moving it moves all its rows.
    const auto rect = [](Component* c) -> RectTransform& { return static_cast<RectTransform&>(c->GetTransform()); };
    // Many of these changes write a public field directly, with no setter that could tell the
    // layer about it. A new drawable or layout property needs a row here, since a layer that does
    // not take it into account would go on showing the old picture.
    const Case cases[] = {
        {"anchored position", [&](Scene& s) { rect(s.group).SetAnchoredPosition({-150, 10}); }},
        {"size", [&](Scene& s) { rect(s.group).SetSizeDelta({320, 400}); }},
        {"size of a leaf", [&](Scene& s) { s.box->SetSizeDelta({30, 20}); }},
        {"local scale", [&](Scene& s) { rect(s.grid).SetLocalScale({1.5f, 1.5f, 1.0f}); }},
        {"rotation", [&](Scene& s) { rect(s.grid).SetLocalEulerAngles({0, 0, 30}); }},
        {"parent", [&](Scene& s) { s.bar->GetTransform().SetParent(&s.grid->GetTransform(), false); }},
        {"sibling order", [&](Scene& s) { s.bar->GetTransform().SetAsFirstSibling(); }},
        {"deactivated", [&](Scene& s) { s.picture->GetGameObject().SetActive(false); }},
        {"activated", [&](Scene& s) { s.hidden->SetActive(true); }},
        {"component disabled", [&](Scene& s) { s.bar->SetEnabled(false); }},
        {"component added", [&](Scene& s) { s.hidden->GetTransform().Parent()->GetGameObject().AddComponent<Image>(); }},
        {"object created", [&](Scene& s) { MakeRect(s.canvas->GetTransform(), {300, 300}, {9, 9}).AddComponent<Image>(); }},
        {"object destroyed", [&](Scene& s) {
             Destroy(&s.bar->GetGameObject());
             // The frame lets the destruction take effect before the layer is drawn again.
             testing::FramePump().Run(1);
         }},
        {"text", [&](Scene& s) { s.label->text = "Goodbye"; }},
        {"font size", [&](Scene& s) { s.label->fontSize = 24.0f; }},
        {"font style", [&](Scene& s) { s.label->fontStyle = FontStyle::Bold; }},
        {"alignment", [&](Scene& s) { s.label->alignment = TextAnchor::MiddleCenter; }},
        {"colour", [&](Scene& s) { s.bar->color = Color::Green(); }},
        {"alpha", [&](Scene& s) { s.bar->SetAlpha(0.25f); }},
        {"tint", [&](Scene& s) { s.label->tint = Color{0.5f, 0.5f, 0.5f, 1.0f}; }},
        {"sprite", [&](Scene& s) { s.bar->sprite = Sprite::Create(&s.other); }},
        {"override sprite", [&](Scene& s) { s.picture->overrideSprite = Sprite::Create(&s.other); }},
        {"sliced", [&](Scene& s) { s.picture->type = Image::Type::Sliced; }},
        {"preserve aspect", [&](Scene& s) {
             // The sprite's texture is square, 16 by 16, and this rectangle is not, so keeping the
             // aspect alters the drawn shape.
             rect(s.picture).SetSizeDelta({100, 60});
             s.picture->preserveAspect = true;
         }},
        {"group alpha", [&](Scene& s) { s.group->alpha = 0.3f; }},
        {"sorting order", [&](Scene& s) { s.overlay->sortingOrder = -1; }},
        {"layout spacing", [&](Scene& s) { s.layout->spacing = 12.0f; }},
        {"layout padding", [&](Scene& s) { s.layout->padding.top = 10.0f; }},
        {"child alignment", [&](Scene& s) { s.layout->childAlignment = TextAnchor::LowerLeft; }},
        {"preferred height", [&](Scene& s) { s.barSize->preferredHeight = 50.0f; }},
        {"grid cell size", [&](Scene& s) { s.grid->cellSize = Vector2{40.0f, 20.0f}; }},
        {"fitter mode", [&](Scene& s) { s.fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize; }},
        {"scaler resolution", [&](Scene& s) { s.scaler->referenceResolution = Vector2{640.0f, 400.0f}; }},
        {"screen size", [&](Scene&) { Screen::SetSize(1000, 700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a clean system and a new scene, so a change such as the screen
        // size does not carry over into the next one.
        Reset();
        UiSystem::Install();
        auto scene = Build();
        // The first pass lets the scaler and the layout settle; its result is dropped so that
        // `before` is a stable baseline.
        Layer();
        const DrawList before = Layer();
        c.change(*scene);
        // The layer must be drawn before Fresh, because Fresh updates the layout and could hide a
        // change that the layer missed.
        const DrawList kept = Layer();
        const DrawList fresh = Fresh();
        // Guards the check below: a change with no visible effect would make the kept and fresh
        // lists equal even if the layer ignored it.
        EXPECT_FALSE(fresh.SameAs(before)) << "the change does not show";
        EXPECT_TRUE(kept.SameAs(fresh)) << "the layer kept its last pass";
    }
}

} // namespace
} // namespace engine
