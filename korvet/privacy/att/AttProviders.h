#pragma once

// The platform side of the tracking-permission gate: a provider says whether it can show the
// platform's tracking prompt and whether it still needs showing, and shows it. The factory gives
// the Android provider on every platform (no platform here has such a prompt); the test and editor
// providers are given to the gate by injection.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace korvet {

class EditorAttPopupView;

class IAttProvider {
public:
    virtual ~IAttProvider() = default;
    virtual engine::Event<bool>& OnAttPopupClosed() = 0;    // true: tracking allowed
    virtual bool DoesHandleAtt() const = 0;                 // can show a prompt on this platform
    virtual bool IsAttAccepted() const = 0;                 // needs no showing (answered, or no ads)
    virtual std::string Version() const = 0;
    virtual void Initialize(bool isNewUser, bool shouldShowForOldUsers) = 0;
    virtual void SetAdsAreDisabled() = 0;
    virtual void ShowAttPopup() = 0;
    virtual void NotifyRoundComplete() = 0;
    virtual void NotifyGameEnd() = 0;
};

// Handles nothing: the gate decides at once that no prompt is needed.
class AndroidAttProvider : public IAttProvider {
public:
    engine::Event<bool>& OnAttPopupClosed() override { return closed; }
    bool DoesHandleAtt() const override { return false; }
    bool IsAttAccepted() const override { return false; }
    std::string Version() const override { return "AndroidAttProvider"; }
    void Initialize(bool, bool) override {}
    void SetAdsAreDisabled() override {}
    void ShowAttPopup() override {}
    void NotifyRoundComplete() override {}
    void NotifyGameEnd() override {}

private:
    engine::Event<bool> closed;   // never raised
};

// A development provider whose prompt answers at once with AcceptAttOnShow.
class TestAttProvider : public IAttProvider {
public:
    static constexpr const char* TestPopupShownKey = "TestPopupShownKey";
    static inline bool IsProviderEnabled = true;
    static inline bool AcceptAttOnShow = false;

    engine::Event<bool>& OnAttPopupClosed() override { return closed; }
    bool DoesHandleAtt() const override { return IsProviderEnabled; }
    bool IsAttAccepted() const override { return _attAccepted; }
    std::string Version() const override { return "TestAttProvider"; }
    void Initialize(bool, bool) override {}
    void SetAdsAreDisabled() override { _attAccepted = true; }
    void ShowAttPopup() override;
    void NotifyRoundComplete() override {}
    void NotifyGameEnd() override {}
    int ShowCalls = 0;

private:
    bool _attAccepted = false;
    engine::Event<bool> closed;
};

// The provider of the engine's editor on an iOS target: a simulated prompt on the template
// "EditorAttPopupCanvas", remembered under "EditorAttProvider" in the light data cache once answered.
class EditorAttProvider : public IAttProvider {
public:
    static constexpr const char* EditorAttPopupPath = "EditorAttPopupCanvas";
    static constexpr const char* PrefsKey = "EditorAttProvider";

    struct Data {
        bool WasAttShown = false;
    };

    ~EditorAttProvider() override;
    engine::Event<bool>& OnAttPopupClosed() override { return closed; }
    bool DoesHandleAtt() const override;   // inside the editor and for an iOS target
    bool IsAttAccepted() const override { return _areAdsDisabled || _data.WasAttShown; }
    std::string Version() const override { return "EditorAttProvider"; }
    void Initialize(bool isNewUser, bool shouldShowForOldUsers) override;
    void SetAdsAreDisabled() override { _areAdsDisabled = true; }
    void ShowAttPopup() override;   // nothing (logged) when the template cannot be made
    void NotifyRoundComplete() override {}
    void NotifyGameEnd() override {}
    EditorAttPopupView* OpenPopup() const;   // the open prompt, or null

private:
    void Close(bool accepted);
    void Unsubscribe();

    bool _areAdsDisabled = false;
    Data _data;
    engine::Handle<EditorAttPopupView> _editorAttPopupView;
    engine::EventToken allowToken = 0;
    engine::EventToken denyToken = 0;
    engine::Event<bool> closed;
};

void from_json(const nlohmann::json& json, EditorAttProvider::Data& data);
void to_json(nlohmann::json& json, const EditorAttProvider::Data& data);

class AttProviderFactory {
public:
    static std::unique_ptr<IAttProvider> CreateIAttProvider();   // the Android provider unless overridden
    // Tests give the gate another provider; null restores the default.
    static void SetOverride(std::function<std::unique_ptr<IAttProvider>()> factory);
};

} // namespace korvet
