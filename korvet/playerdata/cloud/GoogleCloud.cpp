/*
 * Serves reads from a saved copy of the Drive files and fills that copy through the GoogleDrive
 * bridge. A finished synchronization requests the file listing, the listing requests a load of
 * each file, and a load with new text raises dataUpdated. The provider counts as available once
 * the listed files have answered in this run. Saves and deletions go straight to the bridge. Its
 * answers may arrive after this object is gone, so the callbacks hold the shared alive pointer,
 * which the destructor sets to null.
 */
#include "korvet/playerdata/cloud/GoogleCloud.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/playerdata/cloud/GoogleDrive.h"

#include <algorithm>

namespace korvet {

void to_json(nlohmann::json& json, const GoogleCloud::Cache& c)
{
    json = nlohmann::json{{"InitialFolderSyncDone", c.InitialFolderSyncDone}, {"InitialSyncDone", c.InitialSyncDone},
                          {"FilesInfo", c.FilesInfo}, {"FilesContent", c.FilesContent}};
}

// Missing fields keep their defaults, and a list that is not an array reads as empty. A flag of
// the wrong type throws, and Initialize then starts from an empty cache.
void from_json(const nlohmann::json& json, GoogleCloud::Cache& c)
{
    if (!json.is_object()) throw std::invalid_argument("the Drive cache is not an object");
    c = GoogleCloud::Cache{};
    if (json.contains("InitialFolderSyncDone")) c.InitialFolderSyncDone = json.at("InitialFolderSyncDone").get<bool>();
    if (json.contains("InitialSyncDone")) c.InitialSyncDone = json.at("InitialSyncDone").get<bool>();
    if (json.contains("FilesInfo") && json.at("FilesInfo").is_array())
        c.FilesInfo = json.at("FilesInfo").get<std::vector<DriveFileListResult::FileData>>();
    if (json.contains("FilesContent") && json.at("FilesContent").is_array())
        c.FilesContent = json.at("FilesContent").get<std::vector<DriveFileResult>>();
}

GoogleCloud::GoogleCloud(engine::PreferenceStore* store, GoogleDrive* given)
    : prefs(store), drive(given), alive(std::make_shared<GoogleCloud*>(this))
{
}

GoogleCloud::~GoogleCloud()
{
    *alive = nullptr;
    // The bridge can outlive this object, so its events must let go of it.
    if (GoogleDrive* bridge = drive.Get()) {
        bridge->OnSynchronizationFinished.RemoveAll(this);
        bridge->OnContentChange.RemoveAll(this);
        bridge->OnAccountStatusChange.RemoveAll(this);
    }
}

void GoogleCloud::Log(const std::string& message)
{
    Logger::Log(message);
}

void GoogleCloud::Initialize()
{
    cache = prefs.LoadData<Cache>(CacheSaveKey).value_or(Cache{});
    if (!drive.Get()) drive = engine::Handle<GoogleDrive>(GoogleDrive::CreateInstance());
    GoogleDrive* bridge = drive.Get();
    // DataCloud calls this again after a failed start, and removing first keeps each handler
    // registered once. The bridge is started last, so events from its start-up are heard.
    bridge->OnSynchronizationFinished.RemoveAll(this);
    bridge->OnContentChange.RemoveAll(this);
    bridge->OnAccountStatusChange.RemoveAll(this);
    bridge->OnSynchronizationFinished.Add(this, &GoogleCloud::DriveOnSynchronizationFinished);
    bridge->OnContentChange.Add(this, &GoogleCloud::OnContentChange);
    bridge->OnAccountStatusChange.Add(this, &GoogleCloud::OnAccountStatusChange);
    bridge->Initialize(false, "");
}

void GoogleCloud::TryToSignIn(bool availableUi)
{
    GoogleDrive* bridge = drive.Get();
    if (bridge && bridge->AccountStatus != AccountStatus::LoggedIn) bridge->TryToSignIn(availableUi);
}

ModuleStatus GoogleCloud::GetModuleStatus() const
{
    const GoogleDrive* bridge = drive.Get();
    return bridge ? bridge->ModuleStatus : ModuleStatus::WaitingInitialization;
}

AccountStatus GoogleCloud::GetAccountStatus() const
{
    const GoogleDrive* bridge = drive.Get();
    return bridge ? bridge->AccountStatus : AccountStatus::Unknown;
}

// The two cache flags are saved and can be true from an earlier run. listingLoadedThisRun is not
// saved, so it keeps DataCloud from taking files left from that run for the current state of the
// Drive.
bool GoogleCloud::IsAvailable() const
{
    const GoogleDrive* bridge = drive.Get();
    return bridge && bridge->Available() && cache.InitialFolderSyncDone && cache.InitialSyncDone && listingLoadedThisRun;
}

void GoogleCloud::Synchronize()
{
    if (IsAvailable() && NetworkReachability::IsReachable()) drive.Get()->RequestSync();
}

void GoogleCloud::SetData(const std::string& key, const std::string& data, SetDataResult result)
{
    Log("GoogleCloud.SetData " + key + " data " + data);
    GoogleDrive* bridge = drive.Get();
    if (!bridge) {
        if (result) result(false);
        return;
    }
    const std::shared_ptr<GoogleCloud*> self = alive;
    bridge->SaveTextFile(key, data, [self, key, result](const KV_DriveFileSaveResult& saved) {
        const bool success = !saved.Failed();
        Log(std::string("GoogleCloud.SetData Result ") + (success ? "True" : "False") + " key " + key);
        // The caller's function may destroy this provider, so self is read only after it returns.
        // Loading the file again then brings the saved text into the cache that GetData reads.
        if (result) result(success);
        if (success && *self) (*self)->UpdateFile(saved.fileDriveId);
    });
}

// Looks only in the cache: a file that is listed but not yet loaded gives nullopt, and DataCloud
// skips it.
std::optional<std::string> GoogleCloud::GetData(const std::string& key)
{
    for (const DriveFileResult& file : cache.FilesContent)
        if (file.fileTitle == key) return file.fileContent;
    return std::nullopt;
}

void GoogleCloud::RemoveData(const std::string& key)
{
    // The cache is not touched here. The title stays in GetAllIds until a new listing or a load
    // shows that the file is gone.
    if (GoogleDrive* bridge = drive.Get()) bridge->DeleteFile(key, nullptr);
}

std::vector<std::string> GoogleCloud::GetAllIds() const
{
    std::vector<std::string> titles;
    for (const auto& file : cache.FilesInfo) titles.push_back(file.title);
    return titles;
}

// ---- Drive answers ------------------------------------------------------------------------------------------

void GoogleCloud::DriveOnSynchronizationFinished(PluginResult result)
{
    if (result.Failed()) return;
    UpdateFileList();
    // Set without waiting for the listing requested above; InitialSyncDone covers the files
    // themselves.
    cache.InitialFolderSyncDone = true;
    SaveCache();
}

void GoogleCloud::UpdateFileList()
{
    GoogleDrive* bridge = drive.Get();
    if (!bridge) return;
    const std::shared_ptr<GoogleCloud*> self = alive;
    bridge->GetFileList([self](const DriveFileListResult& listing) {
        GoogleCloud* cloud = *self;
        if (!cloud || listing.Failed()) return;
        cloud->cache.FilesInfo = listing.files;
        // Texts of files no longer listed are dropped. The others stay until their load replaces
        // them, so GetData can answer meanwhile.
        std::erase_if(cloud->cache.FilesContent, [&listing](const DriveFileResult& loaded) {
            return std::none_of(listing.files.begin(), listing.files.end(),
                                [&loaded](const auto& file) { return file.driveId == loaded.fileDriveId; });
        });
        // Both lists restart with each listing and are ready before the loads begin, since a load
        // may answer at once.
        cloud->shouldSyncFiles.clear();
        for (const auto& file : listing.files) cloud->shouldSyncFiles.push_back(file.driveId);
        cloud->syncedFiles.clear();
        // An empty Drive starts no load that could complete the sync, so it is completed here.
        if (listing.files.empty()) cloud->MarkInitialSyncDone();
        cloud->SaveCache();
        // Walks the listing and not cache.FilesInfo, because the answer for a missing file erases
        // from the latter.
        for (const auto& file : listing.files) cloud->UpdateFile(file.driveId);
    });
}

void GoogleCloud::MarkInitialSyncDone()
{
    cache.InitialSyncDone = true;
    listingLoadedThisRun = true;
}

void GoogleCloud::UpdateFile(const std::string& fileDriveId)
{
    GoogleDrive* bridge = drive.Get();
    if (!bridge) return;
    const std::shared_ptr<GoogleCloud*> self = alive;
    bridge->LoadTextFileByDriveId(fileDriveId, [self, fileDriveId](const DriveFileResult& result) {
        GoogleCloud* cloud = *self;
        // A failed load does not count as synced, so the first sync stays open until that file
        // loads.
        if (!cloud || result.Failed()) return;
        // With A and B listed, the answer for A leaves B outstanding and the answer for B
        // completes the sync. This comes before the existence check, so a file deleted since the
        // listing counts as answered too.
        if (std::find(cloud->syncedFiles.begin(), cloud->syncedFiles.end(), fileDriveId) == cloud->syncedFiles.end()) {
            cloud->syncedFiles.push_back(fileDriveId);
            const bool all = std::all_of(cloud->shouldSyncFiles.begin(), cloud->shouldSyncFiles.end(), [cloud](const std::string& id) {
                return std::find(cloud->syncedFiles.begin(), cloud->syncedFiles.end(), id) != cloud->syncedFiles.end();
            });
            // all_of is true for an empty list, so without the second test a load answered after
            // Clear would complete a sync that has no listing.
            if (all && !cloud->shouldSyncFiles.empty()) {
                cloud->MarkInitialSyncDone();
                cloud->SaveCache();
            }
        }
        Cache& c = cloud->cache;
        if (!result.fileExists) {
            std::erase_if(c.FilesInfo, [&fileDriveId](const auto& f) { return f.driveId == fileDriveId; });
            std::erase_if(c.FilesContent, [&fileDriveId](const DriveFileResult& f) { return f.fileDriveId == fileDriveId; });
            cloud->SaveCache();
            return;
        }
        auto loaded = std::find_if(c.FilesContent.begin(), c.FilesContent.end(),
                                   [&fileDriveId](const DriveFileResult& f) { return f.fileDriveId == fileDriveId; });
        const bool had = loaded != c.FilesContent.end();
        // A reload with unchanged text still replaces the cached entry but raises no event.
        const bool same = had && loaded->fileContent == result.fileContent;
        if (had) *loaded = result;
        else c.FilesContent.push_back(result);
        cloud->SaveCache();
        // Raised after the cache is updated, because DataCloud answers by calling GetData for this
        // title.
        if (!same) cloud->dataUpdated.Invoke({result.fileTitle});
    });
}

void GoogleCloud::OnContentChange(DriveChangeContentEvent change)
{
    // The load itself finds out whether the file has new text or no longer exists.
    UpdateFile(change.driveId);
}

void GoogleCloud::OnAccountStatusChange(AccountStatus status)
{
    // Other statuses, LoggedIn among them, are not passed on; DataCloud's loop notices through
    // IsAvailable when the files are ready.
    if (status != AccountStatus::LoggedOut && status != AccountStatus::LoggedInAnotherAccount &&
        status != AccountStatus::LoggedOutFromCurrentAccount)
        return;
    // Cleared before the event, because DataCloud may call Sync from its handler and must not pull
    // the old account's files.
    Clear();
    accountChanged.Invoke(status);
}

void GoogleCloud::Clear()
{
    cache = Cache{};
    // Saved at once, so the old account's files do not return at the next start.
    SaveCache();
    shouldSyncFiles.clear();
    syncedFiles.clear();
    listingLoadedThisRun = false;
}

void GoogleCloud::SaveCache()
{
    prefs.SaveData(CacheSaveKey, cache);
}

} // namespace korvet
