/*
 * Shows the legal text and passes the press of the accept button on to a static event, so
 * listeners need no pointer to the view. The view enters itself in the service slot when its
 * singleton is ready, Initialize then wires and fills it, and OnDestruction undoes both the slot
 * and the button binding.
 */
#include "game/view/screens/UserAgreementScreenView.h"

#include "game/logic/controller/GameTexts.h"
#include "game/view/orientation/OrientationManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/config/ICustomMessageSharing.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/config/IFirebaseToken.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/StandInModules.h"

namespace solitaire {

engine::Event<>& UserAgreementScreenView::StaticClickAcceptEvent()
{
    // Created at the first call and kept until the program ends, so listeners can subscribe before
    // the scene exists and stay subscribed after it is gone.
    static engine::Event<> event;
    return event;
}

std::function<void(const std::string&)>& UserAgreementScreenView::ShareMessage()
{
    // The service is looked up at each call, so one installed later is still found; with none the
    // message goes to the log.
    static std::function<void(const std::string&)> share = [](const std::string& message) {
        if (korvet::ICustomMessageSharing* sharing = korvet::ServiceLocator<korvet::ICustomMessageSharing>::Instance())
            sharing->ShareCustomMessage(message);
        else
            korvet::Logger::LogFormat("Share: {0}", message);
    };
    return share;
}

void UserAgreementScreenView::OnSingletonReady()
{
    korvet::ServiceLocator<IUserAgreementScreen>::SetInstance(this);
}

void UserAgreementScreenView::OnDestruction()
{
    // The slot holds a plain pointer to this object. It is cleared only if it still points here,
    // so that a successor's entry survives.
    if (korvet::ServiceLocator<IUserAgreementScreen>::Instance() == this) {
        korvet::ServiceLocator<IUserAgreementScreen>::SetInstance(nullptr);
    }
    if (m_ButtonAccept) m_ButtonAccept->onClick.RemoveAll(this);
}

void UserAgreementScreenView::Initialize()
{
    if (m_ButtonAccept) {
        // Removing first keeps a repeated Initialize from raising the accept event twice per
        // press.
        m_ButtonAccept->onClick.RemoveAll(this);
        m_ButtonAccept->onClick.Add(this, &UserAgreementScreenView::OnAcceptClicked);
    }
    SelectOrientation(OrientationManager::CurrentOrientation());
    if (!Content) return;
    // The legal links are the same on every platform.
    const korvet::AppDeclinationManager* declinations = korvet::AppDeclinationManager::Instance();
    // Without a declination the name and both links become empty strings, and the announcement is
    // still shown.
    const korvet::AppDeclination* android = declinations && declinations->Android ? declinations->Android.get() : nullptr;
    Content->text = korvet::Logger::Format(GameTexts::Get(korvet::StringIds::GdprTermsAnnouncement),
                                           android ? android->AppName : std::string(),
                                           android ? android->UserAgreementLink : std::string(),
                                           android ? android->PrivacyAndPolicyLink : std::string());
}

void UserAgreementScreenView::SelectOrientation(engine::ScreenOrientation)
{
    if (engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>()) {
        const int orientation = static_cast<int>(OrientationManager::CurrentOrientation());
        // Maps the enum's number to the scaler's match value: 1 gives 0 (width), 3 gives 1
        // (height).
        scaler->matchWidthOrHeight = static_cast<float>(orientation - 1) * 0.5f;
    }
}

void UserAgreementScreenView::OnAcceptClicked()
{
    StaticClickAcceptEvent().Invoke();
}

void UserAgreementScreenView::LogFirebaseId()
{
    logRequestCount += 1;
    // Calls one to nine only count; the tenth shares and resets the counter to 0.
    if (logRequestCount <= 9) return;
    const korvet::IFirebaseToken* token = korvet::ServiceLocator<korvet::IFirebaseToken>::Instance();
    const std::string id = token ? token->FirebaseTokenID() : std::string();
    ShareMessage()(id.empty() ? std::string("fUID_Token Failed") : "fUID_Token " + id);
    logRequestCount = 0;
}

} // namespace solitaire
