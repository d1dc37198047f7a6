#pragma once

// The Android cloud back-end over the Google Drive app folder: one text file per record id, titled
// with the id. It keeps a copy of the folder listing and of every loaded file (so the core's reads
// are answered at once) under "google-cloud-cache", and reports itself available only once a Drive
// sync of this run has succeeded and the listing it brought has been loaded: a stored copy from an
// earlier run may be stale, so the core never syncs from it alone.

#include "korvet/playerdata/cloud/CloudPrefs.h"
#include "korvet/playerdata/cloud/GoogleDriveAPI.h"
#include "korvet/playerdata/cloud/ICloudProvider.h"

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace korvet {

class GoogleDrive;

class GoogleCloud : public ICloudProvider {
public:
    static constexpr const char* CacheSaveKey = "google-cloud-cache";

    struct Cache {
        bool InitialFolderSyncDone = false;
        bool InitialSyncDone = false;
        std::vector<DriveFileListResult::FileData> FilesInfo;
        std::vector<DriveFileResult> FilesContent;
    };

    // The store and bridge of this device; null members are the program's.
    explicit GoogleCloud(engine::PreferenceStore* store = nullptr, GoogleDrive* drive = nullptr);
    ~GoogleCloud() override;

    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountChanged() override { return accountChanged; }
    void Initialize() override;
    void TryToSignIn(bool availableUi) override;
    ModuleStatus GetModuleStatus() const override;
    AccountStatus GetAccountStatus() const override;
    bool IsAvailable() const override;
    void Synchronize() override;
    // Answers from the save's result, on a later frame.
    void SetData(const std::string& key, const std::string& data, SetDataResult result) override;
    std::optional<std::string> GetData(const std::string& key) override;   // nullopt when not loaded
    void RemoveData(const std::string& key) override;
    std::vector<std::string> GetAllIds() const override;

    const Cache& StoredCache() const { return cache; }

private:
    void DriveOnSynchronizationFinished(PluginResult result);
    void UpdateFileList();
    void UpdateFile(const std::string& fileDriveId);
    void OnContentChange(DriveChangeContentEvent change);
    void OnAccountStatusChange(AccountStatus status);
    void Clear();
    void SaveCache();
    void MarkInitialSyncDone();
    static void Log(const std::string& message);

    CloudPrefs prefs;
    engine::Handle<GoogleDrive> drive;
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountChanged;
    Cache cache;
    std::vector<std::string> shouldSyncFiles;
    std::vector<std::string> syncedFiles;
    bool listingLoadedThisRun = false;
    std::shared_ptr<GoogleCloud*> alive;   // answers after destruction find it null
};

void to_json(nlohmann::json& json, const GoogleCloud::Cache& cache);
void from_json(const nlohmann::json& json, GoogleCloud::Cache& cache);

} // namespace korvet
