#pragma once

// The Drive bridge of the Android cloud save, on the persistent object "Korvet - GoogleDrive": it
// signs the player in through the native-services plugin's Google sign-in (silently in the game,
// interactively from the debug pages), keeps the account state and reports its changes, requests a
// Drive sync after a successful account check or interactive sign-in and every 300 seconds, and
// lists, loads, saves and deletes the app folder's text files through the Drive plugin. Error codes
// 8, 13, 17 and 18 sign the player out. Main thread only; every plugin answer arrives a frame later.

#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/playerdata/cloud/AccountStatus.h"
#include "korvet/playerdata/cloud/CloudPrefs.h"
#include "korvet/playerdata/cloud/GoogleDriveAPI.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace sdk {
class AndroidCallBridge;
class GoogleSignInPlugin;
}

namespace korvet {

class GoogleDrive : public engine::Component {
public:
    static constexpr float SyncIntervalInSeconds = 300.0f;
    static constexpr int ResultInternalError = 8;
    static constexpr int ResultInvalidAccount = 13;
    static constexpr int ResultDriveApiIsNotAvailable = 17;
    static constexpr int ResultDeadClient = 18;
    static constexpr const char* AccountSaveKey = "google-account";
    static constexpr const char* DriveAppFolderScope = "https://www.googleapis.com/auth/drive.appdata";

    struct AccountData {
        std::string Id, DisplayName, GivenName, Email, PhotoUrl;
        bool operator==(const AccountData& other) const { return Id == other.Id; }
    };

    // The program's bridge (created once, kept across scene loads).
    static GoogleDrive* CreateInstance();
    static GoogleDrive* Instance();
    static bool IsAvailable();   // of the program's bridge
    static void ResetForTests();

    // Before Initialize: the plugin and store of this device (tests); by default the program's
    // store and no plugin, so a start-up fails with Error.
    void UseDevice(sdk::AndroidCallBridge* bridge, sdk::GoogleSignInPlugin* signIn, engine::PreferenceStore* store = nullptr);

    // Only while WaitingInitialization or Error; a failing sign-in start leaves Error and is thrown on.
    void Initialize(bool availableUi, const std::string& accountName);
    void TryToSignIn(bool availableUi);
    void CheckAccount();
    void SignOut();
    void RequestSync();

    template <class R> using Callback = std::function<void(const R&)>;
    void GetFileList(Callback<DriveFileListResult> callback);
    void LoadTextFile(const std::string& fileTitle, Callback<DriveFileResult> callback);
    void LoadTextFileByDriveId(const std::string& driveId, Callback<DriveFileResult> callback);
    void GetTextFileInfo(const std::string& fileTitle, Callback<DriveFileInfoResult> callback);
    void SaveTextFile(const std::string& fileTitle, const std::string& content, Callback<KV_DriveFileSaveResult> callback);
    void DeleteFile(const std::string& fileTitle, Callback<PluginResult> callback);

    bool Available() const;   // Ready and signed in (either account state)
    bool SyncDone() const { return SyncResult.has_value(); }
    sdk::AndroidCallBridge* CallBridge() const { return api.Bridge(); }

    korvet::ModuleStatus ModuleStatus = korvet::ModuleStatus::WaitingInitialization;
    korvet::AccountStatus AccountStatus = korvet::AccountStatus::Unknown;
    std::optional<AccountData> CurrentAccount;
    std::optional<PluginResult> SyncResult;
    std::optional<DriveFileListResult> FileListResult;
    std::string LastMessage;
    std::string FileListMessage;

    engine::Event<korvet::AccountStatus> InitialSignInFinished;
    engine::Event<DriveChangeContentEvent> OnContentChange;
    engine::Event<korvet::AccountStatus> OnAccountStatusChange;
    engine::Event<PluginResult> OnSynchronizationFinished;

protected:
    void Start() override;

private:
    void CreateClient(const std::string& accountName);
    void OnInteractiveSignIn(const std::optional<AccountData>& lastAccount, bool success, const std::string& statusName,
                             const std::string& message, const std::optional<AccountData>& account);
    void StoreAccount(const std::optional<AccountData>& account);
    void SetAccountStatus(korvet::AccountStatus newStatus);
    void OnDriveChangeContent(const DriveChangeContentEvent& change);
    void CheckError(const PluginResult& result);
    std::optional<int> LastAccountId() const;
    void LogSuccess(const std::string& message);
    void LogWarning(const std::string& message);
    void LogFail(const std::string& message);
    engine::Routine SyncLoop();
    // Runs a plugin answer on this bridge while it lives.
    template <class R> Callback<R> Bound(std::function<void(GoogleDrive&, const R&)> handler);

    GoogleDriveAPI api;
    sdk::GoogleSignInPlugin* signIn = nullptr;
    CloudPrefs prefs;
    std::string signInPreferredAccount;
    std::vector<std::string> onChageSubscriptionsDriveId;
    bool clientCreated = false;
    bool initialSignInFinished = false;
};

void to_json(nlohmann::json& json, const GoogleDrive::AccountData& account);
void from_json(const nlohmann::json& json, GoogleDrive::AccountData& account);

} // namespace korvet
