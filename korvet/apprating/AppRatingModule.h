#pragma once

// Decides when to ask the player for a rating and shows the platform's prompt. One rating event
// per won game; after more than ten events of the running app version, online, when the player has
// neither rated this version nor refused for good and a day has passed since the last "LATER",
// the prompt opens. State: the light data cache's "AppRatingModuleData". Main thread only.

#include "korvet/apprating/IAppRating.h"
#include "korvet/core/modules/Module.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace korvet {

// The stored record. Declared outside the module, so that its default construction is known to the
// standard traits while the module's own definition is still incomplete.
struct AppRatingStoredData {
    int LaunchCount = 0;
    int EventCount = 0;
    bool RateClicked = false;
    bool DontShow = false;
    std::int64_t DateReminderPressed = 0;   // 64-bit date of the last "LATER"; 0 = never
    std::int64_t DateFirstLaunched = 0;     // 64-bit date of the first event ever; 0 = not yet
    std::optional<std::string> AppVersion;  // of the counted events
};

// The debug page works on the module's public operations directly.
class AppRatingModule : public Module<AppRatingModule>, public IAppRating {
public:
    static constexpr const char* ClassName = "AppRatingModule";
    static constexpr const char* DataPrefsKey = "AppRatingModuleData";
    static constexpr int MinLaunches = 0;
    static constexpr int MinEvents = 10;
    static constexpr int MinDays = 0;
    static constexpr int CooldownDays = 1;

    using StoredData = AppRatingStoredData;

    // ---- IAppRating ---------------------------------------------------------------------------------
    void Initialize() override;
    void RegisterEventAndTryToShowPopup() override;
    void ShowRatingPopup();   // without any condition

    // ---- Record and conditions --------------------------------------------------------------------
    const std::optional<StoredData>& GetData() const { return Data; }
    void SetData(std::optional<StoredData> data) { Data = std::move(data); }
    void SaveData();
    std::optional<StoredData> LoadData() const;
    bool HasReachedMinLaunches() const;
    bool HasReachedMinEvents() const;
    bool HasReachedMinDays() const;
    bool HasReachedReminderDay() const;

    // ---- The dialog's answers ----------------------------------------------------------------------
    void CustomPopupOnRated();
    void PopupOnRemindMeLater();
    void PopupOnNeverRemind();

    IAppRatingPopup* Popup() const { return popup.get(); }

    // ---- Tests and start-up ------------------------------------------------------------------------
    static void SetAppVersionForTests(std::optional<std::string> version);   // none: the build's
    static std::string AppVersionText();
    // Puts the module in place of the "AppRating" stand-in and installs it as the service.
    static void InstallModuleBinding();

protected:
    void OnDestroy() override;   // empties the service slot when it holds this module

private:
    std::optional<StoredData> Data;
    std::unique_ptr<IAppRatingPopup> popup;
};

void to_json(nlohmann::json& json, const AppRatingStoredData& data);
void from_json(const nlohmann::json& json, AppRatingStoredData& data);

} // namespace korvet
