#pragma once

// The tracking-permission gate: settles once per run, early in start-up, whether the platform's
// tracking prompt must be shown, shows it through its provider when it must, and publishes the
// outcome. It keeps its own status: Initializing until the decision, Ready after it (subscribers of
// OnAttStatusChanged still read Initializing). The decision rests on the inputs stored by the
// dependency handler in an earlier run (all false for a new user); the handler, owned here, stores
// this run's for the next. Module "ATT"; main thread only.

#include "korvet/core/modules/Module.h"
#include "korvet/core/modules/ServiceRef.h"
#include "korvet/privacy/att/AttManagerDependencyHandler.h"
#include "korvet/privacy/att/AttProviders.h"

#include <memory>
#include <optional>
#include <string>

namespace korvet {

class AppDeclination;
class IEventManager;
class Inventory;
class IRemoteConfigSystem;
class IVipStatus;

enum class AttStatus : std::int32_t { Disabled = 0, Accepted = 1, Declined = 2 };
const char* ToString(AttStatus status);   // "Disabled", "Accepted", "Declined"

class AttManager : public Module<AttManager> {
public:
    static constexpr const char* ClassName = "AttManager";
    bool UseInternalStatus() const override { return true; }

    // The services are not owned and outlive the gate; any may be null.
    void Initialize(IRemoteConfigSystem* remoteConfigSystem, IEventManager* eventManager,
                    const AppDeclination& appDeclination, IVipStatus* vipStatus, Inventory* inventory);

    AttStatus CurrentAttStatus() const { return currentAttStatus; }
    std::optional<std::string> ProviderVersion() const;   // none without a provider
    engine::Event<>& OnAttShown() { return attShown; }                     // right after the prompt was asked for
    engine::Event<AttStatus>& OnAttStatusChanged() { return attStatusChanged; }   // once, with the decision

protected:
    void OnDestroy() override;

private:
    friend class AttDebugMenu;
    using Data = AttManagerDependencyHandler::Data;

    void ShowPopup(const Data& inputs);
    bool EvaluateAttNeed(const Data& inputs) const;
    void NotifyInitFinished(AttStatus status);
    void OnAttPopupClosedHandler(bool accepted);
    void Unsubscribe();

    AttStatus currentAttStatus = AttStatus::Disabled;
    std::unique_ptr<IAttProvider> _attProvider;
    bool _isNewUser = false;
    std::unique_ptr<AttManagerDependencyHandler> dependencyHandler;
    ServiceRef<IEventManager> eventManager;
    engine::EventToken roundToken = 0;
    engine::EventToken gameEndToken = 0;
    engine::EventToken popupClosedToken = 0;
    engine::Event<> attShown;
    engine::Event<AttStatus> attStatusChanged;
};

} // namespace korvet
