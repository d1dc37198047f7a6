/*
 * Draws the interface as one screen layer of the renderer and repeats the last result while
 * nothing has changed. Install registers the layer, whose callback is DrawLayer. That either
 * appends the kept draw list or runs a full pass: UpdateCanvases lays out the root canvases, Draw
 * fills the list through ForEachGraphic, and the state of the draw sources is recorded for the
 * next comparison. The kept layer and the installed flag are shared by the whole process.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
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

// The last pass of the screen layer and what it was made from.
struct KeptLayer {
    bool valid = false;
    std::uint64_t changes = 0;                     // the hierarchy's change count after the pass
    DrawList commands;
    // Raw pointers, followed again only while the hierarchy's change count is the same as after
    // the pass.
    std::vector<const IDrawStateSource*> sources;  // every draw-state source under the canvases
    DrawStateWriter state;                         // what they wrote after the pass
    DrawStateWriter scratch;
    long long passes = 0;
};

KeptLayer& Kept()
{
    static KeptLayer kept;
    return kept;
}

// Inactive objects are left out with everything below them; disabled components on active objects
// are included.
void CollectSources(Transform& t, std::vector<const IDrawStateSource*>& out)
{
    GameObject& object = t.GetGameObject();
    if (!object.ActiveSelf())
        return;
    for (const auto& component : object.Components()) {
        if (const auto* source = dynamic_cast<const IDrawStateSource*>(component.get()))
            out.push_back(source);
    }
    for (Transform* child : t.Children())
        CollectSources(*child, out);
}

// The sources write one after another in list order, so two results can be compared byte by byte
// only for the same list.
void WriteState(const std::vector<const IDrawStateSource*>& sources, DrawStateWriter& out)
{
    out.Clear();
    for (const IDrawStateSource* source : sources)
        source->WriteDrawState(out);
}

// Lives inside the screen layer: when the renderer drops its layers (a reset), the interface
// knows it must add its layer again.
struct LayerSentinel {
    LayerSentinel() { layerInstalled = true; }
    ~LayerSentinel() { layerInstalled = false; }
    // A copy would clear the flag when destroyed, while the layer still stood.
    LayerSentinel(const LayerSentinel&) = delete;
    LayerSentinel& operator=(const LayerSentinel&) = delete;
};

// Walks depth first, an object's own graphics before its children's. The alpha handed down is the
// product of the enabled groups on the way.
void Visit(Transform& t, float parentAlpha, bool isRoot, const UiSystem::GraphicVisitor& visit)
{
    GameObject& object = t.GetGameObject();
    if (!object.ActiveSelf())
        return;
    // A nested canvas that overrides sorting is left out with its whole subtree. The starting
    // canvas is exempt, or a walk begun at such a canvas would visit nothing.
    if (!isRoot) {
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->IsEnabled() && nested->overrideSorting)
            return;
    }
    float alpha = parentAlpha;
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled())
            continue;
        // Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores its
        // parents. Several groups on one object apply in turn.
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
        // Shared because the callback may be copied: the flag then clears only when the last copy
        // is gone.
        auto sentinel = std::make_shared<LayerSentinel>();
        layerToken = Graphics::Instance().AddScreenLayer(kScreenLayerOrder, [sentinel](DrawList& out) { DrawLayer(out); });
    }
    EventSystem::Instance().Install();
}

void UiSystem::ResetForTests()
{
    if (layerInstalled)
        Graphics::Instance().RemoveScreenLayer(layerToken);
    layerToken = 0;
    // Also drops the kept source pointers, so the next DrawLayer makes a full pass.
    Kept() = KeptLayer{};
    EventSystem::ResetForTests();
}

void UiSystem::UpdateCanvases()
{
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Log::Guarded("canvas layout", [&] {
            // The order matters: the scaler acts before the root rectangle is updated, and the
            // layout is then rebuilt inside that rectangle.
            if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsEnabled())
                scaler->Apply();
            canvas->UpdateRootRect();
            if (auto* rect = dynamic_cast<RectTransform*>(&canvas->GetTransform()))
                LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        });
    }
}

void UiSystem::DrawLayer(DrawList& out)
{
    KeptLayer& kept = Kept();
    // The count is compared first because WriteState follows the kept pointers. Equal bytes then
    // mean that no source has changed what it reports.
    if (kept.valid && kept.changes == HierarchyChanges::Count()) {
        WriteState(kept.sources, kept.scratch);
        if (kept.scratch.Bytes() == kept.state.Bytes()) {
            out.Append(kept.commands);
            return;
        }
    }
    ++kept.passes;
    UpdateCanvases();
    kept.commands.Clear();
    Draw(kept.commands);
    // The sources of every canvas, and the groups above a canvas (their alpha reaches it).
    kept.sources.clear();
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // Starts at the parent, since CollectSources covers the canvas object itself.
        for (const Transform* above = canvas->GetTransform().Parent(); above != nullptr; above = above->Parent()) {
            for (CanvasGroup* group : above->GetGameObject().GetComponents<CanvasGroup>())
                kept.sources.push_back(group);
        }
        CollectSources(canvas->GetTransform(), kept.sources);
    }
    // State and count are taken after the pass, because layout may change both; values from before
    // it could make the next frame look changed and force another pass.
    WriteState(kept.sources, kept.state);
    kept.changes = HierarchyChanges::Count();
    kept.valid = true;
    out.Append(kept.commands);
}

// Counts full passes only, so a frame that replays the kept list leaves the number as it was.
long long UiSystem::LayerPasses() { return Kept().passes; }

void UiSystem::ForEachGraphic(Canvas& root, const GraphicVisitor& visit)
{
    // Groups above a nested root canvas still count.
    float alpha = 1.0f;
    // Starts from the parent because Visit applies the canvas's own groups; starting at the canvas
    // would count them twice.
    if (const Transform* parent = root.GetTransform().Parent())
        alpha = CanvasGroup::GroupAlpha(parent->GetGameObject());
    Visit(root.GetTransform(), alpha, true, visit);
}

void UiSystem::Draw(DrawList& out)
{
    for (Canvas* canvas : Canvas::RootCanvases()) {
        std::optional<Rect> currentClip;
        ForEachGraphic(*canvas, [&](Graphic& graphic, float alpha) {
            // Checked before the clip, so an invisible graphic causes no clip commands.
            if (alpha <= 0.0f)
                return;
            const std::optional<Rect> clip = RectMask2D::ClipFor(graphic.GetTransform());
            if (!SameClip(clip, currentClip)) {
                // At most one clip is pushed at a time: the old one is popped before the next goes
                // on, and the last is popped after the walk, so each canvas leaves the clip stack
                // balanced.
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
