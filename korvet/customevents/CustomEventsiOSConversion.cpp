/*
 * Imports the counters, dates and sent-event names kept under an older app's preference keys into
 * the event engine's record. Initialize creates the single instance and loads its flag record from
 * the data cache, and Migrate then gathers the old values, applies them through the engine
 * interface and saves both records. The saved flag stops a later unforced run from adding the
 * counters twice. The state text reads the same keys without changing anything, and a small mock
 * of the engine interface closes the code.
 */
#include "korvet/customevents/CustomEventsiOSConversion.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugColor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace korvet {

namespace {

// Owns the instance, created empty on first use. Instance hands out a plain pointer, which dangles
// once SetInstance replaces the object.
std::unique_ptr<CustomEventsiOSConversion>& Slot()
{
    static std::unique_ptr<CustomEventsiOSConversion> instance;
    return instance;
}

// Ties an old preference key to the trigger it feeds and to the conversion between their units;
// name serves only logs and the state text.
struct Counter {
    const char* key;
    const char* name;
    CustomEventTrigger trigger;
    std::int64_t (*amount)(int value);
};

// Days lose one because a new record already starts with DailySession at 1: 5 old days add 4 and
// give 5 again. Minutes become seconds, so 10 adds 600, and widening to 64 bits before multiplying
// keeps large values from overflowing an int.
const Counter Counters[] = {
    {CustomEventsiOSConversion::NUM_OPENS_KEY, "NUM_OPENS_KEY", CustomEventTrigger::StartSession, [](int v) { return std::int64_t{v}; }},
    {CustomEventsiOSConversion::NUM_DAYS_PLAYED_KEY, "NUM_DAYS_PLAYED_KEY", CustomEventTrigger::DailySession,
     [](int v) { return std::int64_t{v} - 1; }},
    {CustomEventsiOSConversion::MINUTES_PLAYED_KEY, "MINUTES_PLAYED_KEY", CustomEventTrigger::SecondsPlayed,
     [](int v) { return std::int64_t{v} * 60; }},
    {CustomEventsiOSConversion::NUM_GAMES_STARTED_KEY, "NUM_GAMES_STARTED_KEY", CustomEventTrigger::StartGame,
     [](int v) { return std::int64_t{v}; }},
    {CustomEventsiOSConversion::NUM_GAMES_ENDED_KEY, "NUM_GAMES_ENDED_KEY", CustomEventTrigger::EndGame, [](int v) { return std::int64_t{v}; }},
};

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

} // namespace

CustomEventsiOSConversion::CustomEventsiOSConversion(ICustomEventLibIosMig* customEvents) : CustomEventsInstance(customEvents) {}

CustomEventsiOSConversion* CustomEventsiOSConversion::Instance() { return Slot().get(); }

void CustomEventsiOSConversion::SetInstance(std::unique_ptr<CustomEventsiOSConversion> instance) { Slot() = std::move(instance); }

void CustomEventsiOSConversion::Initialize(ICustomEventLibIosMig* customEvents)
{
    // A repeated call keeps the first instance together with its engine pointer and ignores the
    // new argument.
    if (Slot()) return;
    auto created = std::make_unique<CustomEventsiOSConversion>(customEvents);
    created->migrationData = DataCache::LoadData<Data>(DataKey).value_or(Data());
    Slot() = std::move(created);
}

bool CustomEventsiOSConversion::HasData()
{
    // One key is enough, so a partly filled set of old preferences still counts as data.
    for (const char* key : {NUM_OPENS_KEY, NUM_DAYS_PLAYED_KEY, MINUTES_PLAYED_KEY, NUM_GAMES_STARTED_KEY, NUM_GAMES_ENDED_KEY,
                            INSTALATION_DATE_KEY, LAST_DAY_OPENED_KEY, DISPATCHED_CUSTOM_EVENTS})
        if (HasKey(key)) return true;
    return false;
}

void CustomEventsiOSConversion::Migrate(bool force)
{
    if (!force && (!HasData() || migrationData.HasMigrated)) return;
    // Leaving here does not set the flag, so a later call with an engine can still do the import.
    if (!CustomEventsInstance) return;

    // Everything is read and checked before anything is written.
    std::vector<std::string> sentNames;
    if (HasKey(DISPATCHED_CUSTOM_EVENTS) && PreferencesSystem) sentNames = PreferencesSystem->GetDispatchedCustomEvents();
    std::vector<std::pair<CustomEventTrigger, std::int64_t>> amounts;
    for (const Counter& counter : Counters) {
        if (!HasKey(counter.key)) continue;
        const std::optional<int> value = GetIntKey(counter.key);
        if (!value) continue;
        const std::int64_t amount = counter.amount(*value);
        // An old value of 0 days would give -1, and adding it would lower the engine's own count,
        // so it is logged and skipped.
        if (amount < 0) {
            Logger::LogWarningFormat("CustomEventsiOSConversion: {0} = {1} adds nothing", counter.name, *value);
            continue;
        }
        amounts.emplace_back(counter.trigger, amount);
    }
    std::optional<DateTime> installation;
    if (HasKey(INSTALATION_DATE_KEY)) {
        // NaN and infinity are rejected because no date can be made from them. The fraction is cut
        // off, so 1500000000.75 becomes 1500000000.
        if (const std::optional<double> seconds = GetDoubleKey(INSTALATION_DATE_KEY); seconds && std::isfinite(*seconds))
            installation = DateTime::FromUnixSeconds(std::trunc(*seconds));
    }
    std::optional<DateTime> lastDay;
    if (HasKey(LAST_DAY_OPENED_KEY)) {
        const std::string text = GetStringKey(LAST_DAY_OPENED_KEY).value_or("");
        if (!text.empty()) {
            // A day that cannot be parsed is only logged; the rest of the import goes on and the
            // engine keeps its current date.
            try {
                DateTime day = IosMigrationUtility::ParseFromYyyyMmDd(text);
                // Marks the parsed day as UTC so that a later conversion to universal time does
                // not shift it by the local offset.
                day.Kind = DateTimeKind::Utc;
                lastDay = day;
            } catch (const std::exception& e) {
                Logger::LogWarningFormat("CustomEventsiOSConversion: the last day opened '{0}' is left out: {1}", text, e.what());
            }
        }
    }

    CustomEventLibData& data = CustomEventsInstance->GetData();
    // The test keeps names unique, even when the old list repeats one or a forced run imports it
    // again.
    for (const std::string& name : sentNames)
        if (!Contains(data.TriggeredConditions, name)) data.TriggeredConditions.push_back(name);
    // Counters add to what the engine has already counted, while the two dates below replace its
    // values.
    for (const auto& [trigger, amount] : amounts)
        if (amount > 0) CustomEventsInstance->IncreaseEvent(trigger, amount, false);
    if (installation) CustomEventsInstance->GetData().InstalationDate = *installation;
    if (lastDay) CustomEventsInstance->GetData().DailySessionTimeStamp = *lastDay;
    // The flag is saved before the engine's record, so an interruption between the two saves
    // cannot lead a later unforced run to add the counters a second time.
    migrationData.HasMigrated = true;
    Save();
    CustomEventsInstance->Save();
}

void CustomEventsiOSConversion::Save() { DataCache::SaveData(DataKey, migrationData, true); }

void CustomEventsiOSConversion::ClearData()
{
    // Only the flag record is reset; the old preferences and whatever was already imported stay as
    // they are.
    migrationData = Data();
    Save();
}

std::string CustomEventsiOSConversion::GetStateString()
{
    using C = DebugColorHelper;
    const auto flag = [](bool value) { return std::string(value ? "True" : "False"); };
    std::ostringstream text;
    text << "Has Data: " << flag(HasData()) << "\n";
    text << "Has Migrated: " << flag(migrationData.HasMigrated) << "\n";
    text << "int\n";
    // Values are shown as stored, before conversion, so 5 days played appears as 5 although the
    // import would add 4.
    for (const Counter& counter : Counters) {
        const bool has = HasKey(counter.key);
        const std::optional<int> value = has ? GetIntKey(counter.key) : std::nullopt;
        text << "Has data " << counter.name << " -> " << ToString(counter.trigger) << ": " << flag(has)
             << (value ? " Value: " + C::Yellow(std::to_string(*value)) : C::Green(" null")) << "\n";
    }
    text << "double\n";
    {
        const bool has = HasKey(INSTALATION_DATE_KEY);
        // NAN stands for "no value" and covers both a missing key and one that cannot be read as a
        // double.
        const double seconds = has ? GetDoubleKey(INSTALATION_DATE_KEY).value_or(NAN) : NAN;
        text << "Has data INSTALATION_DATE_KEY: " << flag(has) << " ";
        if (!std::isnan(seconds)) {
            std::ostringstream number;
            // The default six digits would print 1500000000 as 1.5e+09; fifteen keep whole seconds
            // readable.
            number.precision(15);
            number << seconds;
            text << number.str() << " " << C::Yellow(DateTime::FromUnixSeconds(seconds).ToString());
        } else {
            text << C::Green(" null");
        }
        text << "\n";
    }
    text << "string\n";
    {
        const bool has = HasKey(LAST_DAY_OPENED_KEY);
        const std::optional<std::string> value = has ? GetStringKey(LAST_DAY_OPENED_KEY) : std::nullopt;
        text << "Has data LAST_DAY_OPENED_KEY: " << flag(has) << (value ? " Value: " + C::Yellow(*value) : C::Green(" null")) << "\n";
    }
    text << "Old System Triggered Events: ";
    if (PreferencesSystem)
        for (const std::string& name : PreferencesSystem->GetDispatchedCustomEvents()) text << name << ", ";
    return text.str();
}

void to_json(nlohmann::json& json, const CustomEventsiOSConversion::Data& data) { json = nlohmann::json{{"HasMigrated", data.HasMigrated}}; }

void from_json(const nlohmann::json& json, CustomEventsiOSConversion::Data& data)
{
    if (!json.is_object()) throw std::invalid_argument("the import record is not an object");
    data = CustomEventsiOSConversion::Data();
    // A missing member leaves the default in place, but one that is not a boolean makes get throw.
    if (const auto it = json.find("HasMigrated"); it != json.end()) data.HasMigrated = it->get<bool>();
}

void MockNativeCustomEvents::IncreaseEvent(CustomEventTrigger trigger, std::int64_t amount, bool)
{
    // Indexing creates a missing trigger at 0 before adding, and the unnamed third argument has no
    // effect in this mock.
    data.Events[trigger] += amount;
}

int MockNativeCustomEvents::NumDaysSinceInstallation() const
{
    const TimeSpan since = DateTime::UtcNow() - data.InstalationDate.ToUniversalTime();
    // Counts full 86400-second spans rather than calendar days, so 47 hours after installation
    // still gives 1.
    return static_cast<int>(since.Ticks / (TimeSpan::TicksPerSecond * 86400));
}

} // namespace korvet
