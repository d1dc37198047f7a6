/*
 * Builds a privacy panel in code and runs its buttons. RegisterTemplate hands BuildTemplate to the
 * prefab registry under TemplateName; the builder creates three pages and stores their widgets in
 * the controller's handles. Awake then attaches the click actions, and Start picks the widgets for
 * the user's region and shows the first page. The choices end in ConsentManager, either after a
 * native confirmation popup or from the sale toggle. Widgets and services are looked up at the
 * moment of use and skipped when absent.
 */
#include "korvet/privacy/CCPAPanelController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"

namespace korvet {

namespace {

void OpenLink(bool privacy)
{
    const AppDeclinationManager* manager = AppDeclinationManager::Instance();
    const AppDeclination* declination = manager ? &manager->GetDeclinationForCurrentPlatform() : nullptr;
    // Without a manager the link stays empty and ends in the warning below, as an empty configured
    // link does.
    const std::string url = declination ? (privacy ? declination->PrivacyAndPolicyLink : declination->UserAgreementLink) : "";
    if (url.empty() || !UrlOpener::Open(url)) engine::Log::Warning("CCPA panel: could not open the link '" + url + "'");
}

void Show(const engine::Handle<engine::GameObject>& object, bool shown)
{
    // An empty handle, or one whose object is gone, is ignored, so a panel that lacks a widget
    // still works.
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

template <class T> void ShowComponent(const engine::Handle<T>& component, bool shown)
{
    // Switches the whole game object, so a button disappears together with its face and label.
    if (T* c = component.Get()) c->GetGameObject().SetActive(shown);
}

// ---- Template --------------------------------------------------------------------------------------

engine::GameObject& Page(const std::string& name, engine::GameObject& root)
{
    // Every page is stretched over the same root, so the pages lie on top of one another and
    // visibility alone separates them.
    engine::GameObject& page = engine::CreateUiObject(name, &root.GetTransform());
    engine::EnsureRectTransform(page).Stretch();
    return page;
}

// A child of `size` centred horizontally, `y` below the page's top edge.
engine::GameObject& TopAnchored(const std::string& name, engine::GameObject& page, engine::Vector2 size, float y)
{
    return engine::CreateUiRect(name, &page.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, size).GetGameObject();
}

engine::Button& PanelButton(const std::string& name, engine::GameObject& page, float y, const std::string& text)
{
    // The buttons are 60 high, so callers that step y by 70 leave a gap of 10; y is negative to go
    // down.
    engine::GameObject& object = TopAnchored(name, page, {420.0f, 60.0f}, y);
    engine::Image& face = object.AddComponent<engine::Image>();
    face.color = engine::Color{0.26f, 0.32f, 0.40f, 1.0f};
    engine::Button& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    engine::GameObject& label = engine::CreateUiObject("Label", &object.GetTransform());
    engine::EnsureRectTransform(label).Stretch();
    engine::Text& text_ = label.AddComponent<engine::Text>();
    text_.text = text;
    text_.fontSize = 24.0f;
    text_.alignment = engine::TextAnchor::MiddleCenter;
    // The label covers the whole button, so it lets pointer hits through to the face, which is the
    // button's target graphic.
    text_.raycastTarget = false;
    return button;
}

engine::Text& PanelText(const std::string& name, engine::GameObject& page, float y, const std::string& text)
{
    engine::GameObject& object = TopAnchored(name, page, {440.0f, 80.0f}, y);
    engine::Text& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = 20.0f;
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

void BuildTemplate(engine::GameObject& root)
{
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({520.0f, 620.0f});
    root.AddComponent<engine::Image>().color = engine::Color{0.11f, 0.16f, 0.20f, 0.96f};
    engine::GameObject& initial = Page("InitialPanel", root);
    engine::GameObject& zip = Page("EnterZipCodePanel", root);
    engine::GameObject& sell = Page("DisableDataSellPanel", root);
    auto& panel = root.AddComponent<CCPAPanelController>();
    // Awake and Start work through these handles; a button left unset here would get no click
    // handler.
    panel.InitialPanel = &initial;
    panel.EnterZipCodePanel = &zip;
    panel.DisableDataSellPanel = &sell;
    panel.PrivacyAndPolicy = &PanelButton("PrivacyAndPolicy", initial, -60.0f, "Privacy Policy");
    panel.UserAgreement = &PanelButton("UserAgreement", initial, -130.0f, "User Agreement");
    panel.ConsentTextEU = &PanelText("ConsentTextEU", initial, -220.0f, "You gave your consent to the processing of your data.");
    // Shares its position with ConsentTextEU and is created empty, so the two do not draw over
    // each other.
    panel.ConsentTextNonEU = &PanelText("ConsentTextNonEU", initial, -220.0f, "");
    panel.WithdrawConsent = &PanelButton("WithdrawConsent", initial, -310.0f, "Withdraw consent");
    panel.DontShareData = &PanelButton("DontShareData", initial, -380.0f, "Stop sharing my data");
    panel.CaliforniaUser = &PanelButton("CaliforniaUser", initial, -450.0f, "California residents");
    panel.OnExit = &PanelButton("OnExit", initial, -540.0f, "Close");
    engine::GameObject& field = TopAnchored("ZipCode", zip, {300.0f, 60.0f}, -100.0f);
    field.AddComponent<engine::Image>().color = engine::Color{0.95f, 0.95f, 0.92f, 1.0f};
    auto& input = field.AddComponent<engine::InputField>();
    input.textComponent = &PanelText("Text", field, 0.0f, "");
    panel.ZipCode = &input;
    panel.ValidationFailMessage = &PanelText("ValidationFailMessage", zip, -180.0f, "This zip code is not in California.");
    panel.ValidateZipCode = &PanelButton("ValidateZipCode", zip, -260.0f, "OK");
    engine::GameObject& toggleObject = TopAnchored("DontSellMyData", sell, {60.0f, 60.0f}, -120.0f);
    toggleObject.AddComponent<engine::Image>().color = engine::Color{0.26f, 0.32f, 0.40f, 1.0f};
    panel.DontSellMyData = &toggleObject.AddComponent<engine::Toggle>();
    panel.OnConfirm = &PanelButton("OnConfirm", sell, -220.0f, "Confirm");
}

} // namespace

void CCPAPanelController::RegisterTemplate() { engine::Prefabs::Register(TemplateName, BuildTemplate); }

void CCPAPanelController::Awake()
{
    // Handlers hold a handle and not this, so a click that arrives after the controller is
    // destroyed finds nothing and does nothing.
    engine::Handle<CCPAPanelController> self(this);
    // The reference to self is used only while Awake runs; the click handler stored in the button
    // takes its own copy.
    const auto on = [&self](const engine::Handle<engine::Button>& button, std::function<void(CCPAPanelController&)> action) {
        if (engine::Button* b = button.Get()) {
            b->onClick.Add([self, action = std::move(action)] {
                if (CCPAPanelController* panel = self.Get()) action(*panel);
            });
        }
    };
    on(PrivacyAndPolicy, [](CCPAPanelController&) { OpenLink(true); });
    on(UserAgreement, [](CCPAPanelController&) { OpenLink(false); });
    // This and the next button ask the same question; outside the editor, Start shows just one of
    // them, depending on the region.
    on(WithdrawConsent, [](CCPAPanelController& panel) { panel.AskWithdraw(); });
    on(DontShareData, [](CCPAPanelController& panel) { panel.AskWithdraw(); });
    on(ValidateZipCode, [](CCPAPanelController& panel) { panel.CheckZipCode(); });
    on(OnConfirm, [](CCPAPanelController& panel) { panel.ConfirmSaleOfData(); });
    // Destroys the panel's whole object rather than hiding it, so reopening needs a new instance.
    on(OnExit, [](CCPAPanelController& panel) { engine::Destroy(&panel.GetGameObject()); });
}

void CCPAPanelController::Start()
{
    isEuropean = ConsentUtilities::IsEuropeanUser();
    const bool editor = engine::Application::IsEditor();
    ShowComponent(ValidationFailMessage, false);
    const ConsentManager* consent = ConsentManager::Instance();
    // The toggle is phrased as a refusal, hence the negation: it starts on when consent is not
    // given or there is no manager. Setting it without notification keeps this initial state from
    // passing for a user's choice.
    if (engine::Toggle* toggle = DontSellMyData.Get()) toggle->SetIsOnWithoutNotify(!(consent && consent->IsConsentGiven()));
    // The editor shows all the regional widgets at once. Elsewhere, a user who is neither European
    // nor American sees DontShareData but not the consent text, WithdrawConsent or CaliforniaUser.
    ShowComponent(ConsentTextEU, isEuropean || editor);
    ShowComponent(WithdrawConsent, isEuropean || editor);
    ShowComponent(DontShareData, !isEuropean || editor);
    ShowComponent(CaliforniaUser, ConsentUtilities::IsAmericanUser() || editor);
    // Sets all three pages explicitly, because the template leaves them all active.
    Show(InitialPanel, true);
    Show(EnterZipCodePanel, false);
    Show(DisableDataSellPanel, false);
    engine::Handle<CCPAPanelController> self(this);
    if (engine::InputField* field = ZipCode.Get()) {
        // Editing the code hides the message about the previous attempt.
        field->onValueChanged.Add([self](std::string) {
            if (CCPAPanelController* panel = self.Get()) ShowComponent(panel->ValidationFailMessage, false);
        });
    }
}

void CCPAPanelController::AskWithdraw()
{
    INativePopups* popups = ServiceLocator<INativePopups>::Instance();
    // Without a popup service the question cannot be asked, so consent stays unchanged.
    if (!popups) return;
    // The answer may come after the panel is closed, so the callback captures nothing and looks up
    // the manager when it runs. Answering no has an empty callback and changes nothing.
    popups->Question(PopupWithdrawTitle, PopupWithdrawText, PopupWithdrawYes,
                     [] { if (ConsentManager* consent = ConsentManager::Instance()) consent->RemoveConsent(); },
                     PopupWithdrawNo, {});
}

void CCPAPanelController::CheckZipCode()
{
    // With no input field an empty text goes through the same check.
    const std::string typed = ZipCode ? ZipCode->GetText() : std::string();
    if (ConsentUtilities::IsZipCodeFromCalifornia(typed)) {
        Show(DisableDataSellPanel, true);
        ShowComponent(ValidationFailMessage, false);
    } else {
        // Hiding it first makes a repeated failure a new activation of the message, even if it is
        // still visible from the last attempt.
        ShowComponent(ValidationFailMessage, false);
        ShowComponent(ValidationFailMessage, true);
    }
}

void CCPAPanelController::ConfirmSaleOfData()
{
    if (ConsentManager* consent = ConsentManager::Instance()) {
        // Follows the same inverted sense as in Start: on means do not sell, so consent is
        // removed, and off gives it.
        if (DontSellMyData && DontSellMyData->IsOn()) {
            consent->RemoveConsent();
        } else {
            consent->GiveConsent();
        }
    }
    // The return to the first page happens even without a consent manager, so the user is not left
    // on the sale page.
    Show(InitialPanel, true);
    Show(DisableDataSellPanel, false);
}

} // namespace korvet
