#pragma once

// The cloud-save store (module "DataCloud"): text records by id with a revision each, saved into a
// local send queue and mirrored with exactly one back-end (Google Drive on Android, iCloud on iOS,
// the device's own preference store otherwise). A sync pass pulls every remote record into the
// mirror by revision, then uploads the newest queued entry of each id; an entry leaves the queue
// once its upload succeeded or the cloud holds its revision or a later one. Main thread only.
//
// The local state (mirror and queue) is kept under "data-cloud-cache" in the store this module
// writes: the program's unless UseDevice names another, so a test runs two devices side by side.

#include "korvet/core/modules/Module.h"
#include "korvet/playerdata/cloud/CloudPrefs.h"
#include "korvet/playerdata/cloud/ICloudProvider.h"
#include "korvet/playerdata/cloud/IDataCloud.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvet {

class GoogleDrive;
class IosCloud;

// What one device's cloud save works on; null members are the program's.
struct CloudDevice {
    engine::PreferenceStore* store = nullptr;
    GoogleDrive* drive = nullptr;     // the Drive bridge of the Google Drive back-end
    IosCloud* icloud = nullptr;       // the iCloud bridge of the iCloud back-end
};

class DataCloud : public Module<DataCloud>, public IDataCloud {
public:
    static constexpr const char* ClassName = "DataCloud";
    static constexpr const char* CacheSaveKey = "data-cloud-cache";
    static constexpr float SyncWithCloudFrequencyInSeconds = 120.0f;
    static constexpr std::int32_t MaxRevision = 2147483646;   // a pulled record above it is refused

    struct DataInfo {
        std::string Id;
        std::string Data;
        std::int32_t Revision = 0;
        bool operator==(const DataInfo&) const = default;
    };
    struct CachedData {
        std::vector<DataInfo> CloudContent;       // the records as last known in the cloud
        std::vector<DataInfo> SendToCloudQueue;   // local saves not yet in the cloud, in saving order
    };

    // The platform's cloud switch of the app configuration (false on other platforms and without
    // a configuration).
    static bool NativeCloudEnabled();

    // Before Initialize: the store and bridges this instance works on.
    void UseDevice(const CloudDevice& device);
    // Loads the local state, chooses the back-end by platform and starts the sync routines. A later
    // call only retries a back-end start-up that failed. Never throws.
    void Initialize();
    // The same with a given back-end instead of the platform's (tests, doubles).
    void Initialize(std::unique_ptr<ICloudProvider> cloud);
    void TryToSignIn(bool availableUi);

    // ---- IDataCloud --------------------------------------------------------------------------
    ICloudProvider* Cloud() const override { return cloud.get(); }
    bool IsCloudAvailable() const override;
    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountStatusChanged() override { return accountStatusChanged; }
    void SaveString(const std::string& id, const std::string& data) override;
    std::optional<std::string> LoadString(const std::string& id) override;
    void DeleteData(const std::string& id) override;
    void Sync() override;
    std::vector<std::string> GetAllIds() override;

    // ---- Inspection (debug pages, tests) -----------------------------------------------------------
    const CachedData& Cache() const { return cache; }
    bool IsUploading(const std::string& id) const { return uploading.count(id) != 0; }
    int RoutinesStarted() const { return routinesStarted; }

private:
    std::unique_ptr<ICloudProvider> ChooseCloud();
    void StartCloud();
    const DataInfo* GetLatestData(const std::string& id) const;
    void SaveCache();
    void UpdateCloudContent(const std::vector<std::string>& ids, bool saveCache);
    static void SetValuesInCache(DataInfo& to, const DataInfo& from);
    void ClearDataQueue();
    bool DropQueuedAtOrBelowMirror();
    void Upload(const DataInfo& candidate);
    void OnUploaded(const DataInfo& uploaded, bool success);
    void CloudOnDataUpdated(std::vector<std::string> ids);
    void CloudOnAccountChanged(AccountStatus status);
    engine::Routine SyncDataLoop();
    engine::Routine ClearDataQueueLoop();
    static void Log(const std::string& message);

    CloudDevice device;
    CloudPrefs prefs;
    std::unique_ptr<ICloudProvider> cloud;
    CachedData cache;
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountStatusChanged;
    std::set<std::string> uploading;           // ids whose upload has not answered yet
    std::uint64_t accountGeneration = 0;       // an answer from before an account reset is ignored
    bool cloudStartFailed = false;
    int routinesStarted = 0;
};

void to_json(nlohmann::json& json, const DataCloud::DataInfo& info);
void from_json(const nlohmann::json& json, DataCloud::DataInfo& info);
void to_json(nlohmann::json& json, const DataCloud::CachedData& data);
void from_json(const nlohmann::json& json, DataCloud::CachedData& data);

} // namespace korvet
