#pragma once

// What the two icon panels (the mini store and the more-games strip) do alike: their buttons'
// handlers on the panel's opening, the click bound once, the app shown on a button, the buttons
// rebuilt from the template, and the opening and closing played by the animations. Main thread
// only.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
}

namespace korvet {

struct GameEntry;

namespace iconpanel {

// Calls `method` of `button` on every raise of `onOpen` while the button lives; the handler's token.
template <class B>
engine::EventToken OnEveryOpening(engine::Event<>& onOpen, B& button, void (B::*method)())
{
    engine::Handle<B> self(&button);
    return onOpen.Add([self, method] {
        if (B* b = self.Get()) (b->*method)();
    });
}

// Removes the handler of `token` from `onOpen` (gone already: null) and clears the token.
inline void Drop(engine::Event<>* onOpen, engine::EventToken& token)
{
    if (!token) return;
    if (onOpen) onOpen->Remove(token);
    token = 0;
}

// The first component P above `component`'s object (its parents, not the object itself).
template <class P>
P* PanelAbove(const engine::Component& component)
{
    const engine::Transform* parent = component.GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponentInParent<P>() : nullptr;
}

// Binds `button`'s click to `owner.OnClick()` once: `bound` says whether it is done.
template <class C>
void BindClickOnce(engine::Button* button, bool& bound, C& owner)
{
    if (!button || bound) return;
    engine::Handle<C> self(&owner);
    button->onClick.Add([self] {
        if (C* me = self.Get()) me->OnClick();
    });
    bound = true;
}

// The app's icon and name on a button (an empty entry shows nothing new).
void ShowApp(const GameEntry& app, engine::Image* icon, engine::Text* name);

// Destroys the buttons built before, then builds `count` new ones under `parent` from the
// template, named `namePrefix` and their number from 1; keeps those that carry a B.
template <class B>
void Rebuild(std::vector<engine::Handle<B>>& buttons, const engine::PrefabBuilder& build, engine::Transform* parent, int count,
             const std::string& namePrefix)
{
    for (const auto& handle : buttons) {
        if (B* button = handle.Get()) engine::Destroy(&button->GetGameObject());
    }
    buttons.clear();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& object = engine::CreateUiObject(namePrefix + std::to_string(i + 1), parent);
        build(object);
        if (B* button = object.GetComponent<B>()) buttons.emplace_back(button);
    }
}

// The buttons still alive.
template <class B>
std::vector<B*> Live(const std::vector<engine::Handle<B>>& buttons)
{
    std::vector<B*> live;
    for (const auto& handle : buttons) {
        if (B* button = handle.Get()) live.push_back(button);
    }
    return live;
}

// Opens (or closes) the panel through its animations, at once or animated.
template <class A>
void Play(A* animations, bool open, bool immediately, bool isIgnoreTimeScale)
{
    if (!animations) return;
    if (open) {
        if (immediately) {
            animations->OpenImmediately();
        } else {
            animations->Open(isIgnoreTimeScale);
        }
    } else if (immediately) {
        animations->CloseImmediately();
    } else {
        animations->Close(isIgnoreTimeScale);
    }
}

} // namespace iconpanel

} // namespace korvet
