#pragma once

// The short dialogs: the new-game and quit confirmations, the two-second notification, the
// privacy popup, the rich-text popups (the rules) and the blocked-game popup.

#include "game/view/ads/PopupAds.h"
#include "game/view/popups/BasePopup.h"
#include "korvet/localization/StringIds.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace korvet {
class AppDeclinationManager;
}

namespace solitaire {

// The two confirmations share one design: scaled to the medium rectangle's width plus 5 %, with a
// height of their own when an advert is loaded (it is shown below the buttons, inside the popup),
// and the buttons held back for a second while the advert is shown.
class ConfirmationPopup : public BasePopup {
public:
    float popupHeightWithBanner = 0.0f, popupHeightWithoutBanner = 0.0f;
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    ConfirmationPopup(const char* banReason, float bannerYLocalPosition) : footerBan(banReason), bannerY(bannerYLocalPosition) {}
    void Start() override;   // Prepare, the buttons hidden, the sizing, then Appear
    void OnDestroy() override;
    virtual void BindButtons() = 0;
    virtual std::vector<engine::Button*> Buttons() const = 0;

private:
    void OnPopupAppeared();
    engine::Routine ShowButtons(float delay);
    PopupAds::FooterBan footerBan;
    float bannerY;
    bool withBanner = false;
};

class NewGamePopup : public ConfirmationPopup {
public:
    static constexpr int bannerYLocalPosition = 184;   // the advert's centre below the popup's, at scale 1
    NewGamePopup() : ConfirmationPopup("NewGame popup", bannerYLocalPosition) {}
    engine::Handle<engine::Button> newGameButton, restartButton, cancelButton;

protected:
    void BindButtons() override;
    std::vector<engine::Button*> Buttons() const override;
};

class QuitGamePopup : public ConfirmationPopup {
public:
    static constexpr int bannerYLocalPosition = 194;
    QuitGamePopup() : ConfirmationPopup("QuitGame popup", bannerYLocalPosition) {}
    engine::Handle<engine::Text> infoPanel;
    engine::Handle<engine::Button> quitGameButton, cancelButton;

protected:
    void BindButtons() override;
    std::vector<engine::Button*> Buttons() const override;
};

class NotificationPopup : public BasePopup {
public:
    static constexpr float displayDuration = 2.0f;
    engine::Handle<engine::Text> notificationLocalisedContent;
    void Initialize(korvet::StringIds notificationContent);
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override {} // swallowed while the notice is on top

protected:
    void Start() override;

private:
    engine::Routine CloseLater();
};

// The plain privacy popup: the user agreement and privacy policy of the running platform, and the
// consent withdrawal question (whose preferred, safe answer is "no").
class PrivacyPopup : public BasePopup {
public:
    engine::Handle<engine::Button> closeButton, userAgreementButton, privacyPolicyButton, withdrawButton;
    engine::Handle<engine::Text> content;

    struct Links {
        std::string userAgreement;
        std::string privacyPolicy;
    };
    // The links of the platform's configuration (iOS on iOS, Android everywhere else); empty
    // without a manager or its asset.
    static Links LinksFor(const korvet::AppDeclinationManager* manager, bool runningOnIos);
    static Links CurrentLinks();
    // The popup's template: a titled panel with the two links, the withdrawal and the close button.
    static void BuildTemplate(engine::GameObject& root);
    void OpenUserAgreement();
    void OpenPrivacyPolicy();
    // The native question; "no" is the preferred answer and does nothing, "yes" withdraws.
    void AskWithdraw();
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override;
};

class RichTextDisplayerPopup : public BasePopup {
public:
    bool loadFromFile = false;
    std::string customText;
    std::vector<int> headerSizes;
    int textSize = 35;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> textDisplayer;
    // The text formatted with the header sizes ({0}, {1}, ...; anything else stays as written).
    void Initialize();
    virtual void LoadContent() = 0;
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override;
};

class RulesPopup : public RichTextDisplayerPopup {
public:
    void LoadContent() override;
};

class GameBlockedPopup : public BasePopup {
public:
    engine::Handle<engine::Button> newGameButton, restartButton, wizardButton, closeButton;
    void Initialise();
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Disappear(); }

protected:
    void Start() override;   // Prepare, room for a loaded advert, then Appear
    void OnDestroy() override;

private:
    bool initialised = false;
    bool mrecRoom = false;
    PopupAds::FooterBan GameBlockedVisibilityBan{"GameBlocked popup"};
};

} // namespace solitaire
