/*
 * Sets up and takes down the popup world the tests run in. The constructor clears the global
 * state, fixes the screen, then hangs a popup canvas and its dimmer under a UIManager. UseProbes
 * must run before Open, because it supplies the templates from which the manager builds
 * ProbePopups. Open and Settle advance the shared pump, and the dimmer accessors then read the
 * state the popups have left.
 */
#include "PopupScene.h"

#include "game/logic/controller/GameController.h"
#include "game/view/orientation/OrientationManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace solitaire::testing {

void ProbePopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void ProbePopup::Disappear()
{
    // A popup that never appeared, or has already gone, stops here, so neither the base class nor
    // the hide animation runs for it.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void ProbePopup::OnBackButtonPressed()
{
    ++backPresses;
    if (closeOnBack) Disappear();
}

void ResetPopupWorld()
{
    engine::testing::ResetEngine();
    engine::UiSystem::ResetForTests();
    engine::Screen::ResetForTests();
    engine::Prefabs::ResetForTests();
    PopupAnimationController::ResetForTests();
    PopupTemplateProvider::SetProviders({}, {});
    OrientationManager::ResetForTests();
}

PopupScene::PopupScene(int width, int height, bool withHud)
{
    ResetPopupWorld();
    // 1280 by 800 gives a tablet and 540 by 960 a phone; a square screen counts as a phone, since
    // the comparison is strict.
    engine::Screen::SetDeviceClass(width > height ? engine::DeviceClass::Tablet : engine::DeviceClass::Phone);
    engine::Screen::SetSize(width, height);
    OrientationManager::SetupScreenOrientation();
    engine::GameObject::Create("ApplicationCallbacks").AddComponent<korvet::ApplicationCallbackProvider>();

    engine::GameObject& root = engine::GameObject::Create("UIManager");
    manager = &root.AddComponent<UIManager>();
    // In landscape this canvas and the popups' share the 1280 by 800 reference, so only a portrait
    // scene, 540 by 960 against 620 by 1100, gives them different ones.
    if (withHud) {
        engine::GameObject& hud = engine::CreateUiObject("HUD", &root.GetTransform());
        hud.AddComponent<engine::Canvas>();
        auto& hudScaler = hud.AddComponent<engine::CanvasScaler>();
        hudScaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        hudScaler.referenceResolution = width > height ? engine::Vector2{1280.0f, 800.0f} : engine::Vector2{540.0f, 960.0f};
    }
    engine::GameObject& canvasObject = engine::CreateUiObject("PopupCanvas", &root.GetTransform());
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = width > height ? engine::Vector2{1280.0f, 800.0f} : engine::Vector2{620.0f, 1100.0f};
    manager->PopupCanvas = &canvas;
    engine::GameObject& dimmerObject = engine::CreateUiObject("PopupBackground", &canvasObject.GetTransform());
    engine::EnsureRectTransform(dimmerObject).Stretch();
    dimmerObject.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
    dimmerObject.AddComponent<engine::Button>();
    dimmer = &dimmerObject.AddComponent<PopupBackground>();
    pump.Run(1);
}

PopupScene::~PopupScene()
{
    ResetPopupWorld();
}

void PopupScene::UseProbes(const std::vector<PopupType>& types, PopupAnimationType animation)
{
    std::vector<std::string> list(static_cast<std::size_t>(PopupType::COUNT));
    for (PopupType type : types) {
        const std::string name = "Popups/Probe/" + std::to_string(static_cast<int>(type));
        // The builder runs when the prefab is instantiated, after UseProbes has returned, so the
        // animation is captured by value.
        engine::Prefabs::Register(name, [animation](engine::GameObject& object) {
            engine::RectTransform& rect = engine::EnsureRectTransform(object);
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetSizeDelta({400.0f, 300.0f});
            auto& probe = object.AddComponent<ProbePopup>();
            probe.appearAnimType = probe.disappearAnimType = animation;
        });
        list[static_cast<std::size_t>(type)] = name;
    }
    // Both providers get the same list, so orientation does not matter; a later call replaces the
    // list instead of adding to it.
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(list), PopupTemplateProvider(list));
}

ProbePopup* PopupScene::Open(PopupType type, bool shouldCloseOthers)
{
    // Null when the manager opens nothing, as for a type already on top, or when the popup is no
    // ProbePopup; the frame runs either way.
    auto* popup = dynamic_cast<ProbePopup*>(manager->OpenPopup(type, shouldCloseOthers));
    pump.Run(1);
    return popup;
}

int PopupScene::DimmerCount() const
{
    return dimmer->PopupCount();
}

bool PopupScene::DimmerShown() const
{
    return dimmer->GetGameObject().ActiveSelf();
}

engine::Button* PopupScene::DimmerButton() const
{
    return dimmer->GetComponent<engine::Button>();
}

} // namespace solitaire::testing
