/*
 * Decides at start-up whether to ask for tracking permission and reports the answer. Initialize
 * does the work in one pass: it hooks the game events, starts the handler that gathers inputs for
 * the next run, makes the provider and decides from the stored record. When no prompt is needed it
 * finishes at once; otherwise the provider's closed event finishes it. Both ways end in
 * NotifyInitFinished.
 */
#include "korvet/privacy/att/AttManager.h"

#include "korvet/core/events/IEventManager.h"
#include "korvet/customevents/CustomEventLib.h"

namespace korvet {

const char* ToString(AttStatus status)
{
    switch (status) {
    case AttStatus::Disabled: return "Disabled";
    case AttStatus::Accepted: return "Accepted";
    case AttStatus::Declined: return "Declined";
    }
    return "Disabled";
}

void AttManager::Initialize(IRemoteConfigSystem* remoteConfigSystem, IEventManager* events,
                            const AppDeclination& appDeclination, IVipStatus* vipStatus, Inventory* inventory)
{
    // Must come before eventManager and _attProvider are replaced, because the stored tokens
    // belong to the old ones.
    Unsubscribe();
    SetStatus(ModuleStatus::Initializing);
    _isNewUser = !CustomEventLib::HasCustomEventsData();

    eventManager = events;
    if (eventManager) {
        roundToken = eventManager->GameRoundFinished().Add([this] {
            if (_attProvider) _attProvider->NotifyRoundComplete();
        });
        gameEndToken = eventManager->GameEnded().Add([this] {
            if (_attProvider) _attProvider->NotifyGameEnd();
        });
    }

    // The old handler goes first, so that its subscriptions and routine end before the new one
    // starts its own.
    dependencyHandler.reset();
    dependencyHandler = AttManagerDependencyHandler::HandleDependencies(*this, remoteConfigSystem, appDeclination,
                                                                        vipStatus, inventory);
    _attProvider = AttProviderFactory::CreateIAttProvider();

    Data inputs;
    if (!_isNewUser) inputs = AttManagerDependencyHandler::CachedData().value_or(Data{});
    _attProvider->Initialize(_isNewUser, inputs.RemoteConfigValue);
    ShowPopup(inputs);
}

std::optional<std::string> AttManager::ProviderVersion() const
{
    if (!_attProvider) return std::nullopt;
    return _attProvider->Version();
}

void AttManager::ShowPopup(const Data& inputs)
{
    // Goes before EvaluateAttNeed, which asks the provider's IsAttAccepted: the editor and test
    // providers answer true there once adverts are off.
    if (inputs.InventoryValue || inputs.VipValue) _attProvider->SetAdsAreDisabled();
    if (!EvaluateAttNeed(inputs)) {
        NotifyInitFinished(AttStatus::Disabled);
        return;
    }
    // Subscribed before ShowAttPopup, since TestAttProvider raises the event inside that call and
    // its answer would otherwise be lost.
    popupClosedToken = _attProvider->OnAttPopupClosed().Add([this](bool accepted) { OnAttPopupClosedHandler(accepted); });
    _attProvider->ShowAttPopup();
    attShown.Invoke();
}

// The remote switch can bring the prompt back for an old user: with DoesHandleAtt, IsAttAccepted
// and RemoteConfigValue all true the result is true, while a new user with the same values gets
// false.
bool AttManager::EvaluateAttNeed(const Data& inputs) const
{
    if (!_attProvider) return false;
    return _attProvider->DoesHandleAtt() && (!_attProvider->IsAttAccepted() || (inputs.RemoteConfigValue && !_isNewUser));
}

void AttManager::OnAttPopupClosedHandler(bool accepted)
{
    if (_attProvider && popupClosedToken) _attProvider->OnAttPopupClosed().Remove(popupClosedToken);
    popupClosedToken = 0;
    NotifyInitFinished(accepted ? AttStatus::Accepted : AttStatus::Declined);
}

void AttManager::NotifyInitFinished(AttStatus status)
{
    // Stored before the event, so a subscriber that reads CurrentAttStatus already gets the new
    // value.
    currentAttStatus = status;
    attStatusChanged.Invoke(status);
    SetStatus(ModuleStatus::Ready);
}

void AttManager::Unsubscribe()
{
    if (eventManager) {
        if (roundToken) eventManager->GameRoundFinished().Remove(roundToken);
        if (gameEndToken) eventManager->GameEnded().Remove(gameEndToken);
    }
    roundToken = gameEndToken = 0;
    if (_attProvider && popupClosedToken) _attProvider->OnAttPopupClosed().Remove(popupClosedToken);
    popupClosedToken = 0;
}

void AttManager::OnDestroy()
{
    Unsubscribe();
    dependencyHandler.reset();
}

} // namespace korvet
