/*
 * Holds text records by id and revision in two lists, a mirror of the cloud and a queue of saves
 * waiting to go up. Sync pulls the back-end's records into the mirror, then uploads the highest
 * queued revision of an id, and a successful answer moves that entry into the mirror. Reads take
 * the copy with the higher revision, so a save is visible before it is uploaded. Both lists are
 * stored together as one cache, which a log-out or a change of account empties. UseDevice comes
 * before Initialize, which loads the cache, connects the back-end and starts the loops.
 */
#include "korvet/playerdata/cloud/DataCloud.h"

#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/playerdata/cloud/AppleCloud.h"
#include "korvet/playerdata/cloud/CloudPlatform.h"
#include "korvet/playerdata/cloud/GoogleCloud.h"
#include "korvet/playerdata/cloud/LocalCloud.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace korvet {

// ---- Stored form ------------------------------------------------------------------------------------

void to_json(nlohmann::json& json, const DataCloud::DataInfo& info)
{
    json = nlohmann::json{{"Id", info.Id}, {"Data", info.Data}, {"Revision", info.Revision}};
}

// A missing or null Id or Data reads as empty text, and a missing or null Revision as 0. Other
// types throw: CloudPrefs::LoadData then gives up the whole cache, while UpdateCloudContent skips
// just the one record.
void from_json(const nlohmann::json& json, DataCloud::DataInfo& info)
{
    if (!json.is_object()) throw std::invalid_argument("a record is not an object");
    auto text = [&json](const char* key) {
        if (!json.contains(key) || json.at(key).is_null()) return std::string();
        return json.at(key).get<std::string>();
    };
    info.Id = text("Id");
    info.Data = text("Data");
    info.Revision = 0;
    if (json.contains("Revision") && !json.at("Revision").is_null()) {
        const nlohmann::json& revision = json.at("Revision");
        if (!revision.is_number_integer()) throw std::invalid_argument("the revision is not a whole number");
        // Read in 64 bits first, so that 2147483648 is seen as too large instead of wrapping to a
        // negative 32-bit revision.
        const std::int64_t value = revision.get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            throw std::invalid_argument("the revision is out of range");
        info.Revision = static_cast<std::int32_t>(value);
    }
}

void to_json(nlohmann::json& json, const DataCloud::CachedData& data)
{
    json = nlohmann::json{{"CloudContent", data.CloudContent}, {"SendToCloudQueue", data.SendToCloudQueue}};
}

void from_json(const nlohmann::json& json, DataCloud::CachedData& data)
{
    if (!json.is_object()) throw std::invalid_argument("the cache is not an object");
    auto list = [&json](const char* key) {
        std::vector<DataCloud::DataInfo> entries;
        if (json.contains(key) && !json.at(key).is_null()) entries = json.at(key).get<std::vector<DataCloud::DataInfo>>();
        return entries;
    };
    data.CloudContent = list("CloudContent");
    data.SendToCloudQueue = list("SendToCloudQueue");
}

// ---- Set-up -----------------------------------------------------------------------------------------

bool DataCloud::NativeCloudEnabled()
{
    const AppDeclinationManager* manager = AppDeclinationManager::Instance();
    if (!manager) return false;
    switch (CloudPlatforms::Current()) {
    case CloudPlatform::Android: return manager->Android && manager->Android->GoogleDriveEnabled;
    case CloudPlatform::Ios: return manager->IOS && manager->IOS->iCloudEnabled;
    case CloudPlatform::Other: return false;
    }
    return false;
}

// Nothing is reloaded here: the bridges are read in ChooseCloud and the cache in Initialize. After
// Initialize, a call would leave the old back-end and cache in place while later saves went to the
// new store.
void DataCloud::UseDevice(const CloudDevice& value)
{
    device = value;
    prefs = CloudPrefs(value.store);
}

void DataCloud::Initialize()
{
    Initialize(nullptr);
}

void DataCloud::Initialize(std::unique_ptr<ICloudProvider> given)
{
    // The handlers and loops already serve the first back-end, so a provider given to a later call
    // is dropped.
    if (cloud) {
        if (cloudStartFailed) StartCloud();
        return;
    }
    // The cache is restored and the handlers are added before the start, so a notification raised
    // while the back-end starts is heard and works on the stored records.
    cache = prefs.LoadData<CachedData>(CacheSaveKey).value_or(CachedData{});
    cloud = given ? std::move(given) : ChooseCloud();
    cloud->AccountChanged().Add(this, &DataCloud::CloudOnAccountChanged);
    cloud->DataUpdated().Add(this, &DataCloud::CloudOnDataUpdated);
    StartCloud();
    // The loops start even if StartCloud failed. SyncDataLoop waits for the cloud to become
    // available, so a successful retry needs no new routine.
    if (routinesStarted == 0) {
        StartRoutine(SyncDataLoop());
        StartRoutine(ClearDataQueueLoop());
        routinesStarted = 1;
    }
}

std::unique_ptr<ICloudProvider> DataCloud::ChooseCloud()
{
    const CloudPlatform platform = CloudPlatforms::Current();
    if (platform == CloudPlatform::Android && NativeCloudEnabled()) return std::make_unique<GoogleCloud>(device.store, device.drive);
    if (platform == CloudPlatform::Ios && NativeCloudEnabled()) return std::make_unique<AppleCloud>(device.icloud);
    return std::make_unique<LocalCloud>(device.store);
}

// Catching here keeps the back-end and its handlers in place after a failure; the flag lets the
// next Initialize try again without reloading the cache.
void DataCloud::StartCloud()
{
    try {
        cloud->Initialize();
        cloudStartFailed = false;
    } catch (const std::exception& e) {
        cloudStartFailed = true;
        Logger::LogException(e);
        Log(std::string("The cloud back-end did not start: ") + e.what() + "; Initialize tries again");
    }
}

void DataCloud::TryToSignIn(bool availableUi)
{
    if (cloud) cloud->TryToSignIn(availableUi);
}

bool DataCloud::IsCloudAvailable() const
{
    return cloud && cloud->IsAvailable();
}

// ---- Records ------------------------------------------------------------------------------------------

const DataCloud::DataInfo* DataCloud::GetLatestData(const std::string& id) const
{
    // The returned pointer leads into one of the cache lists and is valid only until that list
    // changes.
    const DataInfo* taken = nullptr;
    for (const DataInfo& entry : cache.CloudContent) {
        if (entry.Id == id) {
            taken = &entry;
            break;
        }
    }
    // A queued entry must be strictly newer to win. With the mirror at 3 and 3 and 5 in the queue,
    // the result is the queued 5; with only 3 queued, it is the mirror's copy.
    for (const DataInfo& entry : cache.SendToCloudQueue) {
        if (entry.Id == id && (!taken || entry.Revision > taken->Revision)) taken = &entry;
    }
    return taken;
}

// The new revision is one above the latest in either list, or 0 for an unknown id: a mirror at 4
// and a queued 5 give 6. No back-end is needed; the upload is left to Sync.
void DataCloud::SaveString(const std::string& id, const std::string& data)
{
    const DataInfo* latest = GetLatestData(id);
    if (latest && latest->Data == data) return;
    // MaxRevision is the last number given out, one below the 32-bit maximum, so the addition
    // below cannot overflow.
    if (latest && latest->Revision >= MaxRevision) {
        Logger::LogError("DataCloud: the record '" + id + "' has reached the highest revision; the save is dropped");
        return;
    }
    cache.SendToCloudQueue.push_back(DataInfo{id, data, latest ? latest->Revision + 1 : 0});
    SaveCache();
}

std::optional<std::string> DataCloud::LoadString(const std::string& id)
{
    const DataInfo* latest = GetLatestData(id);
    if (!latest) return std::nullopt;
    return latest->Data;
}

// The revision count goes with the entries, so a later save of this id starts again at 0.
void DataCloud::DeleteData(const std::string& id)
{
    std::erase_if(cache.CloudContent, [&id](const DataInfo& e) { return e.Id == id; });
    std::erase_if(cache.SendToCloudQueue, [&id](const DataInfo& e) { return e.Id == id; });
    SaveCache();
    if (cloud) cloud->RemoveData(id);
}

std::vector<std::string> DataCloud::GetAllIds()
{
    // The answer comes from the back-end, not from the cache, so an id that exists only in the
    // queue need not be listed.
    if (!cloud) return {};
    return cloud->GetAllIds();
}

void DataCloud::SaveCache()
{
    prefs.SaveData(CacheSaveKey, cache);
}

// ---- Sync -------------------------------------------------------------------------------------------------

void DataCloud::Sync()
{
    if (!IsCloudAvailable()) return;
    Log("Sync");
    // Pulling first lets the next call drop queued revisions the cloud has already reached,
    // instead of uploading them over newer data. Saving is left to the end of the pass.
    UpdateCloudContent(cloud->GetAllIds(), false);
    DropQueuedAtOrBelowMirror();

    // Each id is copied out once, because the upload loop must not walk the queue while answers
    // erase from it.
    std::vector<std::string> ids;
    for (const DataInfo& entry : cache.SendToCloudQueue)
        if (std::find(ids.begin(), ids.end(), entry.Id) == ids.end()) ids.push_back(entry.Id);

    for (const std::string& id : ids) {
        if (IsUploading(id)) continue;   // its answer is still to come; it is not sent twice
        const DataInfo* candidate = nullptr;
        for (const DataInfo& entry : cache.SendToCloudQueue)
            if (entry.Id == id && (!candidate || entry.Revision > candidate->Revision)) candidate = &entry;
        // Handlers set off by an earlier upload of this pass may have changed the queue, so the id
        // can be gone by now.
        if (!candidate) continue;
        const DataInfo copy = *candidate;   // the answer may change the queue
        Upload(copy);
    }
    SaveCache();
}

// With the mirror at 7 and 6, 7 and 8 queued for the same id, only 8 stays. Ids the mirror does
// not hold are left alone.
bool DataCloud::DropQueuedAtOrBelowMirror()
{
    const std::size_t before = cache.SendToCloudQueue.size();
    std::erase_if(cache.SendToCloudQueue, [this](const DataInfo& queued) {
        for (const DataInfo& mirrored : cache.CloudContent)
            if (mirrored.Id == queued.Id) return queued.Revision <= mirrored.Revision;
        return false;
    });
    return cache.SendToCloudQueue.size() != before;
}

void DataCloud::Upload(const DataInfo& candidate)
{
    // Marked before SetData, since the answer can come inside that call, as GoogleCloud's does
    // without a bridge. A mark set afterwards would remain and block the id.
    uploading.insert(candidate.Id);
    // The callback may run after this module is gone or the account has changed. An upload begun
    // in generation 0 and answered in generation 1 is ignored, which keeps the old account's
    // record out of the new mirror.
    const engine::Handle<DataCloud> self(this);
    const std::uint64_t generation = accountGeneration;
    cloud->SetData(candidate.Id, DataCacheLite::SerializeAndEncode(candidate), [self, generation, candidate](bool success) {
        DataCloud* module = self.Get();
        if (!module || module->accountGeneration != generation) return;   // the account changed meanwhile
        module->OnUploaded(candidate, success);
    });
}

void DataCloud::OnUploaded(const DataInfo& uploaded, bool success)
{
    // Cleared on failure too, or Sync would go on skipping the id. The queue entry is still there
    // for the next attempt.
    uploading.erase(uploaded.Id);
    if (!success) {
        Log("Upload of " + uploaded.Id + " revision " + std::to_string(uploaded.Revision) +
            " failed; it is sent again on the next pass");
        return;
    }
    auto mirrored = std::find_if(cache.CloudContent.begin(), cache.CloudContent.end(),
                                 [&uploaded](const DataInfo& e) { return e.Id == uploaded.Id; });
    // A pull may have brought a later revision while the upload was under way; the mirror then
    // keeps it.
    if (mirrored == cache.CloudContent.end()) cache.CloudContent.push_back(uploaded);
    else if (mirrored->Revision < uploaded.Revision) SetValuesInCache(*mirrored, uploaded);
    // Saves made during the upload survive: if 5 was sent and 6 was queued meanwhile, 6 waits for
    // the next pass.
    std::erase_if(cache.SendToCloudQueue, [&uploaded](const DataInfo& e) {
        return e.Id == uploaded.Id && e.Revision <= uploaded.Revision;
    });
    SaveCache();
}

// Merges the back-end's copies into the mirror by revision. An unusable record is logged and
// skipped, so it does not hold up the others.
void DataCloud::UpdateCloudContent(const std::vector<std::string>& ids, bool saveCache)
{
    std::vector<std::string> changed;
    for (const std::string& id : ids) {
        const std::optional<std::string> text = cloud->GetData(id);
        Log(Logger::Format("UpdateCloudContent {0} - {1}", id, text ? *text : std::string("NULL")));
        DataInfo remote;
        try {
            if (!text || text->empty()) {
                engine::Log::Error("REMOTE " + id + " is NULL");
                throw std::runtime_error("there is no record");
            }
            remote = DataCacheLite::DecodeAndDeserialize<DataInfo>(*text);
        } catch (const std::exception& e) {
            Log("Can't parse data of the id " + id + " - Error: " + e.what());
            continue;
        }
        // The search below goes by the requested id, so a record naming another one could enter
        // the mirror as a second entry of that other id.
        if (remote.Id != id) {
            Log("Skipped the record under the id " + id + ": it names the id '" + remote.Id + "'");
            continue;
        }
        // SaveString gives out 0 to MaxRevision, so 2147483647 is refused although it fits the
        // field.
        if (remote.Revision < 0 || remote.Revision > MaxRevision) {
            Log("Skipped the record of the id " + id + ": revision " + std::to_string(remote.Revision) + " is out of range");
            continue;
        }
        Log(Logger::Format("Remote id {0}, revision {1}, data {2}", remote.Id, remote.Revision, remote.Data));
        auto local = std::find_if(cache.CloudContent.begin(), cache.CloudContent.end(),
                                  [&id](const DataInfo& e) { return e.Id == id; });
        if (local == cache.CloudContent.end()) {
            cache.CloudContent.push_back(remote);
            changed.push_back(id);
            Log("Set New Item");
        } else if (local->Revision < remote.Revision) {
            SetValuesInCache(*local, remote);
            changed.push_back(id);
            Log("Update Current Item");
        } else {
            // Equal revisions end here as well, even with different texts: local 4 against remote
            // 4 keeps the local text.
            Log(Logger::Format("Didn't Update Current Item: Revision is lower or the same on the remote: local - {0}, remote - {1}",
                               local->Revision, remote.Revision));
        }
    }
    if (changed.empty()) return;
    if (saveCache) SaveCache();
    // Raised after the loop, so listeners find all the ids merged and cannot disturb the search
    // above. LoadString may still give them a queued save with a higher revision.
    dataUpdated.Invoke(changed);
}

// Both callers have matched the ids already; the check keeps a new caller from putting one
// record's text under another id.
void DataCloud::SetValuesInCache(DataInfo& to, const DataInfo& from)
{
    if (to.Id != from.Id) {
        Logger::LogException(std::invalid_argument(
            Logger::Format("You are trying to set values for different ids: to '{0}' from '{1}'", to.Id, from.Id)));
        return;
    }
    to.Data = from.Data;
    to.Revision = from.Revision;
}

// Thins the queue to the highest revision of each id, in the same order: A1, A2, B0, A3 becomes
// B0, A3. It needs no cloud, so saves made offline do not pile up.
void DataCloud::ClearDataQueue()
{
    std::vector<DataInfo>& queue = cache.SendToCloudQueue;
    const std::size_t before = queue.size();
    std::vector<DataInfo> kept;
    for (const DataInfo& entry : queue) {
        std::int32_t highest = entry.Revision;
        for (const DataInfo& other : queue)
            if (other.Id == entry.Id) highest = std::max(highest, other.Revision);
        if (entry.Revision >= highest) kept.push_back(entry);
    }
    queue = std::move(kept);
    if (queue.size() != before) SaveCache();
}

// ---- Back-end notifications ------------------------------------------------------------------------------

void DataCloud::CloudOnDataUpdated(std::vector<std::string> ids)
{
    // No sync pass follows to store the merged records, so the merge saves them itself.
    UpdateCloudContent(ids, true);
}

void DataCloud::CloudOnAccountChanged(AccountStatus status)
{
    switch (status) {
    case AccountStatus::LoggedOut:
    case AccountStatus::LoggedInAnotherAccount:
    case AccountStatus::LoggedOutFromCurrentAccount:
        // The queue goes too, so unsent saves of the old account are not uploaded to the next one.
        cache = CachedData{};
        uploading.clear();
        // Raised before Sync, so that new uploads carry the new number and only the older answers
        // are ignored.
        ++accountGeneration;
        SaveCache();
        // GoogleCloud resets its own state before announcing the change, so with it this call
        // returns at once and a later pass does the pull.
        if (status == AccountStatus::LoggedInAnotherAccount) Sync();
        break;
    // Logging in keeps the cache, so saves queued before it can now go up.
    case AccountStatus::LoggedIn: Sync(); break;
    case AccountStatus::Unknown: break;
    }
    accountStatusChanged.Invoke(status);
}

// ---- Routines -----------------------------------------------------------------------------------------------

engine::Routine DataCloud::SyncDataLoop()
{
    while (true) {
        // Waiting inside the loop covers a cloud that is lost later. The first pass runs once the
        // cloud is available, the next ones at least 120 seconds apart.
        co_await engine::WaitUntil{[this] { return IsCloudAvailable(); }};
        Sync();
        co_await engine::WaitForSecondsRealtime{SyncWithCloudFrequencyInSeconds};
    }
}

engine::Routine DataCloud::ClearDataQueueLoop()
{
    while (true) {
        co_await engine::WaitForSecondsRealtime{SyncWithCloudFrequencyInSeconds};
        ClearDataQueue();
    }
}

void DataCloud::Log(const std::string& message)
{
    Logger::Log("[DataCloud] " + message);
}

} // namespace korvet
