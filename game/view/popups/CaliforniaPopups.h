#pragma once

// The privacy screen and its two California follow-ups, popups of the screen manager:
//   - the privacy popup (PRIVACY): the legal links; for European users the consent text and
//     "withdraw consent"; for others "stop sharing data"; for US users either the California
//     button (while consent is given) or the sale-of-data switch (once consent was withdrawn);
//   - the zip-code popup (CALIFORNIA): a California zip code leads to
//   - the sale-of-data popup (ALLOW_SEND_DATA): its switch gives or withdraws consent.
// Withdrawing (or stopping data sharing) on the first page, once confirmed, ends the licence: the
// settings flow's WithdrawConsentClickedEvent is raised and analytics collection switched off.

#include "game/view/popups/BasePopup.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace engine

namespace solitaire {

class CCPAZipViewController;

// Draws an on/off switch: its picture and the word on it.
struct ConsentSwitch {
    engine::Handle<engine::Image> face;
    engine::Handle<engine::Text> label;
    void UpdateToogleGraphics(bool isOn) const;
    engine::GameObject* Row() const;        // the switch's parent object
};

class CCPAPanelControllerAlternative : public BasePopup {
public:
    static constexpr const char* WithdrawTitle = "Withdraw Consent?";
    static constexpr const char* StopSharingTitle = "Stop Sharing Data?";
    static std::string WithdrawMessage();
    static std::string StopSharingMessage();

    engine::Handle<engine::GameObject> EnterZipCodePanel;
    engine::Handle<engine::Button> PrivacyAndPolicy, UserAgreement, CaliforniaUser, WithdrawConsent, DontShareData, BackButton;
    ConsentSwitch DontSellMyDataFirstPage;
    engine::Handle<engine::Button> SellDataToggleButton;
    bool m_ConsentGiven = false;
    bool m_ToggleIsOn = false;
    engine::Handle<engine::Text> ConsentTextEU, ConsentTextNonEU;
    std::vector<engine::Handle<engine::GameObject>> DividersForEUText;

    static void BuildTemplate(engine::GameObject& root);

    void Initialize();
    void SetBottomButtonsDependingOnAcceptedState();
    void SetConsent();                      // the first page's switch was clicked
    void AskWithdraw();                     // European
    void AskStopSharing();                  // everyone else
    static void OnWithdrawConfirmed();
    void OpenZipCode();

    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override { Prepare(); }    // appears through Initialize
};

class CCPAZipViewController : public BasePopup {
public:
    engine::Handle<engine::InputField> ZipCode;
    engine::Handle<engine::Text> ValidationFailMessage;
    engine::Handle<engine::GameObject> DisableDataSellPanel;
    engine::Handle<engine::Button> ValidateZipCode;

    static void BuildTemplate(engine::GameObject& root);

    void Initialize();
    void OnValidateChoice();
    bool ValidationFailShown() const;

    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override { Prepare(); }
};

class CCPASellDataViewController : public BasePopup {
public:
    ConsentSwitch DontSellMyData;
    engine::Handle<engine::Button> ToggleButton;
    engine::Handle<engine::Button> BackButton;
    bool m_ConsentGivenCCPA = false;
    bool m_ToggleIsOn = false;
    engine::Handle<CCPAZipViewController> m_ZipViewController;

    static void BuildTemplate(engine::GameObject& root);

    void Initialize(CCPAZipViewController* zipViewController);
    void SetConsent();
    void HideBoth();
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override { Prepare(); }

private:
    void PointBackButton(bool hideBoth);
};

} // namespace solitaire
