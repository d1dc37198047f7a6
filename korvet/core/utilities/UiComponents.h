#pragma once

// The small interface components of the library and the interface helpers that need the scene:
// selection and focus, layout corrections, the cached main camera, and the library's interface
// module with its cache of named objects.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandlers.h"
#include "korvet/core/modules/Module.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
struct Sprite;
}

namespace korvet {

// On a click on its label, opens the link under the pointer (https, http and mailto only).
class SimpleOpenHyperlinks : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Forwards a press on its object.
class PointerDownHandler : public engine::Component, public engine::IPointerDownHandler {
public:
    std::function<void()> PointerDowned;
    void OnPointerDown(engine::PointerEventData& eventData) override;
};

// The library's interface module; keeps named scene objects for the interface code.
class KorvetUi : public Module<KorvetUi> {
public:
    static constexpr const char* ClassName = "KorvetUi";
    std::map<std::string, engine::Handle<engine::GameObject>> _cache;
};

class CameraHelper {
public:
    static engine::Camera* Main();   // looked up again when none is cached or it is gone
    static void ResetForTests();
};

class UiFocus {
public:
    static bool IsSelected(const engine::Component& s);
    static void Unselect(const engine::Component& s);
    static void ForceSelect(engine::Component& s);
    static void SetSelection(engine::Component& s, bool select);
    static void Focus(engine::GameObject* g);
    static bool IsChild(const engine::GameObject* parent, const engine::GameObject* child);    // strict ancestor
    static bool IsParent(const engine::GameObject* child, const engine::GameObject* parent);   // itself or an ancestor
    static bool IsFocused(const engine::GameObject* g);   // selected, or an ancestor of the selection
};

class UiLayout {
public:
    static engine::RectTransform* RectTransform(const engine::Component& mb);   // null when not a rectangle
    static void ClampToScreen(engine::RectTransform& rectTransform, float scaleX);
    static void SetAndResize(engine::Image& image, const engine::Sprite& sprite);
};

} // namespace korvet
