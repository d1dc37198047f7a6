/*
 * Keeps a stored record of launches, events and answers, and opens the platform popup when that
 * record meets the conditions. Initialize has to come first: it loads the record and creates the
 * popup, and without a record an event is ignored. An accepted event updates the record, may show
 * the prompt and then saves. The popup's answers return as events that change the same record and
 * save it again.
 */
#include "korvet/apprating/AppRatingModule.h"

#include "engine/core/Application.h"
#include "korvet/apprating/AppRatingPopups.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/native/Native.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {

// The local static is built on first use, so it is ready whenever it is called.
std::optional<std::string>& VersionOverride()
{
    static std::optional<std::string> version;
    return version;
}

constexpr std::int64_t TicksPerDay = 86400 * TimeSpan::TicksPerSecond;

// Local time now minus a stored date, in ticks.
std::int64_t TicksSince(std::int64_t storedDate)
{
    // Both sides are local time, otherwise the zone offset would enter the difference. A clock set
    // back behind the stored date gives a negative result, which fails the day tests below.
    return DateTime::Now().Ticks - DateBinary::FromLong(storedDate).ToLocalTime().Ticks;
}

} // namespace

// ---- Record ----------------------------------------------------------------------------------------

void to_json(nlohmann::json& json, const AppRatingStoredData& data)
{
    // An unset version is written as null, which from_json skips, so the unset state survives a
    // round trip.
    json = {{"LaunchCount", data.LaunchCount},
            {"EventCount", data.EventCount},
            {"RateClicked", data.RateClicked},
            {"DontShow", data.DontShow},
            {"DateReminderPressed", data.DateReminderPressed},
            {"DateFirstLaunched", data.DateFirstLaunched},
            {"AppVersion", data.AppVersion ? nlohmann::json(*data.AppVersion) : nlohmann::json()}};
}

// A missing key keeps the value already in data, so a record without a newer field still loads. A
// flag or version of the wrong type throws.
void from_json(const nlohmann::json& json, AppRatingStoredData& data)
{
    if (!json.is_object()) throw std::invalid_argument("the rating record is not an object");
    if (const auto it = json.find("LaunchCount"); it != json.end()) data.LaunchCount = JsonNumbers::ToInt32(*it, "LaunchCount");
    if (const auto it = json.find("EventCount"); it != json.end()) data.EventCount = JsonNumbers::ToInt32(*it, "EventCount");
    if (const auto it = json.find("RateClicked"); it != json.end()) data.RateClicked = it->get<bool>();
    if (const auto it = json.find("DontShow"); it != json.end()) data.DontShow = it->get<bool>();
    if (const auto it = json.find("DateReminderPressed"); it != json.end())
        data.DateReminderPressed = JsonNumbers::ToInt64(*it, "DateReminderPressed");
    if (const auto it = json.find("DateFirstLaunched"); it != json.end())
        data.DateFirstLaunched = JsonNumbers::ToInt64(*it, "DateFirstLaunched");
    if (const auto it = json.find("AppVersion"); it != json.end() && !it->is_null()) data.AppVersion = it->get<std::string>();
}

std::optional<AppRatingModule::StoredData> AppRatingModule::LoadData() const
{
    return DataCacheLite::LoadData<StoredData>(DataPrefsKey);
}

// A failed write is logged and not passed on; the record in memory stays valid and the next save
// writes it whole.
void AppRatingModule::SaveData()
{
    if (!Data) return;
    try {
        DataCacheLite::SaveData(DataPrefsKey, *Data);
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("AppRating: the record cannot be written ({0})", e.what());
    }
}

// ---- Prompt ----------------------------------------------------------------------------------------

void AppRatingModule::Initialize()
{
    Data = LoadData().value_or(StoredData());
    popup = AppRatingPopupFactory::CreateImplementation();
    // The editor and dummy popups report no answers, so the cast gives null for them and nothing
    // is subscribed.
    if (auto* custom = dynamic_cast<IAppRatingCustomPopup*>(popup.get())) {
        // The callbacks hold a handle instead of this, so that an answer arriving without a living
        // module is dropped.
        engine::Handle<AppRatingModule> self(this);
        custom->Rated.Add([self] { if (AppRatingModule* m = self.Get()) m->CustomPopupOnRated(); });
        custom->NeverRemind.Add([self] { if (AppRatingModule* m = self.Get()) m->PopupOnNeverRemind(); });
        custom->RemindMeLater.Add([self] { if (AppRatingModule* m = self.Get()) m->PopupOnRemindMeLater(); });
    }
}

void AppRatingModule::RegisterEventAndTryToShowPopup()
{
    // DontShow is final: a new app version clears RateClicked below but not this flag.
    if (!Data || Data->DontShow) return;
    StoredData& data = *Data;
    data.EventCount = SaturatingAdd(data.EventCount, 1);
    const std::string version = AppVersionText();
    // An unset version also differs, so a fresh record starts here. With 7 events stored for 1.0
    // and 1.1 running, the count becomes 1, not 8 or 9.
    if (data.AppVersion != version) {
        data.LaunchCount = 1;
        data.EventCount = 1;
        data.AppVersion = version;
        data.RateClicked = false;
    } else if (data.RateClicked) {
        return;
    }
    // Set before the conditions are tested, because HasReachedMinDays measures from it. A version
    // change keeps it.
    if (data.DateFirstLaunched == 0) data.DateFirstLaunched = DateBinary::ToLong(DateTime::Now());
    // Showing the prompt does not mark the record; only an answer does. The iOS popup raises
    // RemindMeLater inside this call, so its date is already set when SaveData runs.
    if (Native::IsNetworkAvailable() && HasReachedMinLaunches() && HasReachedMinEvents() && HasReachedMinDays() &&
        HasReachedReminderDay())
        ShowRatingPopup();
    SaveData();
}

void AppRatingModule::ShowRatingPopup()
{
    if (popup) popup->ShowRatingPopup();
    else Logger::LogWarning("AppRating: the prompt cannot be shown before the module has started");
}

bool AppRatingModule::HasReachedMinLaunches() const { return Data && Data->LaunchCount > MinLaunches; }

// The comparison is strict: with MinEvents at 10, a count of 10 fails and 11 passes.
bool AppRatingModule::HasReachedMinEvents() const { return Data && Data->EventCount > MinEvents; }

bool AppRatingModule::HasReachedMinDays() const
{
    return Data && TicksSince(Data->DateFirstLaunched) > static_cast<std::int64_t>(MinDays) * TicksPerDay;
}

bool AppRatingModule::HasReachedReminderDay() const
{
    // Counts full 24-hour spans, not calendar days: after "LATER" at 18:00 the test passes the
    // next day just after 18:00.
    return Data && (Data->DateReminderPressed == 0 || TicksSince(Data->DateReminderPressed) > CooldownDays * TicksPerDay);
}

void AppRatingModule::CustomPopupOnRated()
{
    if (!Data) return;
    // The Android dialog raises Rated for low ratings too, so one star also ends the prompts for
    // this version.
    Data->RateClicked = true;
    SaveData();
}

void AppRatingModule::PopupOnNeverRemind()
{
    if (!Data) return;
    Data->DontShow = true;
    SaveData();
}

void AppRatingModule::PopupOnRemindMeLater()
{
    if (!Data) return;
    Data->DateReminderPressed = DateBinary::ToLong(DateTime::Now());
    SaveData();
}

void AppRatingModule::OnDestroy()
{
    // The comparison keeps another service that has taken the slot in the meantime.
    if (AppRating::Instance() == this) AppRating::SetInstance(nullptr);
}

// ---- Tests and start-up ----------------------------------------------------------------------------

void AppRatingModule::SetAppVersionForTests(std::optional<std::string> version) { VersionOverride() = std::move(version); }

std::string AppRatingModule::AppVersionText() { return VersionOverride().value_or(engine::Application::Version()); }

void AppRatingModule::InstallModuleBinding()
{
    ModuleBinding binding;
    binding.createInstance = [] {
        AppRatingModule* module = AppRatingModule::CreateInstance();
        AppRating::SetInstance(module);
        return static_cast<engine::Component*>(module);
    };
    // Fills the service slot itself, so this step does not rely on createInstance having done so.
    binding.initialize = [](KorvetInitializer&) {
        AppRatingModule* module = AppRatingModule::CreateInstance();
        AppRating::SetInstance(module);
        module->Initialize();
    };
    KorvetModuleBindings::Set("AppRating", std::move(binding));
}

} // namespace korvet
