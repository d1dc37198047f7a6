/*
 * Brings up the social SDK and feeds it app events from a persisted queue. Initialize either finds
 * the SDK already running or waits for a callback that ends in OnInitComplete; both successful
 * paths activate the app, set the status to Ready and apply consent. LogAppEvent appends at any
 * time, while Update drains the queue only when the stored record has been read and the status is
 * Ready.
 */
#include "korvet/customevents/FacebookManager.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/Handle.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <stdexcept>

namespace korvet {

namespace {
engine::Handle<FacebookManager> instance;
// A function-local static is built on first use, so settings can be set without depending on the
// order of static initialisation.
sdk::SocialSettings& Settings()
{
    static sdk::SocialSettings settings;
    return settings;
}
} // namespace

FacebookManager* FacebookManager::Instance() { return instance.Get(); }

FacebookManager* FacebookManager::CreateInstance()
{
    if (FacebookManager* existing = Instance()) return existing;
    engine::GameObject& object = engine::GameObject::Create("Korvet - FacebookManager");
    FacebookManager& created = object.AddComponent<FacebookManager>();
    engine::DontDestroyOnLoad(&object);
    instance = engine::Handle<FacebookManager>(&created);
    return &created;
}

void FacebookManager::SetSdkSettings(sdk::SocialSettings settings) { Settings() = std::move(settings); }

void FacebookManager::ResetForTests()
{
    instance.Reset();
    Settings() = sdk::SocialSettings();
}

void FacebookManager::Initialize()
{
    // Any later call returns here, also after an error, so the SDK is not started twice and the
    // queue is not merged twice.
    if (status != ModuleStatus::WaitingInitialization) return;
    status = ModuleStatus::Initializing;
    if (sdk::Social::IsInitialized()) {
        sdk::Social::ActivateApp();
        status = ModuleStatus::Ready;
        sdk::CrashReporting::Log("FB init SUCCESS");
        FollowConsent();
    } else {
        // The overrides below go into a copy, which leaves the shared settings as the start-up set
        // them.
        sdk::SocialSettings settings = Settings();
        settings.logging = false;
        settings.locale = "en_US";
        // Initialisation may finish after this component has gone, so the callback holds a handle
        // and checks it instead of capturing this.
        engine::Handle<FacebookManager> self(this);
        sdk::Social::Init(settings, [self] {
            if (FacebookManager* manager = self.Get()) manager->OnInitComplete();
        });
    }

    // Asked before loading, because loading sets an unreadable record aside; afterwards it could
    // not be told from one that was never stored.
    const bool stored = DataCache::HasData(DataId);
    std::optional<Data> record = LoadData();
    if (!record && stored) {
        // The unreadable record was set aside by the data cache; the queue starts empty.
        sdk::CrashReporting::RecordException("FacebookLoadDataFailureException", "");
    }
    // Events appended before the record was read stay behind the stored ones.
    std::vector<Event> early = std::move(data.EventsQueue);
    // Stored events A and B with an early C end up as A, B, C.
    data = record ? std::move(*record) : Data();
    for (Event& event : early) data.EventsQueue.push_back(std::move(event));
    // Until this is set, LogAppEvent does not save, since that would overwrite the stored queue
    // with the early events alone, and Update sends nothing.
    loaded = true;
}

void FacebookManager::OnInitComplete()
{
    if (!sdk::Social::IsInitialized()) {
        status = ModuleStatus::Error;
        sdk::CrashReporting::RecordException("FacebookInitFailureException", "");
        return;
    }
    sdk::Social::ActivateApp();
    status = ModuleStatus::Ready;
    sdk::CrashReporting::Log("FB init SUCCESS");
    FollowConsent();
}

// Both switches follow consent now and at every change after.
void FacebookManager::FollowConsent()
{
    ConsentManager* consent = ConsentManager::Instance();
    const bool given = consent && consent->IsConsentGiven();
    sdk::Social::SetAutoLogAppEventsEnabled(given);
    sdk::Social::SetAdvertiserTrackingEnabled(given);
    // A non-zero token means the handlers are already registered; returning here prevents a second
    // subscription.
    if (!consent || consentGiven) return;
    // The handlers capture nothing and call static SDK functions, so they do not depend on this
    // component's lifetime.
    consentGiven = consent->OnConsentGiven.Add([](ConsentType) {
        sdk::Social::SetAutoLogAppEventsEnabled(true);
        sdk::Social::SetAdvertiserTrackingEnabled(true);
    });
    consentWithdrawn = consent->OnConsentWithdrawn.Add([](ConsentType) {
        sdk::Social::SetAutoLogAppEventsEnabled(false);
        sdk::Social::SetAdvertiserTrackingEnabled(false);
    });
}

void FacebookManager::LogAppEvent(const std::string& eventName) { LogAppEvent(eventName, nlohmann::json()); }

void FacebookManager::LogAppEvent(const std::string& eventName, const nlohmann::json& parameters)
{
    data.EventsQueue.push_back({eventName, std::nullopt, parameters});
    if (loaded) SaveData(data);
}

void FacebookManager::Update()
{
    if (!loaded || data.EventsQueue.empty() || status != ModuleStatus::Ready) return;
    while (!data.EventsQueue.empty()) {
        // The event leaves the queue before the SDK sees it, so one that throws cannot stay at the
        // front and block those behind it.
        Event event = std::move(data.EventsQueue.front());
        data.EventsQueue.erase(data.EventsQueue.begin());
        try {
            sdk::Social::LogAppEvent(event.Name, event.ValueToSum, event.Parameters);
        } catch (const std::exception& e) {
            Logger::LogErrorFormat("FacebookManager: the event '{0}' is dropped: {1}", event.Name, e.what());
        }
    }
    // One save after the loop records the drained queue, instead of one write per event.
    SaveData(data);
}

std::optional<FacebookManager::Data> FacebookManager::LoadData() { return DataCache::LoadData<Data>(DataId); }

void FacebookManager::SaveData(const Data& record)
{
    engine::PreferenceStore::Instance().SetInt(VersionPrefs, CurrentVersion);
    DataCache::SaveData(DataId, record, true);
}

void FacebookManager::Unsubscribe()
{
    // The consent manager may be absent by now; the tokens are reset either way, so a second call
    // removes nothing.
    if (ConsentManager* consent = ConsentManager::Instance()) {
        if (consentGiven) consent->OnConsentGiven.Remove(consentGiven);
        if (consentWithdrawn) consent->OnConsentWithdrawn.Remove(consentWithdrawn);
    }
    consentGiven = consentWithdrawn = 0;
}

void FacebookManager::OnDestroy() { Unsubscribe(); }

void to_json(nlohmann::json& json, const FacebookManager::Event& event)
{
    json = nlohmann::json{{"Name", event.Name}, {"Parameters", event.Parameters}};
    // An absent value is written as an explicit null; from_json reads a null and a missing key
    // alike as no value.
    json["ValueToSum"] = event.ValueToSum ? nlohmann::json(*event.ValueToSum) : nlohmann::json();
}

void from_json(const nlohmann::json& json, FacebookManager::Event& event)
{
    if (!json.is_object()) throw std::invalid_argument("a queued event is not an object");
    // Starting from a fresh event keeps old field values from showing through where the JSON has
    // no key. Name is the one required key: without it at() throws, which fails the read of the
    // whole queue.
    event = FacebookManager::Event();
    event.Name = json.at("Name").get<std::string>();
    if (const auto it = json.find("ValueToSum"); it != json.end() && !it->is_null()) event.ValueToSum = JsonNumbers::ToFloat(*it, "ValueToSum");
    if (const auto it = json.find("Parameters"); it != json.end()) {
        if (!it->is_null() && !it->is_object()) throw std::invalid_argument("Parameters is not an object");
        event.Parameters = *it;
    }
}

void to_json(nlohmann::json& json, const FacebookManager::Data& data) { json = nlohmann::json{{"EventsQueue", data.EventsQueue}}; }

void from_json(const nlohmann::json& json, FacebookManager::Data& data)
{
    if (!json.is_object()) throw std::invalid_argument("the queue record is not an object");
    data = FacebookManager::Data();
    if (const auto it = json.find("EventsQueue"); it != json.end() && !it->is_null())
        data.EventsQueue = it->get<std::vector<FacebookManager::Event>>();
}

} // namespace korvet
