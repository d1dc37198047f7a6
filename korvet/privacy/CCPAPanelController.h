#pragma once

// The library's own privacy panel: three pages of one object (initial, zip code, sale of data),
// wired by itself and destroying its whole object on exit. The game uses its own popups; no code
// creates this panel, and its template ("CCPAPanel") is placed in no scene.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
} // namespace engine

namespace korvet {

class CCPAPanelController : public engine::Component {
public:
    static constexpr const char* TemplateName = "CCPAPanel";

    engine::Handle<engine::GameObject> InitialPanel, EnterZipCodePanel, DisableDataSellPanel;
    engine::Handle<engine::Button> PrivacyAndPolicy, UserAgreement, CaliforniaUser, WithdrawConsent, DontShareData,
        ValidateZipCode, OnConfirm, OnExit;
    engine::Handle<engine::Toggle> DontSellMyData;   // on: do not sell, that is no consent
    engine::Handle<engine::Text> ConsentTextEU, ConsentTextNonEU, ValidationFailMessage;
    engine::Handle<engine::InputField> ZipCode;
    std::string PopupWithdrawTitle = "Withdraw Consent?";
    std::string PopupWithdrawText = "Are you sure you want to withdraw your consent?";
    std::string PopupWithdrawYes = "Yes";
    std::string PopupWithdrawNo = "No";
    bool isEuropean = false;

    static void RegisterTemplate();          // the template, built in code

    void AskWithdraw();
    void CheckZipCode();
    void ConfirmSaleOfData();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace korvet
