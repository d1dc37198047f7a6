/*
 * Slides panels in and out by tweening a distance from 0 to the panel's size and mapping it to an
 * anchored position. Each slide cancels the object's tweens, reads the size once, then starts a
 * tween that writes one axis and keeps the other. The two position helpers compute resting places
 * just outside a container and move nothing.
 */
#include "korvet/core/utilities/UiAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace korvet {

void UiAnimation::AnimateVerticalPanel(engine::RectTransform& panel, bool appear, std::function<void()> onComplete)
{
    engine::GameObject& object = panel.GetGameObject();
    // Without this, an unfinished slide would go on writing the same position as the new one.
    engine::Tween::Cancel(object);
    const float height = panel.Size().y;
    // The tween outlives this call, so it holds a handle and looks the panel up at each step
    // instead of keeping a reference.
    engine::Handle<engine::RectTransform> target(&panel);
    engine::Tween::Value(object, 0.0f, height, Duration,
                         [target, appear, height](float value) {
                             engine::RectTransform* rect = target.Get();
                             if (!rect) return;
                             // For a height of 200, appearing runs from -200 to 0 and hiding from
                             // 0 to -200.
                             const float y = appear ? value - height : -value;
                             rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
                         })
        .SetEase(appear ? engine::Ease::OutCubic : engine::Ease::OutQuart)
        .SetIgnoreTimeScale(true)
        .OnComplete([onComplete] {
            if (onComplete) onComplete();
        })
        .StartNow();
}

void UiAnimation::AnimateHorizontalPanel(engine::RectTransform& panel, bool appear, float side, std::function<void()> onComplete)
{
    engine::GameObject& object = panel.GetGameObject();
    engine::Tween::Cancel(object);
    const float width = panel.Size().x;
    const float sign = side < 0.0f ? -1.0f : 1.0f;
    engine::Handle<engine::RectTransform> target(&panel);
    engine::Tween::Value(object, 0.0f, width, Duration,
                         [target, appear, width, sign](float value) {
                             engine::RectTransform* rect = target.Get();
                             if (!rect) return;
                             // With width 300 and sign +1, appearing runs from 300 to 0 and hiding
                             // from 0 to -300; sign -1 mirrors both. The same side therefore
                             // enters at one edge and leaves at the opposite one.
                             const float x = ((appear ? width : 0.0f) - value) * sign;
                             rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
                         })
        .SetEase(appear ? engine::Ease::OutCubic : engine::Ease::OutQuart)
        .SetIgnoreTimeScale(true)
        .OnComplete([onComplete] {
            if (onComplete) onComplete();
        })
        .StartNow();
}

void UiAnimation::AnimateHorizontalPanel(engine::RectTransform& panel, bool appear, std::function<void()> onComplete)
{
    // The sign flips between the two cases so that both use the left: width 300 enters from -300
    // and leaves to -300.
    AnimateHorizontalPanel(panel, appear, appear ? -1.0f : 1.0f, std::move(onComplete));
}

float UiAnimation::GetPanelHiddenBottomPositionY(const engine::RectTransform& container, const engine::RectTransform& panel)
{
    // Assumes the panel is anchored at the same height fraction as its pivot. Container 1000,
    // panel 200 and pivot 0.5 give -(500 + 100) = -600, which puts the panel's top edge on the
    // container's bottom edge.
    return -(container.Size().y * panel.Pivot().y + panel.Size().y * (1.0f - panel.Pivot().y));
}

float UiAnimation::GetPanelHiddenTopPositionY(const engine::RectTransform& container, const engine::RectTransform& panel)
{
    // The mirror case: the same sizes give 500 + 100 = 600, with the panel's bottom edge on the
    // container's top edge.
    return container.Size().y * (1.0f - panel.Pivot().y) + panel.Size().y * panel.Pivot().y;
}

} // namespace korvet
