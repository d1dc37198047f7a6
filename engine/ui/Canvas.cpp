/*
 * Ties a canvas to the screen: it sizes the root rectangle, maps canvas space to pixels and lists
 * the root canvases in draw order. Awake gives the object its rectangle and a serial, while
 * enabling and disabling maintain a shared list of raw pointers that RootCanvases filters and
 * sorts. Most queries first ask IsRootCanvas, because a nested canvas takes its place from its
 * parents and a root takes it from the screen and its scale factor.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Canvas*>& Enabled()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

unsigned long long nextSerial = 1;

} // namespace

Canvas::~Canvas() { std::erase(Enabled(), this); }

void Canvas::Awake()
{
    UiSystem::Install();
    serial = nextSerial++;
    // Must come before UpdateRootRect, which does nothing without a rectangle transform.
    EnsureRectTransform(GetGameObject());
    if (IsRootCanvas())
        UpdateRootRect();
}

void Canvas::OnEnable()
{
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

void Canvas::SetScaleFactor(float value)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(value > 0.0f) || value == scaleFactor)
        return;
    scaleFactor = value;
    HierarchyChanges::Note();
    if (IsRootCanvas())
        UpdateRootRect();
}

bool Canvas::IsRootCanvas() const
{
    if (overrideSorting)
        return true;
    // The search starts at the parent, otherwise the canvas would find itself and never count as a
    // root.
    const Transform* parent = GetTransform().Parent();
    return parent == nullptr || parent->GetGameObject().GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* canvas = this;
    while (!canvas->IsRootCanvas()) {
        // A canvas that is not a root has a parent, so this dereference holds. The climb ends at
        // the nearest canvas that overrides sorting or has no canvas above it.
        Canvas* above = canvas->GetTransform().Parent()->GetGameObject().GetComponentInParent<Canvas>();
        if (above == nullptr)
            break;
        canvas = above;
    }
    return canvas;
}

float Canvas::RootScaleFactor() const
{
    return const_cast<Canvas*>(this)->RootCanvas()->scaleFactor;
}

RectTransform& Canvas::GetRectTransform() const
{
    // Awake guarantees the rectangle transform; a canvas used before it (inside an open build)
    // still finds one through the cast.
    return static_cast<RectTransform&>(GetTransform());
}

Vector2 Canvas::CanvasSize() const
{
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
        return rect->Size();
    return Vector2{static_cast<float>(Screen::Width()) / scaleFactor, static_cast<float>(Screen::Height()) / scaleFactor};
}

Rect Canvas::PixelRect() const
{
    if (!IsRootCanvas()) {
        if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
            return rect->ScreenBounds();
    }
    return Rect{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Matrix4x4 Canvas::CanvasToScreenMatrix() const
{
    if (!IsRootCanvas()) {
        const Transform& t = GetTransform();
        const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        return LocalToScreenMatrixOf(*t.Parent()) * local;
    }
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Scales about the centre, then moves the origin to mid-screen. On a 1920 by 1080 screen at
    // scale 2, the point (100, 50) lands on pixel (1160, 640).
    return Matrix4x4::Translate(Vector3{w * 0.5f, h * 0.5f, 0.0f}) *
           Matrix4x4::Scale(Vector3{scaleFactor, scaleFactor, 1.0f});
}

void Canvas::UpdateRootRect()
{
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr || !IsRootCanvas())
        return;
    RectPlacement p;
    // With both anchors on the same point, the size delta is the full size: 1920 by 1080 pixels at
    // scale 1.5 gives 1280 by 720 units.
    p.anchorMin = Vector2{0.0f, 0.0f};
    p.anchorMax = Vector2{0.0f, 0.0f};
    p.pivot = Vector2{0.5f, 0.5f};
    p.sizeDelta = Vector2{static_cast<float>(Screen::Width()) / scaleFactor, static_cast<float>(Screen::Height()) / scaleFactor};
    p.anchoredPosition = rect->AnchoredPosition();
    const RectPlacement& current = rect->Placement();
    // CanvasScaler gets here on every update, so the placement is written only when something
    // differs. The anchored position is carried over and needs no comparison.
    if (current.sizeDelta.x != p.sizeDelta.x || current.sizeDelta.y != p.sizeDelta.y ||
        current.anchorMin != p.anchorMin || current.anchorMax != p.anchorMax || current.pivot != p.pivot)
        rect->SetPlacement(p);
}

void Canvas::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(sortingOrder);
    out.Add(overrideSorting);
    out.Add(referencePixelsPerUnit);
}

std::vector<Canvas*> Canvas::RootCanvases()
{
    std::vector<Canvas*> roots;
    for (Canvas* c : Enabled()) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas())
            roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        // List order cannot break ties, because re-enabling a canvas moves it to the back; the
        // serial from Awake stays the same.
        return a->serial < b->serial;
    });
    return roots;
}

} // namespace engine
