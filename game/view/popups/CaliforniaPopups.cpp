/*
 * Builds and runs three privacy popups that open on top of each other: the privacy page, the
 * zip-code check and the data-sale switch. For each, BuildTemplate creates the objects and stores
 * handles to them, and Initialize later binds the buttons, sets the starting state and calls
 * Appear. The consent itself lives in the ConsentManager; the popups keep a copy for their
 * switches, which read "do not sell" and are therefore on when consent is absent. When the last
 * popup closes the chain, it asks the privacy page to read the consent again.
 */
#include "game/view/popups/CaliforniaPopups.h"

#include "game/logic/controller/GameTexts.h"
#include "game/logic/flow/PopupType.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/ui/UIManager.h"
#include "game/view/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/INativePopups.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/platform/AnalyticsCollection.h"

namespace solitaire {

namespace {

using korvet::StringIds;
using engine::Vector2;

const engine::Color SwitchOn{0.24f, 0.62f, 0.36f, 1.0f};
const engine::Color SwitchOff{0.40f, 0.43f, 0.47f, 1.0f};
const engine::Color WarningText{1.0f, 0.47f, 0.38f, 1.0f};

// Texts of the California screens, from the game's own tables (the library's tables have none).
std::string CaliforniaText(std::string_view key) { return GameTexts::Get(key); }

korvet::ConsentManager* Consent() { return korvet::ConsentManager::Instance(); }
// A missing manager counts as no consent, so the switches then start in the on position.
bool ConsentGiven() { return Consent() && Consent()->IsConsentGiven(); }

void OpenLink(const std::string& url)
{
    // An empty link is not passed to the opener; it ends in the same warning as a link that failed
    // to open.
    if (url.empty() || !korvet::UrlOpener::Open(url)) engine::Log::Warning("privacy: could not open the link '" + url + "'");
}

void SetActive(const engine::Handle<engine::Button>& button, bool active)
{
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(active);
}

// The popup's panel: a dark card of `size` with a title, and a column that stacks what is shown.
engine::Transform& Card(engine::GameObject& root, Vector2 size, const std::string& title)
{
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    ui::Panel(root, ui::Look::Panel());
    engine::GameObject& titleObject = ui::Rect("Title", &root.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -44.0f},
                                               {size.x - 40.0f, 64.0f});
    engine::Text& titleLabel = ui::Label(titleObject, "<b>" + title + "</b>", 32.0f);
    // The title shrinks from 32 down to 14 to fit the card's width, since translated titles vary
    // in length.
    titleLabel.autoSize = true;
    titleLabel.maxFontSize = 32.0f;
    titleLabel.minFontSize = 14.0f;
    engine::GameObject& column = ui::Rect("Column", &root.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::RectTransform& columnRect = engine::EnsureRectTransform(column);
    // The column keeps 30 free on both sides, 86 at the top for the title and 110 at the bottom,
    // where the popups with a Back button place it. In a card of 600 by 660 this leaves 540 by
    // 464.
    columnRect.SetOffsetMin({30.0f, 110.0f});
    columnRect.SetOffsetMax({-30.0f, -86.0f});
    auto& group = column.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 14.0f;
    // The group sets the width and height of its children, and without forced height expansion the
    // rows keep the heights that Item gives them instead of sharing out the spare space.
    group.childControlWidth = true;
    group.childControlHeight = true;
    group.childForceExpandWidth = true;
    group.childForceExpandHeight = false;
    return column.GetTransform();
}

// Makes one row of the column. The height goes into the LayoutElement as both minimum and
// preferred, because the layout group decides the size from there; the width of 0 is replaced by
// the column's.
engine::GameObject& Item(const std::string& name, engine::Transform& column, float height)
{
    engine::GameObject& object = engine::CreateUiObject(name, &column);
    engine::EnsureRectTransform(object).SetSizeDelta({0.0f, height});
    auto& element = object.AddComponent<engine::LayoutElement>();
    element.minHeight = height;
    element.preferredHeight = height;
    return object;
}

engine::Button& ColumnButton(const std::string& name, engine::Transform& column, const std::string& text,
                             const engine::Color& color = ui::Look::Neutral())
{
    engine::GameObject& object = Item(name, column, 62.0f);
    engine::Image& face = ui::Panel(object, color);
    engine::Button& button = object.AddComponent<engine::Button>();
    button.targetGraphic = &face;
    // The label stretches with the button but stays 20 narrower and 6 lower, so long text shrinks,
    // down to size 12, before it touches the edge.
    engine::GameObject& labelObject = ui::Rect("Label", &object.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {-20.0f, -6.0f});
    engine::Text& label = ui::Label(labelObject, text, 24.0f);
    label.autoSize = true;
    label.maxFontSize = 24.0f;
    label.minFontSize = 12.0f;
    return button;
}

// The given font size is the upper limit; longer text shrinks towards 12 inside the fixed height.
engine::Text& ColumnText(const std::string& name, engine::Transform& column, const std::string& text, float height,
                         float fontSize = 22.0f)
{
    engine::GameObject& object = Item(name, column, height);
    engine::Text& label = ui::Label(object, text, fontSize);
    label.autoSize = true;
    label.maxFontSize = fontSize;
    label.minFontSize = 12.0f;
    return label;
}

// A row with a label and the switch; the whole row is the click area.
engine::Button& SwitchRow(const std::string& name, engine::Transform& column, ConsentSwitch& consentSwitch)
{
    engine::GameObject& row = Item(name, column, 70.0f);
    engine::Image& hit = ui::Panel(row, engine::Color{1.0f, 1.0f, 1.0f, 0.06f});
    engine::Button& button = row.AddComponent<engine::Button>();
    button.targetGraphic = &hit;
    // The label gives up 140 of the row's width to the switch: in a 540 wide row it gets 400, and
    // the switch, 96 wide, fits in the rest.
    engine::GameObject& labelObject = ui::Rect("Label", &row.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {-60.0f, 0.0f}, {-140.0f, 0.0f});
    engine::Text& label = ui::Label(labelObject, CaliforniaText("ccpa_do_not_sell"), 22.0f);
    label.autoSize = true;
    label.maxFontSize = 22.0f;
    label.minFontSize = 12.0f;
    label.alignment = engine::TextAnchor::MiddleLeft;
    engine::GameObject& face = ui::Rect("Switch", &row.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-60.0f, 0.0f}, {96.0f, 44.0f});
    // Stores the switch's picture and word in the caller's ConsentSwitch. It is drawn as off here;
    // Initialize sets the real state.
    consentSwitch.face = &ui::Panel(face, SwitchOff);
    // The switch face must not take the click itself, as the button sits on the row.
    consentSwitch.face->raycastTarget = false;
    engine::GameObject& word = ui::Rect("State", &face.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    consentSwitch.label = &ui::Label(word, CaliforniaText("switch_off"), 20.0f);
    return button;
}

} // namespace

// ---- Switch -------------------------------------------------------------------------------------------

void ConsentSwitch::UpdateToogleGraphics(bool isOn) const
{
    if (engine::Image* image = face.Get()) image->color = isOn ? SwitchOn : SwitchOff;
    if (engine::Text* text = label.Get()) text->text = CaliforniaText(isOn ? "switch_on" : "switch_off");
}

// Finds the row as the parent of the switch face, which holds because SwitchRow creates the face
// directly under the row. An extra level between them would make callers hide the wrong object.
// Null when the face is gone.
engine::GameObject* ConsentSwitch::Row() const
{
    engine::Image* image = face.Get();
    engine::Transform* parent = image ? image->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

// ---- Privacy popup ---------------------------------------------------------------------------------------

std::string CCPAPanelControllerAlternative::WithdrawMessage()
{
    return "Are you sure you want to withdraw your consent? \nIf you withdraw your consent, your user license to use "
           "this app will cease automatically";
}

std::string CCPAPanelControllerAlternative::StopSharingMessage()
{
    return "Are you sure you want to stop sharing data? \nIf you stop sharing data, your user license to use this app "
           "will cease automatically";
}

// Creates both the European and the other rows. Which of them are seen is decided in Initialize
// and SetBottomButtonsDependingOnAcceptedState. A European who is not American gets rows of 62,
// 62, 2, 110 and 62 with four gaps of 14, which is 354 of the 464 available.
void CCPAPanelControllerAlternative::BuildTemplate(engine::GameObject& root)
{
    engine::Transform& column = Card(root, {600.0f, 660.0f}, GameTexts::Get(StringIds::ConsentAndPrivacy));
    auto& popup = root.AddComponent<CCPAPanelControllerAlternative>();
    popup.UserAgreement = &ColumnButton("UserAgreement", column, GameTexts::Get(StringIds::GdprUserAgreement));
    popup.PrivacyAndPolicy = &ColumnButton("PrivacyAndPolicy", column, GameTexts::Get(StringIds::GdprPrivacyAndPolicy));
    engine::GameObject& divider = Item("Divider", column, 2.0f);
    ui::Panel(divider, engine::Color{1.0f, 1.0f, 1.0f, 0.25f});
    popup.DividersForEUText.emplace_back(&divider);
    popup.ConsentTextEU = &ColumnText("ConsentTextEU", column, CaliforniaText("ccpa_consent_eu"), 110.0f);
    popup.ConsentTextNonEU = &ColumnText("ConsentTextNonEU", column, "", 60.0f);
    popup.WithdrawConsent = &ColumnButton("WithdrawConsent", column, GameTexts::Get(StringIds::GdprWithdrawConsent));
    popup.DontShareData = &ColumnButton("DontShareData", column, CaliforniaText("ccpa_stop_sharing"));
    popup.CaliforniaUser = &ColumnButton("CaliforniaUser", column, CaliforniaText("ccpa_california_residents"));
    popup.SellDataToggleButton = &SwitchRow("SellData", column, popup.DontSellMyDataFirstPage);
    popup.EnterZipCodePanel = &root;
    popup.BackButton = &ui::TextButton("Back", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 55.0f}, {260.0f, 62.0f},
                                       GameTexts::Get(StringIds::Close), ui::Look::Accent(), 26.0f);
}

// Call once for each opened popup: listeners are added, not replaced, so a second call would make
// one click flip the switch twice. Appear comes last, so the popup enters with its rows already
// chosen.
void CCPAPanelControllerAlternative::Initialize()
{
    m_ConsentGiven = ConsentGiven();
    m_ToggleIsOn = !m_ConsentGiven;
    DontSellMyDataFirstPage.UpdateToogleGraphics(m_ToggleIsOn);
    if (engine::Button* toggle = SellDataToggleButton.Get()) toggle->SetInteractable(true);

    // The listeners capture this handle instead of the raw pointer, so a click that arrives after
    // the popup is destroyed does nothing.
    engine::Handle<CCPAPanelControllerAlternative> self(this);
    const auto bind = [&self](const engine::Handle<engine::Button>& button, void (CCPAPanelControllerAlternative::*action)()) {
        if (engine::Button* b = button.Get()) {
            b->onClick.Add([self, action] {
                if (CCPAPanelControllerAlternative* popup = self.Get()) (popup->*action)();
            });
        }
    };
    bind(SellDataToggleButton, &CCPAPanelControllerAlternative::SetConsent);
    // The links are read at the click, not now, and need nothing from the popup, so no handle is
    // captured.
    if (engine::Button* b = PrivacyAndPolicy.Get()) b->onClick.Add([] { OpenLink(PrivacyPopup::CurrentLinks().privacyPolicy); });
    if (engine::Button* b = UserAgreement.Get()) b->onClick.Add([] { OpenLink(PrivacyPopup::CurrentLinks().userAgreement); });
    bind(BackButton, &CCPAPanelControllerAlternative::Disappear);
    bind(CaliforniaUser, &CCPAPanelControllerAlternative::OpenZipCode);
    bind(DontShareData, &CCPAPanelControllerAlternative::AskStopSharing);
    bind(WithdrawConsent, &CCPAPanelControllerAlternative::AskWithdraw);

    // These rows depend on the region alone and are set once; the ones that also depend on consent
    // are set by the call below, which can be repeated.
    const bool european = korvet::ConsentManager::IsEuropeanUser();
    if (engine::Text* text = ConsentTextEU.Get()) text->GetGameObject().SetActive(european);
    if (engine::Text* text = ConsentTextNonEU.Get()) text->GetGameObject().SetActive(false);
    SetActive(WithdrawConsent, european);
    for (const auto& divider : DividersForEUText) {
        if (engine::GameObject* object = divider.Get()) object->SetActive(european);
    }
    SetBottomButtonsDependingOnAcceptedState();
    Appear();
}

// Reads the consent afresh and picks the matching rows. An American with consent sees the
// California button, an American without it sees the switch, turned on, and others see neither.
// The stop-sharing button depends only on the user not being European. HideBoth calls this again
// after the consent may have changed in the sale popup.
void CCPAPanelControllerAlternative::SetBottomButtonsDependingOnAcceptedState()
{
    const bool european = korvet::ConsentManager::IsEuropeanUser();
    const bool american = korvet::ConsentManager::IsAmericanUser();
    m_ConsentGiven = ConsentGiven();
    m_ToggleIsOn = !m_ConsentGiven;
    SetActive(DontShareData, !european);
    engine::GameObject* row = DontSellMyDataFirstPage.Row();
    if (american) {
        SetActive(CaliforniaUser, m_ConsentGiven);
        if (!m_ConsentGiven) DontSellMyDataFirstPage.UpdateToogleGraphics(true);
        if (row) row->SetActive(!m_ConsentGiven);
    } else {
        SetActive(CaliforniaUser, false);
        if (row) row->SetActive(false);
    }
}

// The switch is the inverse of consent: opened without consent it is on, the first click turns it
// off and gives consent, the second removes it again. The rows are not chosen again here, so the
// switch stays in view and can be turned back.
void CCPAPanelControllerAlternative::SetConsent()
{
    m_ToggleIsOn = !m_ToggleIsOn;
    DontSellMyDataFirstPage.UpdateToogleGraphics(m_ToggleIsOn);
    korvet::ConsentManager* consent = Consent();
    if (!consent) return;
    if (m_ToggleIsOn) {
        consent->RemoveConsent();
    } else {
        consent->GiveConsent();
    }
}

// Shared by both questions. It is static and touches no popup, so the answer may come after the
// privacy page has closed.
void CCPAPanelControllerAlternative::OnWithdrawConfirmed()
{
    SettingsController::WithdrawConsentClickedEvent().Invoke();
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(false);
}

void CCPAPanelControllerAlternative::AskWithdraw()
{
    if (auto* popups = korvet::ServiceLocator<korvet::INativePopups>::Instance()) {
        // The "no" answer has an empty callback, so declining changes nothing. Without a native
        // popup service no question is shown and nothing is withdrawn.
        popups->Question(WithdrawTitle, WithdrawMessage(), "no", {}, "yes", [] { OnWithdrawConfirmed(); });
    }
}

void CCPAPanelControllerAlternative::AskStopSharing()
{
    if (auto* popups = korvet::ServiceLocator<korvet::INativePopups>::Instance()) {
        popups->Question(StopSharingTitle, StopSharingMessage(), "no", {}, "yes", [] { OnWithdrawConfirmed(); });
    }
}

// The privacy page stays open underneath, which is what lets HideBoth find it on top of the stack
// later.
void CCPAPanelControllerAlternative::OpenZipCode()
{
    UIManager* screens = UIManager::Instance();
    if (!screens) return;
    if (auto* zip = dynamic_cast<CCPAZipViewController*>(screens->OpenPopup(PopupType::CALIFORNIA, false))) zip->Initialize();
}

// Joins the stack first and then starts the entrance, which also takes the dimmer.
void CCPAPanelControllerAlternative::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void CCPAPanelControllerAlternative::Disappear()
{
    // The base method ignores a repeated call by itself, but HideSelf does not: without this check
    // a second call would release the dimmer twice and start another exit.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

// ---- Zip-code popup ----------------------------------------------------------------------------------------

void CCPAZipViewController::BuildTemplate(engine::GameObject& root)
{
    engine::Transform& column = Card(root, {600.0f, 470.0f}, CaliforniaText("ccpa_california_residents"));
    auto& popup = root.AddComponent<CCPAZipViewController>();
    ColumnText("Prompt", column, CaliforniaText("ccpa_zip_prompt"), 90.0f);
    engine::GameObject& field = Item("ZipCode", column, 64.0f);
    engine::Image& fieldFace = ui::Panel(field, engine::Color{0.95f, 0.95f, 0.92f, 1.0f});
    auto& input = field.AddComponent<engine::InputField>();
    input.targetGraphic = &fieldFace;
    // Input is restricted to whole numbers of at most five characters, the length of a basic US
    // zip code.
    input.contentType = engine::InputField::ContentType::IntegerNumber;
    input.characterLimit = 5;
    engine::GameObject& textObject = ui::Rect("Text", &field.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {-24.0f, -8.0f});
    engine::Text& text = ui::Label(textObject, "", 30.0f, engine::Color{0.1f, 0.1f, 0.1f, 1.0f});
    input.textComponent = &text;
    engine::GameObject& hintObject = ui::Rect("Placeholder", &field.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {-24.0f, -8.0f});
    // The number is a hint drawn by a separate label. The field itself starts empty, so pressing
    // OK without typing checks an empty string.
    input.placeholder = &ui::Label(hintObject, "90210", 30.0f, engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    popup.ZipCode = &input;
    engine::Text& fail = ColumnText("ValidationFailMessage", column, CaliforniaText("ccpa_zip_fail"), 40.0f);
    fail.color = WarningText;
    popup.ValidationFailMessage = &fail;
    popup.ValidateZipCode = &ColumnButton("ValidateZipCode", column, GameTexts::Get(StringIds::misc_ok), ui::Look::Accent());
    // An empty object placed outside the column so that it takes no row. It starts inactive and is
    // switched on when a zip code is accepted.
    engine::GameObject& marker = engine::CreateUiObject("DisableDataSellPanel", &root.GetTransform());
    marker.SetActive(false);
    popup.DisableDataSellPanel = &marker;
}

void CCPAZipViewController::Initialize()
{
    engine::Handle<CCPAZipViewController> self(this);
    if (engine::Button* validate = ValidateZipCode.Get()) validate->onClick.Add([self] {
            if (CCPAZipViewController* popup = self.Get()) popup->OnValidateChoice();
        });
    // Editing the field hides the failure message at once, so it does not stand beside a code that
    // has not been checked yet.
    if (engine::InputField* field = ZipCode.Get()) field->onValueChanged.Add([self](std::string) {
            if (CCPAZipViewController* popup = self.Get(); popup && popup->ValidationFailMessage) {
                popup->ValidationFailMessage->GetGameObject().SetActive(false);
            }
        });
    // Hidden before Appear, so the message is not seen during the entrance.
    if (engine::Text* fail = ValidationFailMessage.Get()) fail->GetGameObject().SetActive(false);
    Appear();
}

// Reports the message's own active flag, and false when the message no longer exists.
bool CCPAZipViewController::ValidationFailShown() const
{
    return ValidationFailMessage && ValidationFailMessage->GetGameObject().ActiveSelf();
}

// An accepted code opens the sale popup over this one; a refused code shows the failure message
// and leaves the text in place for correction. A missing field is checked as an empty string.
void CCPAZipViewController::OnValidateChoice()
{
    const std::string typed = ZipCode ? ZipCode->GetText() : std::string();
    engine::Text* fail = ValidationFailMessage.Get();
    if (korvet::ConsentManager::IsZipCodeFromCalifornia(typed)) {
        if (engine::GameObject* panel = DisableDataSellPanel.Get()) panel->SetActive(true);
        if (UIManager* screens = UIManager::Instance()) {
            if (auto* sell = dynamic_cast<CCPASellDataViewController*>(screens->OpenPopup(PopupType::ALLOW_SEND_DATA, false))) {
                // Passes itself along so that the sale popup can close both when the user opts
                // out.
                sell->Initialize(this);
            }
        }
        if (fail) fail->GetGameObject().SetActive(false);
    } else if (fail) {
        fail->GetGameObject().SetActive(true);
    }
}

void CCPAZipViewController::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void CCPAZipViewController::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

// ---- Sale-of-data popup --------------------------------------------------------------------------------------

void CCPASellDataViewController::BuildTemplate(engine::GameObject& root)
{
    engine::Transform& column = Card(root, {600.0f, 470.0f}, CaliforniaText("ccpa_do_not_sell"));
    auto& popup = root.AddComponent<CCPASellDataViewController>();
    ColumnText("Explanation", column, CaliforniaText("ccpa_sell_explanation"), 110.0f);
    popup.ToggleButton = &SwitchRow("SellData", column, popup.DontSellMyData);
    popup.BackButton = &ui::TextButton("Back", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 55.0f}, {260.0f, 62.0f},
                                       GameTexts::Get(StringIds::Close), ui::Look::Accent(), 26.0f);
}

// The switch starts on when consent is absent. The back button starts with closing just this
// popup, even then, because nothing has been changed here yet.
void CCPASellDataViewController::Initialize(CCPAZipViewController* zipViewController)
{
    m_ZipViewController = zipViewController;
    m_ConsentGivenCCPA = ConsentGiven();
    m_ToggleIsOn = !m_ConsentGivenCCPA;
    DontSellMyData.UpdateToogleGraphics(m_ToggleIsOn);
    engine::Handle<CCPASellDataViewController> self(this);
    if (engine::Button* toggle = ToggleButton.Get()) {
        toggle->onClick.Add([self] {
            if (CCPASellDataViewController* popup = self.Get()) popup->SetConsent();
        });
        toggle->SetInteractable(true);
    }
    PointBackButton(false);
    Appear();
}

// Besides the consent, the switch decides how far the back button goes. Opened with consent given,
// the first click turns the switch on, removes consent and makes Back close the zip popup too; a
// second click restores the consent and the single step back. The button is redirected even when
// there is no consent manager.
void CCPASellDataViewController::SetConsent()
{
    m_ToggleIsOn = !m_ToggleIsOn;
    DontSellMyData.UpdateToogleGraphics(m_ToggleIsOn);
    korvet::ConsentManager* consent = Consent();
    if (m_ToggleIsOn) {
        if (consent) consent->RemoveConsent();
        PointBackButton(true);
    } else {
        if (consent) consent->GiveConsent();
        PointBackButton(false);
    }
}

void CCPASellDataViewController::PointBackButton(bool hideBoth)
{
    engine::Button* back = BackButton.Get();
    if (!back) return;
    // The old action is cleared first; otherwise each flip of the switch would add one more, and a
    // single press would run them all.
    back->onClick.Clear();
    engine::Handle<CCPASellDataViewController> self(this);
    // hideBoth is captured by value, so the button keeps the choice made at the last flip.
    back->onClick.Add([self, hideBoth] {
        CCPASellDataViewController* popup = self.Get();
        if (!popup) return;
        if (hideBoth) {
            popup->HideBoth();
        } else {
            popup->OnBackButtonPressed();
        }
    });
}

// Closes from the top down. With privacy, zip and sale on the stack, both calls leave the privacy
// page on top, and it then swaps its rows to match the new consent. The order matters: before the
// two popups have left, TopPopup would not be the privacy page, the cast would give null and its
// rows would stay as they were.
void CCPASellDataViewController::HideBoth()
{
    Disappear();
    // The zip popup may have closed already, or may not have been given; either way the handle is
    // empty and this step is skipped.
    if (CCPAZipViewController* zip = m_ZipViewController.Get()) zip->Disappear();
    UIManager* screens = UIManager::Instance();
    if (auto* privacy = screens ? dynamic_cast<CCPAPanelControllerAlternative*>(screens->TopPopup()) : nullptr) {
        privacy->SetBottomButtonsDependingOnAcceptedState();
    }
}

void CCPASellDataViewController::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void CCPASellDataViewController::Disappear()
{
    // Lets HideBoth and the back button both call this without a second exit animation or a second
    // release of the dimmer.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

} // namespace solitaire
