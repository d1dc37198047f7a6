#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <memory>
#include <optional>

namespace engine {
namespace {

int layerToken = 0;
bool layerInstalled = false;

// Lives inside the screen layer: when the renderer drops its layers (a reset), the interface
// knows it must add its layer again.
struct LayerSentinel {
    LayerSentinel() { layerInstalled = true; }
    ~LayerSentinel() { layerInstalled = false; }
    LayerSentinel(const LayerSentinel&) = delete;
    LayerSentinel& operator=(const LayerSentinel&) = delete;
};

void Visit(Transform& t, float parentAlpha, bool isRoot, const UiSystem::GraphicVisitor& visit)
{
    GameObject& object = t.GetGameObject();
    if (!object.ActiveSelf())
        return;
    if (!isRoot) {
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->IsEnabled() && nested->overrideSorting)
            return;
    }
    float alpha = parentAlpha;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled())
            continue;
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->IsEnabled())
            visit(*graphic, alpha);
    }
    for (Transform* child : t.Children())
        Visit(*child, alpha, false, visit);
}

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height);
}

} // namespace

void UiSystem::Install()
{
    if (!layerInstalled) {
        auto sentinel = std::make_shared<LayerSentinel>();
        layerToken = Graphics::Instance().AddScreenLayer(kScreenLayerOrder, [sentinel](DrawList& out) {
            UpdateCanvases();
            Draw(out);
        });
    }
    EventSystem::Instance().Install();
}

void UiSystem::ResetForTests()
{
    if (layerInstalled)
        Graphics::Instance().RemoveScreenLayer(layerToken);
    layerToken = 0;
    EventSystem::ResetForTests();
}

void UiSystem::UpdateCanvases()
{
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Log::Guarded("canvas layout", [&] {
            if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
                scaler->Apply();
            canvas->UpdateRootRect();
            if (auto* rect = dynamic_cast<RectTransform*>(&canvas->GetTransform()))
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        });
    }
}

void UiSystem::ForEachGraphic(Canvas& root, const GraphicVisitor& visit)
{
    // Groups above a nested root canvas still count.
    float alpha = 1.0f;
    if (const Transform* parent = root.GetTransform().Parent())
        alpha = CanvasGroup::GroupAlpha(parent->GetGameObject());
    Visit(root.GetTransform(), alpha, true, visit);
}

void UiSystem::Draw(DrawList& out)
{
    for (Canvas* canvas : Canvas::RootCanvases()) {
        std::optional<Rect> currentClip;
        ForEachGraphic(*canvas, [&](Graphic& graphic, float alpha) {
            if (alpha <= 0.0f)
                return;
            const std::optional<Rect> clip = RectMask2D::ClipFor(graphic.GetTransform());
            if (!SameClip(clip, currentClip)) {
                if (currentClip)
                    out.PopClip();
                if (clip)
                    out.PushClip(*clip);
                currentClip = clip;
            }
            UiDrawContext context{out, LocalToScreenMatrixOf(graphic.GetTransform()), alpha};
            Log::Guarded("interface drawing", [&] { graphic.Populate(context); });
        });
        if (currentClip)
            out.PopClip();
    }
}

} // namespace engine
