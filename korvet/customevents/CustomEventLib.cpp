/*
 * Counters, rules and sending form one path: Count adds to the record and saves it, CheckTriggers
 * tests the configured rules against the totals, names that pass join the waiting list, and
 * SendAwaitingEvents empties that list once the frameworks are ready and consent is given. Game
 * rounds, the session start, a new remote configuration and a timed loop drive the checks, while
 * playtime only adds to its counter. The record is the shared state, and its two name lists also
 * decide which rules stay in the configuration. Initialize loads it before subscribing, since a
 * callback may count at once.
 */
#include "korvet/customevents/CustomEventLib.h"

#include "engine/core/Application.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Time.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/events/IEventManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/customevents/InvalidDataFixer.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <algorithm>

namespace korvet {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps a record that cannot be read at all aside, as the data cache does with its own records.
void KeepAside(const std::string& id, const std::string& reason)
{
    // Copies the stored text undecoded, so it outlives the next Save, which writes over the
    // record's own key.
    IDataCacheStorage& storage = DataCache::Storage();
    const std::string backup = id + DataCache::BackupSuffix;
    storage.SetString(backup, storage.GetString(id));
    Logger::LogErrorFormat("CustomEventLib: the record '{0}' cannot be read ({1}); it is kept under '{2}' and counting starts anew",
                           id, reason, backup);
}

} // namespace

// ---- Start-up ------------------------------------------------------------------------------------------

void CustomEventLib::Initialize(IRemoteConfigSystem* remote, std::unique_ptr<ICustomEventLibDataProvider> provider,
                                ICustomEventLibFrameworks* frameworks, IEventManager* events)
{
    if (inited) return;
    remoteConfigSystem = remote;
    dataProvider = std::move(provider);
    Frameworks = frameworks;
    eventManager = events;

    LoadRecord();

    // The callbacks hold a handle, so one that fires after the module is gone finds null and does
    // nothing.
    engine::Handle<CustomEventLib> self(this);
    if (remoteConfigSystem) {
        configToken = remoteConfigSystem->OnConfigReady().Add([self] {
            if (CustomEventLib* lib = self.Get()) lib->ApplyRemoteConfig();
        });
        // The configuration may have arrived before the subscription above. Rules applied here see
        // the totals of earlier runs; RegisterSession checks them again with this session counted.
        if (remoteConfigSystem->InitializationFinished() || remoteConfigSystem->InitialFetchDone()) ApplyRemoteConfig();
    }
    if (eventManager) {
        startToken = eventManager->GameRoundStarted().Add([self] {
            if (CustomEventLib* lib = self.Get()) lib->Count(CustomEventTrigger::StartGame, 1, true);
        });
        endToken = eventManager->GameRoundFinished().Add([self] {
            if (CustomEventLib* lib = self.Get()) lib->Count(CustomEventTrigger::EndGame, 1, true);
        });
    }

    engine::GameObject& tracker = engine::GameObject::Create("CustomEventLib - ValueTracker");
    engine::DontDestroyOnLoad(&tracker);
    tracker.AddComponent<CustomEventsPlaytimeTracker>().lib = self;

    StartRoutine(CheckLoop());
    inited = true;
    sdk::CrashReporting::Log("Cel init");
    RegisterSession();
}

// Falls back in steps: the stored record, then what InvalidDataFixer makes of it, then a fresh
// record once the old text is put aside. A missing or empty entry counts as no record, not as a
// broken one, and skips the repair.
void CustomEventLib::LoadRecord()
{
    IDataCacheStorage& storage = DataCache::Storage();
    if (!storage.HasKey(DataId) || storage.GetString(DataId).empty()) {
        data = CustomEventLibData();
        return;
    }
    try {
        const std::optional<std::string> json = DataCache::LoadString(DataId);
        // Thrown to reach the catch below, so undecodable text takes the same repair path as bad
        // JSON.
        if (!json) throw std::runtime_error("not Base64");
        data = DataCache::Deserialize<CustomEventLibData>(*json);
        return;
    } catch (const std::exception& e) {
        Logger::LogWarningFormat("CustomEventLib: the stored record cannot be read ({0}); repairing it", e.what());
    }
    sdk::CrashReporting::Log("CEL data fixed when deserializing");
    try {
        data = InvalidDataFixer::FixData(DataId);
    } catch (const std::exception& e) {
        KeepAside(DataId, e.what());
        data = CustomEventLibData();
    }
}

// A start on another UTC date than the stamp counts a day as well as a session: starts at 23:59
// and 00:01 give two of each. A fresh record already has today's stamp and a day count of 1, so
// the first start adds only a session.
void CustomEventLib::RegisterSession()
{
    const DateTime now = DateTime::UtcNow();
    const DateTime stamp = data.DailySessionTimeStamp.Kind == DateTimeKind::Utc ? data.DailySessionTimeStamp
                                                                                  : data.DailySessionTimeStamp.ToUniversalTime();
    // The whole date is compared, so a start a year later to the day opens a new day too.
    if (now.Year() == stamp.Year() && now.Month() == stamp.Month() && now.Day() == stamp.Day()) {
        Count(CustomEventTrigger::StartSession, 1, true);
        return;
    }
    data.DailySessionTimeStamp = now;
    Save();
    Count(CustomEventTrigger::DailySession, 1, true);
    Count(CustomEventTrigger::StartSession, 1, true);
}

engine::Routine CustomEventLib::CheckLoop()
{
    for (;;) {
        co_await engine::WaitForSecondsRealtime{CheckTriggersIntervalSeconds};
        // An unfocused pass is skipped, not postponed: the next check comes a full interval later.
        if (!engine::Application::IsFocused()) continue;
        try {
            CheckTriggers();
        } catch (const std::exception& e) {
            Logger::LogException(e);   // the loop goes on
        }
    }
}

void CustomEventLib::OnDestroy()
{
    // The raw pointer is used only while the locator still returns that same system; otherwise it
    // may point to a destroyed object.
    if (remoteConfigSystem && configToken && ServiceLocator<IRemoteConfigSystem>::Instance() == remoteConfigSystem)
        remoteConfigSystem->OnConfigReady().Remove(configToken);
    // The hub may already be gone when the program shuts down; its subscribers went with it.
    if (eventManager && static_cast<IEventManager*>(EventManager::Instance()) == eventManager) {
        if (startToken) eventManager->GameRoundStarted().Remove(startToken);
        if (endToken) eventManager->GameRoundFinished().Remove(endToken);
    }
    configToken = startToken = endToken = 0;
}

// ---- Metrics --------------------------------------------------------------------------------------------

int CustomEventLib::NumDaysSinceInstallation() const
{
    // Elapsed periods of 86400 seconds, not calendar dates: 47 hours are 169200 seconds, which
    // gives 1.
    const TimeSpan since = DateTime::UtcNow() - data.InstalationDate.ToUniversalTime();
    return static_cast<int>(since.Ticks / (TimeSpan::TicksPerSecond * 86400));
}

// Without a provider the ratios read 0 and consent reads as not given, so no event goes out.
float CustomEventLib::InterstitialRatio() const { return dataProvider ? dataProvider->InterstitialRatio() : 0.0f; }
float CustomEventLib::AllAdsRatio() const { return dataProvider ? dataProvider->AllAdsRatio() : 0.0f; }
bool CustomEventLib::IsConsentGiven() const { return dataProvider && dataProvider->IsConsentGiven(); }

// ---- Counting -------------------------------------------------------------------------------------------

void CustomEventLib::Count(CustomEventTrigger trigger, std::int64_t amount, bool check)
{
    // A counter not yet in the map starts from zero. Saving comes before the check, so the new
    // total is stored even if the check throws.
    data.Events[trigger] += amount;
    Save();
    if (check) CheckTriggers();
}

// Playtime arrives every few seconds, so it skips the rule check; CheckLoop or the next checked
// event picks it up.
void CustomEventLib::IncreasePlaytime(std::int64_t seconds) { Count(CustomEventTrigger::SecondsPlayed, seconds, false); }
void CustomEventLib::IncreaseEventDebug(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) { Count(trigger, amount, checkEvents); }
void CustomEventLib::IncreaseEvent(CustomEventTrigger trigger, std::int64_t amount, bool checkEvents) { Count(trigger, amount, checkEvents); }

void CustomEventLib::Save()
{
    engine::PreferenceStore::Instance().SetInt(VersionPrefs, CurrentVersion);
    DataCache::SaveData(DataId, data, true);
}

// ---- Rules ----------------------------------------------------------------------------------------------

std::string CustomEventLib::ValidateConditionName(const std::string& name)
{
    // Counted in characters (UTF-8 code points), never cutting one in two.
    std::vector<std::size_t> starts;
    // Bytes of the form 10xxxxxx continue a character; every other byte starts one.
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= RuleNameMaxLength) return name;
    // starts[39] is the offset of the 40th character, so 39 remain: 41 two-byte letters are cut to
    // 78 bytes.
    return name.substr(0, starts[RuleNameMaxLength - 1]);
}

void CustomEventLib::Prune(CustomEventsRemoteConfig& rules) const
{
    // Matching is by name alone, so a new rule that reuses a sent event's name is dropped too.
    // Empty entries stay, and loops over Conditions must test for them.
    std::erase_if(rules.Conditions, [this](const std::optional<ComposedRule>& rule) {
        return rule && (Contains(data.WaitingToBeSentEvents, rule->Name) || Contains(data.TriggeredConditions, rule->Name));
    });
}

void CustomEventLib::ApplyRemoteConfig(const std::string& json)
{
    // Parsed into a local value, so a throw leaves `config` untouched. Names are cut before
    // pruning because the record's lists hold the cut form.
    CustomEventsRemoteConfig rules = DataCache::Deserialize<CustomEventsRemoteConfig>(json);
    for (auto& rule : rules.Conditions)
        if (rule) rule->Name = ValidateConditionName(rule->Name);
    Prune(rules);
    config = std::move(rules);
}

void CustomEventLib::ApplyRemoteConfig()
{
    if (!remoteConfigSystem) return;
    const std::optional<std::string> text = remoteConfigSystem->GetValueString(RemoteConfigKey);
    // A missing or empty value leaves the current rules in place; it does not clear them.
    if (!text || text->empty()) return;
    try {
        ApplyRemoteConfig(*text);
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("CustomEventLib: \"{0}\" cannot be read ({1}); the rules in force stay", RemoteConfigKey, e.what());
        return;
    }
    Save();
    CheckTriggers();
}

void CustomEventLib::CheckTriggers()
{
    Prune(config);
    bool anyPassed = false;
    for (const auto& rule : config.Conditions) {
        if (!rule) continue;
        bool passed = false;
        try {
            // A throw counts as not passed, so one bad rule does not stop the others, and it is
            // tried again at the next check.
            passed = rule->Check(*this);
        } catch (const std::exception& e) {
            Logger::LogErrorFormat("CustomEventLib: the rule '{0}' cannot be checked: {1}", rule->Name, e.what());
        }
        if (!passed) continue;
        anyPassed = true;
        // Two rules may share a name within one pass; the second adds nothing.
        if (!Contains(data.WaitingToBeSentEvents, rule->Name)) data.WaitingToBeSentEvents.push_back(rule->Name);
    }
    if (anyPassed) {
        Save();
        Prune(config);
    }
    // Tried even when nothing passed, since names from an earlier check or run may still be
    // waiting.
    SendAwaitingEvents();
}

void CustomEventLib::SendAwaitingEvents()
{
    if (data.WaitingToBeSentEvents.empty() || !Frameworks || !Frameworks->AreFrameworksReady()) return;
    if (!IsConsentGiven()) return;
    for (const std::string& name : data.WaitingToBeSentEvents) {
        if (Contains(data.TriggeredConditions, name)) continue;
        data.TriggeredConditions.push_back(name);   // before sending: never sent twice
        // A failed send is not repeated: the name is already marked as triggered, and the waiting
        // list is cleared after the loop.
        try {
            Frameworks->SendEvent(name);
        } catch (const std::exception& e) {
            Logger::LogException(e);
        }
    }
    data.WaitingToBeSentEvents.clear();
    Save();
}

// ---- Stored state ---------------------------------------------------------------------------------------

bool CustomEventLib::HasCustomEventsData() { return engine::PreferenceStore::Instance().HasKey(DataId); }

std::optional<int> CustomEventLib::GetStoredVersion()
{
    engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
    if (!prefs.HasKey(VersionPrefs)) return std::nullopt;
    return prefs.GetInt(VersionPrefs);
}

void CustomEventLib::ClearData()
{
    // Clears only what is stored: a live module keeps its record in memory, and its next Save
    // writes both keys again.
    engine::PreferenceStore::Instance().DeleteKey(VersionPrefs);
    DataCache::RemoveData(DataId);
}

// ---- Playtime -------------------------------------------------------------------------------------------

void CustomEventsPlaytimeTracker::Update()
{
    if (!engine::Application::IsFocused()) return;
    // The limit keeps a stall from counting as play: a 30-second frame adds 1.
    playtimeInSeconds += std::min(engine::Time::UnscaledDeltaTime(), limitDeltaTime);
    if (playtimeInSeconds < playtimeSendIntervalInSeconds) return;
    // Subtracting keeps the remainder: 5.25 leaves 0.25 for the next interval. Once is enough, as
    // a frame adds less than an interval.
    playtimeInSeconds -= playtimeSendIntervalInSeconds;
    if (CustomEventLib* engineLib = lib.Get()) engineLib->IncreasePlaytime(static_cast<std::int64_t>(playtimeSendIntervalInSeconds));
}

} // namespace korvet
