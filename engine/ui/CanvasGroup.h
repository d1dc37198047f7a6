#pragma once

// Alpha and interaction for an object and everything below it. Groups multiply down the
// hierarchy (alpha) and combine (interactable, blocks raycasts: one group saying no is enough),
// up to a group that ignores its parents.

#include "engine/core/Component.h"
#include "engine/ui/DrawState.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component, public IDrawStateSource {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values at `object` (1 / true without groups). Disabled groups do not count.
    static float GroupAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsBlockRaycasts(const GameObject& object);

    void WriteDrawState(DrawStateWriter& out) const override;
};

} // namespace engine
