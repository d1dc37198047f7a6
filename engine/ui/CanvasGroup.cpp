/*
 * Combines the canvas groups that affect an object by walking from it up to the root, multiplying
 * alpha and joining the two flags with a logical and.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::WriteDrawState(DrawStateWriter& out) const
{
    out.Add(alpha);
    out.Add(ignoreParentGroups);
}
namespace {

template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit)
{
    // A group that ignores its parents still counts itself, as do the other groups on its object;
    // the walk stops only after that object. A disabled group is skipped together with its flag.
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!group->IsEnabled())
                continue;
            visit(*group);
            stop = stop || group->ignoreParentGroups;
        }
        if (stop)
            return;
    }
}

} // namespace

float CanvasGroup::GroupAlpha(const GameObject& object)
{
    float alpha = 1.0f;
    // Alphas 0.5 and 0.8 give 0.4.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

} // namespace engine
