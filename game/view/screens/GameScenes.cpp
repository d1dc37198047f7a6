/*
 * Registers four scenes under fixed numbers and builds the boot, user agreement and splash scenes
 * in code; the game scene's content comes from a callback. RegisterGameScenes installs the
 * services before it registers the builders, so they are in place when a scene is built. The boot
 * scene creates the objects that outlive scene changes. The two screen builders each make a canvas
 * for the current orientation, put a view component on it and hand that view pointers to the
 * widgets it works with.
 */
#include "game/view/screens/GameScenes.h"

#include "game/logic/controller/GameTexts.h"
#include "game/view/analytics/SolitaireAnalytics.h"
#include "game/logic/ports/IGameAds.h"
#include "game/view/ads/KorvetGameAds.h"
#include "game/view/ui/UIManager.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/settings/ILegacyPreferences.h"
#include "game/logic/ports/IThemeCatalog.h"
#include "game/logic/settings/NativeLegacyPreferences.h"
#include "game/logic/flow/StateMachine.h"
#include "game/logic/rules/TimeClock.h"
#include "game/view/debug/DebugMenuSetup.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/screens/Main.h"
#include "game/view/screens/ProviderThemeCatalog.h"
#include "game/view/screens/SplashScreenView.h"
#include "game/view/screens/UserAgreementScreenView.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/utilities/UiComponents.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/localization/Localization.h"
#include "korvet/native/Native.h"

namespace solitaire {

namespace {

// These are the keys the scenes are registered under, so they must stay distinct, and code that
// loads a scene by number depends on them.
constexpr int BootScene = 0;
constexpr int UserAgreementScene = 1;
constexpr int SplashScene = 2;
constexpr int GameScene = 3;

const engine::Color background{0.05f, 0.33f, 0.20f, 1.0f};
const engine::Color panel{0.11f, 0.16f, 0.20f, 0.96f};
const engine::Color accent{0.24f, 0.62f, 0.36f, 1.0f};
const engine::Color text{0.96f, 0.96f, 0.94f, 1.0f};

// A screen-space canvas scaled against a screen of the run's orientation (the views choose the
// side it matches), with the view's components on it.
engine::GameObject& ScreenCanvas(const std::string& name)
{
    engine::GameObject& object = engine::CreateUiObject(name);
    object.AddComponent<engine::Canvas>();
    engine::CanvasScaler& scaler = object.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The orientation is read once, while the canvas is being built; a later rotation does not
    // change the reference size here. Any value other than LandscapeLeft gets the portrait
    // reference.
    const bool landscape = OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft;
    scaler.referenceResolution = landscape ? engine::Vector2{1920.0f, 1080.0f} : engine::Vector2{1080.0f, 1920.0f};
    return object;
}

// A child rectangle of a fixed size (canvas units) centred in its parent.
engine::GameObject& Centered(const std::string& name, engine::GameObject& parent, engine::Vector2 size)
{
    // Both anchors are the parent's centre, so the size is taken as it stands and does not grow
    // with the parent.
    return engine::CreateUiRect(name, &parent.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size).GetGameObject();
}

// A child rectangle spanning (anchorMin..anchorMax) of its parent, inset by `inset` canvas units.
engine::GameObject& Area(const std::string& name, engine::GameObject& parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, float inset = 0.0f)
{
    engine::GameObject& object = engine::CreateUiObject(name, &parent.GetTransform());
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    // The offsets are measured from the two anchor corners, so the upper one is negative to move
    // inwards. In the 1000 by 940 card, anchors from 0.28 to 0.80 with an inset of 56 give a
    // height of 488.8 - 112 = 376.8 and a width of 888.
    rect.SetOffsetMin({inset, inset});
    rect.SetOffsetMax({-inset, -inset});
    return object;
}

// Adds the text component itself, so the object should not have one yet. The returned reference
// lets a caller keep its address or change further settings.
engine::Text& Label(engine::GameObject& object, const std::string& value, float size, engine::TextAnchor alignment)
{
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = value;
    label.fontSize = size;
    label.color = text;
    label.alignment = alignment;
    return label;
}

void InstallServices()
{
    // A service that is already set is kept, so an implementation installed earlier takes
    // precedence and a second call does not replace it.
    if (!korvet::ServiceLocator<IGameAds>::Instance()) {
        korvet::ServiceLocator<IGameAds>::SetInstance(std::make_unique<KorvetGameAds>());
    }
    // The medium rectangle is placed beside popups in the game canvas's proportions.
    korvet::MediumBannerDisplayer::CanvasRatios() = [] {
        return engine::Vector2{UIManager::ScreenToCanvasHeightRatio(), UIManager::ScreenToCanvasWidthRatio()};
    };
    if (!korvet::ServiceLocator<IGameAnalytics>::Instance()) {
        // The analytics object is a singleton, so its address is passed; the services made with
        // make_unique are handed over with their ownership.
        korvet::ServiceLocator<IGameAnalytics>::SetInstance(&SolitaireAnalytics::Instance());
    }
    if (!korvet::ServiceLocator<IThemeCatalog>::Instance()) {
        korvet::ServiceLocator<IThemeCatalog>::SetInstance(std::make_unique<ProviderThemeCatalog>());
    }
    // Only the iOS app replaced an older native app whose preferences are worth reading.
    if (korvet::Native::IsRunOnIos() && !korvet::ServiceLocator<ILegacyPreferences>::Instance()) {
        korvet::ServiceLocator<ILegacyPreferences>::SetInstance(std::make_unique<NativeLegacyPreferences>());
    }
}

} // namespace

// Both objects made here survive scene changes and nothing checks for earlier copies, so this
// scene is meant to be built once per run.
void BuildBootScene(engine::Scene&)
{
    // The library's scene singletons first, so the state machine finds them when it starts.
    engine::GameObject& korvetObject = engine::GameObject::Create("Korvet");
    korvetObject.AddComponent<korvet::AppDeclinationManager>();
    korvetObject.AddComponent<korvet::ApplicationCallbackProvider>();
    korvetObject.AddComponent<korvet::KorvetInitializer>(false);
    engine::DontDestroyOnLoad(&korvetObject);
    CreateDebugMenu();

    // The clock and Main are added before the state machine, so they are already on the object
    // when it joins them.
    engine::GameObject& flow = engine::GameObject::Create("StateMachine");
    flow.AddComponent<TimeClock>();
    flow.AddComponent<Main>();
    flow.AddComponent<StateMachine>();
    engine::DontDestroyOnLoad(&flow);
}

void BuildUserAgreementScene(engine::Scene&)
{
    engine::GameObject& canvas = ScreenCanvas("UserAgreementCanvas");
    UserAgreementScreenView& view = canvas.AddComponent<UserAgreementScreenView>();
    // The background is created before the card, so the card, as the later sibling, lies over it.
    Area("Background", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}).AddComponent<engine::Image>().color = background;

    // At the reference size the card fits both orientations: 40 units remain on either side in
    // portrait (1080 wide) and 70 above and below in landscape (1080 high).
    engine::GameObject& card = Centered("Panel", canvas, {1000.0f, 940.0f});
    card.AddComponent<engine::Image>().color = panel;
    Label(Area("Title", card, {0.0f, 0.80f}, {1.0f, 1.0f}, 32.0f),
          GameTexts::Get(korvet::StringIds::GdprFirstThingsFirst), 58.0f, engine::TextAnchor::MiddleCenter);
    engine::GameObject& content = Area("Content", card, {0.0f, 0.28f}, {1.0f, 0.80f}, 56.0f);
    // The label starts empty and the view receives its address. The hyperlink component goes on
    // the same object, next to the text it serves.
    view.Content = &Label(content, "", 40.0f, engine::TextAnchor::UpperLeft);
    content.AddComponent<korvet::SimpleOpenHyperlinks>();

    // These anchors make the button 700 by 131.6 units, inside the bottom 0.28 of the card that
    // the content area leaves free.
    engine::GameObject& accept = Area("AcceptButton", card, {0.15f, 0.07f}, {0.85f, 0.21f});
    engine::Image& face = accept.AddComponent<engine::Image>();
    face.color = accent;
    engine::Button& button = accept.AddComponent<engine::Button>();
    // The button shows its states on this image, so the image has to exist before it is assigned.
    button.targetGraphic = &face;
    // The label covers the whole button; with its raycast target off, touches pass through to the
    // image behind it.
    Label(Area("Label", accept, {0.0f, 0.0f}, {1.0f, 1.0f}), GameTexts::Get(korvet::StringIds::GdprAccept), 52.0f,
          engine::TextAnchor::MiddleCenter)
        .raycastTarget = false;
    // No click handler is attached here; the view gets the button through this pointer.
    view.m_ButtonAccept = &button;
}

void BuildSplashScene(engine::Scene&)
{
    engine::GameObject& canvas = ScreenCanvas("SplashCanvas");
    engine::GameObject& picture = Area("Splash", canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Image& image = picture.AddComponent<engine::Image>();
    // The picture is stretched to the full canvas, even when the screen's proportions differ from
    // its own.
    image.preserveAspect = false;
    SplashScreenView& view = canvas.AddComponent<SplashScreenView>();
    view.splashScreenImage = &image;
    // Only the picture of the current orientation is decoded; the view loads the other itself
    // should the orientation change before it starts.
    if (OrientationManager::CurrentOrientation() == engine::ScreenOrientation::LandscapeLeft) {
        // The flag passed to Picture is true for landscape and false for portrait, and must match
        // the field being filled.
        view.landscapeSplashScreen = SplashScreenView::Picture(true);
    } else {
        view.portraitSplashScreen = SplashScreenView::Picture(false);
    }
}

// Has to run before the first scene is loaded. An empty callback is accepted and leaves the game
// scene without content. The result is true in every case.
bool RegisterGameScenes(std::function<void(engine::Scene&)> gameSceneContent)
{
    InstallServices();
    RegisterDebugPages();
    engine::SceneManager::Register(BootScene, "Boot", BuildBootScene);
    engine::SceneManager::Register(UserAgreementScene, "UserAgreement", BuildUserAgreementScene);
    engine::SceneManager::Register(SplashScene, "Splash", BuildSplashScene);
    // The callback is moved into the stored function, so the parameter must not be used after
    // this. Whatever it captures by reference has to live as long as the scene stays registered.
    engine::SceneManager::Register(GameScene, "Game", [content = std::move(gameSceneContent)](engine::Scene& scene) {
        if (content) content(scene);
    });
    return true;
}

} // namespace solitaire
