/*
 * Keeps the player's sign-in state and passes each Drive answer through this component before the
 * caller sees it. Initialize builds the sign-in client once and starts TryToSignIn, which either
 * checks the account already signed in or tries silently first and interactively second. The
 * outcome lands in SetAccountStatus, and that state together with ModuleStatus decides whether
 * RequestSync does anything. Drive answers come back through Bound, which drops them once the
 * component is gone, and failed ones go through CheckError, which may sign the player out. The
 * account saved under AccountSaveKey tells a returning player from a changed one.
 */
#include "korvet/playerdata/cloud/GoogleDrive.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/playerdata/cloud/CloudPageModel.h"
#include "sdk/cloud/AndroidPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <algorithm>
#include <stdexcept>

namespace korvet {

namespace {

engine::Handle<GoogleDrive>& ProgramInstance()
{
    // Built on first use, so the order of static initialisation across the program does not
    // matter.
    static engine::Handle<GoogleDrive> instance;
    return instance;
}

bool SignedIn(AccountStatus status)
{
    // Both states count, so a player who switched accounts still passes Available and still gets
    // syncs.
    return status == AccountStatus::LoggedIn || status == AccountStatus::LoggedInAnotherAccount;
}

GoogleDrive::AccountData FromPlugin(const sdk::GoogleAccount& account)
{
    // Filled by position: the order must follow AccountData's declaration, and since all five
    // fields are strings, a swap would still compile. The nativeId is left out because
    // LastAccountId asks the plugin for it.
    return GoogleDrive::AccountData{account.id, account.displayName, account.givenName, account.email, account.photoUrl};
}

std::string DateText(const DateTime& date)
{
    return date.ToString();
}

} // namespace

void to_json(nlohmann::json& json, const GoogleDrive::AccountData& a)
{
    json = nlohmann::json{{"Id", a.Id}, {"DisplayName", a.DisplayName}, {"GivenName", a.GivenName}, {"Email", a.Email},
                          {"PhotoUrl", a.PhotoUrl}};
}

void from_json(const nlohmann::json& json, GoogleDrive::AccountData& a)
{
    // Only a non-object is refused. A missing or non-string member becomes empty text, so {"Id":
    // "7", "Email": null} loads as Id "7" with the other four fields empty.
    if (!json.is_object()) throw std::invalid_argument("the account is not an object");
    auto text = [&json](const char* key) {
        return json.contains(key) && json.at(key).is_string() ? json.at(key).get<std::string>() : std::string();
    };
    a = GoogleDrive::AccountData{text("Id"), text("DisplayName"), text("GivenName"), text("Email"), text("PhotoUrl")};
}

// ---- Instances ----------------------------------------------------------------------------------------------

GoogleDrive* GoogleDrive::Instance()
{
    return ProgramInstance().Get();
}

GoogleDrive* GoogleDrive::CreateInstance()
{
    // Repeated calls return the same bridge, which keeps its sign-in state and subscriptions.
    if (GoogleDrive* existing = Instance()) return existing;
    engine::GameObject& object = engine::GameObject::Create("Korvet - GoogleDrive");
    GoogleDrive& created = object.AddComponent<GoogleDrive>();
    engine::DontDestroyOnLoad(&object);
    ProgramInstance() = engine::Handle<GoogleDrive>(&created);
    return &created;
}

bool GoogleDrive::IsAvailable()
{
    const GoogleDrive* drive = Instance();
    return drive && drive->Available();
}

void GoogleDrive::ResetForTests()
{
    // Only forgets the handle and destroys no game object, so the next CreateInstance builds a new
    // one.
    ProgramInstance().Reset();
}

bool GoogleDrive::Available() const
{
    // The member ModuleStatus hides the enum of the same name inside this class, hence the
    // korvet:: in front of enum values here and below.
    return ModuleStatus == korvet::ModuleStatus::Ready && SignedIn(AccountStatus);
}

void GoogleDrive::UseDevice(sdk::AndroidCallBridge* bridge, sdk::GoogleSignInPlugin* plugin, engine::PreferenceStore* store)
{
    // clientCreated is not reset here, so a plugin handed over after a client was built would get
    // no client of its own. Both pointers are borrowed and must outlive their use by this
    // component.
    api = GoogleDriveAPI(bridge);
    signIn = plugin;
    prefs = CloudPrefs(store);
}

template <class R>
GoogleDrive::Callback<R> GoogleDrive::Bound(std::function<void(GoogleDrive&, const R&)> handler)
{
    // The lambda holds a handle instead of this, because an answer can arrive after the component
    // was destroyed. In that case neither the handler nor the caller's callback inside it runs, so
    // callers must not count on an answer.
    const engine::Handle<GoogleDrive> self(this);
    return [self, handler](const R& result) {
        if (GoogleDrive* drive = self.Get()) handler(*drive, result);
    };
}

// ---- Sign-in --------------------------------------------------------------------------------------------------

void GoogleDrive::Start()
{
    StartRoutine(SyncLoop());
}

engine::Routine GoogleDrive::SyncLoop()
{
    while (true) {
        // Waits before it asks, so the first timed sync comes 300 seconds after Start. The loop
        // needs no state check of its own, since RequestSync does nothing while signed out or
        // offline.
        co_await engine::WaitForSecondsRealtime{SyncIntervalInSeconds};
        RequestSync();
    }
}

void GoogleDrive::Initialize(bool availableUi, const std::string& accountName)
{
    // A call while Initializing or Ready has no effect. Error is let through so that a failed
    // start can be tried again.
    if (ModuleStatus != korvet::ModuleStatus::WaitingInitialization && ModuleStatus != korvet::ModuleStatus::Error) return;
    // Drops what an earlier attempt left, so SyncDone is false again until a sync of this attempt
    // answers.
    SyncResult.reset();
    FileListResult.reset();
    LastMessage.clear();
    FileListMessage = DebugColorHelper::Yellow("NOT DONE");
    ModuleStatus = korvet::ModuleStatus::Initializing;
    signInPreferredAccount = accountName;
    try {
        if (!signIn) throw std::runtime_error("there is no Google sign-in on this device");
        // A retry after Error reuses a client that was already built, so accountName counts only
        // in the call that builds it.
        if (!clientCreated) CreateClient(accountName);
        TryToSignIn(availableUi);
        // Ready means that sign-in was started, not that it succeeded: AccountStatus may still be
        // Unknown. Available therefore tests both, and the RequestSync in a later sign-in answer
        // gets past it only because Ready is set by then.
        ModuleStatus = korvet::ModuleStatus::Ready;
    } catch (...) {
        ModuleStatus = korvet::ModuleStatus::Error;
        throw;
    }
}

void GoogleDrive::CreateClient(const std::string& accountName)
{
    const int builder = signIn->CreateOptionsBuilder();
    // The name goes on the builder before the client is built from it. An empty name sets nothing.
    if (!accountName.empty()) GoogleAccounts::SetAccountName(api.Bridge(), builder, accountName);
    signIn->BuildClient(builder, DriveAppFolderScope);
    // Set last: if a step above throws, the flag stays false and the next Initialize builds the
    // client again.
    clientCreated = true;
}

void GoogleDrive::TryToSignIn(bool availableUi)
{
    Logger::Log("Play Services Sign In started....");
    // Going back to Unknown makes SetAccountStatus see the outcome as a change even when it equals
    // the previous one: LoggedIn, Unknown, LoggedIn raises the event a second time.
    AccountStatus = korvet::AccountStatus::Unknown;
    if (!signIn) {
        LogFail("SignIn: there is no Google sign-in on this device");
        return;
    }
    // The plugin already holds an account, so no sign-in is started and availableUi plays no part;
    // CheckAccount decides whether that account still works.
    if (signIn->LastSignedInAccount()) {
        CheckAccount();
        return;
    }
    // Read before the sign-in starts, because StoreAccount overwrites the save. The lambdas carry
    // this copy as the account to compare with.
    const std::optional<AccountData> lastAccount = prefs.LoadData<AccountData>(AccountSaveKey);
    Logger::Log("Let's try Silent SignIn first");
    const engine::Handle<GoogleDrive> self(this);
    auto deliver = [self, lastAccount, availableUi](const sdk::GoogleSignInResult& result) {
        GoogleDrive* drive = self.Get();
        if (!drive) return;
        if (result.success) {
            drive->LogSuccess("SilentSignIn");
            drive->StoreAccount(FromPlugin(result.account));
            // Accounts compare by Id alone. With "a" saved, an answer for "a" gives LoggedIn even
            // if the name or photo changed, while "b" gives LoggedInAnotherAccount. So does an
            // answer with nothing saved, unlike in OnInteractiveSignIn.
            drive->SetAccountStatus(lastAccount && drive->CurrentAccount == lastAccount ? korvet::AccountStatus::LoggedIn
                                                                                         : korvet::AccountStatus::LoggedInAnotherAccount);
            return;
        }
        Logger::Log("SilentSignIn Failed with code: " + std::to_string(result.statusCode));
        // The saved account is forgotten, yet the captured lastAccount still goes to the
        // interactive sign-in, so choosing the same account again counts as LoggedIn. Without UI,
        // listeners get LoggedOutFromCurrentAccount and then LoggedOut; with nothing saved, only
        // LoggedOut.
        if (lastAccount) {
            drive->SetAccountStatus(korvet::AccountStatus::LoggedOutFromCurrentAccount);
            drive->prefs.Remove(AccountSaveKey);
            drive->CurrentAccount.reset();
        }
        if (!availableUi) {
            drive->SetAccountStatus(korvet::AccountStatus::LoggedOut);
            return;
        }
        Logger::Log("Starting the default Sign in flow");
        drive->signIn->SignIn([self, lastAccount](const sdk::GoogleSignInResult& interactive) {
            // The component may be gone by the time the player has answered the dialog, so the
            // handle is resolved again inside the main-thread job. The account is converted only
            // on success.
            ThreadManager::RunOnMainThread([self, lastAccount, interactive] {
                if (GoogleDrive* d = self.Get())
                    d->OnInteractiveSignIn(lastAccount, interactive.success, interactive.statusName, interactive.message,
                                           interactive.success ? std::optional<AccountData>(FromPlugin(interactive.account)) : std::nullopt);
            });
        });
    };
    signIn->SilentSignIn([deliver](const sdk::GoogleSignInResult& result) {
        // The result is captured by copy, since the plugin's reference need not last until the job
        // runs.
        ThreadManager::RunOnMainThread([deliver, result] { deliver(result); });
    });
}

void GoogleDrive::OnInteractiveSignIn(const std::optional<AccountData>& lastAccount, bool success, const std::string& statusName,
                                      const std::string& message, const std::optional<AccountData>& account)
{
    Logger::Log("Sign In StatusCode: " + statusName);
    if (!success) {
        SetAccountStatus(korvet::AccountStatus::LoggedOut);
        LogFail("SignIn: " + message);
        return;
    }
    // The order matters: the account is stored first so that status listeners find the new
    // CurrentAccount, and the sync comes after the status because RequestSync returns early unless
    // signed in. With no earlier account, the player counts as LoggedIn.
    StoreAccount(account);
    SetAccountStatus(!lastAccount || lastAccount == account ? korvet::AccountStatus::LoggedIn : korvet::AccountStatus::LoggedInAnotherAccount);
    RequestSync();
    LogSuccess("SignIn");
}

void GoogleDrive::CheckAccount()
{
    api.CheckAccount(LastAccountId(), Bound<PluginResult>([](GoogleDrive& drive, const PluginResult& result) {
        if (result.Failed()) {
            // CheckError may move the status once more. Code 13 gives LoggedOutFromCurrentAccount
            // here and then LoggedOut through SignOut, which finds the player no longer signed in;
            // code 4 stays at the first.
            drive.SetAccountStatus(korvet::AccountStatus::LoggedOutFromCurrentAccount);
            drive.LogFail("CheckAccount: " + result.FullMessage());
            drive.CheckError(result);
            return;
        }
        drive.SetAccountStatus(korvet::AccountStatus::LoggedIn);
        drive.LogSuccess("CheckAccount");
        if (drive.signIn) {
            // Asked again after the check, so the save gets the plugin's current profile data.
            if (const auto account = drive.signIn->LastSignedInAccount()) drive.StoreAccount(FromPlugin(*account));
        }
        drive.RequestSync();
    }));
}

void GoogleDrive::StoreAccount(const std::optional<AccountData>& account)
{
    if (!account) {
        prefs.Remove(AccountSaveKey);
        return;
    }
    CurrentAccount = account;
    prefs.SaveData(AccountSaveKey, *account);
}

void GoogleDrive::SetAccountStatus(korvet::AccountStatus newStatus)
{
    // Listeners hear only of real changes, and Unknown is stored without an event.
    if (newStatus == AccountStatus) return;
    AccountStatus = newStatus;
    if (newStatus == korvet::AccountStatus::Unknown) return;
    OnAccountStatusChange.Invoke(newStatus);
    if (!initialSignInFinished) {
        // Raised once per component, with the first known status and after OnAccountStatusChange.
        // The flag is set before the call so that a listener changing the status again cannot
        // raise it twice.
        initialSignInFinished = true;
        InitialSignInFinished.Invoke(AccountStatus);
    }
}

void GoogleDrive::SignOut()
{
    if (signIn) signIn->SignOut();
    LogSuccess("SignOut");
    prefs.Remove(AccountSaveKey);
    // The old status picks the new one: signing out from LoggedIn gives
    // LoggedOutFromCurrentAccount, and a second SignOut gives LoggedOut.
    SetAccountStatus(SignedIn(AccountStatus) ? korvet::AccountStatus::LoggedOutFromCurrentAccount : korvet::AccountStatus::LoggedOut);
}

std::optional<int> GoogleDrive::LastAccountId() const
{
    if (!signIn) return std::nullopt;
    // Asked for on each call, so requests follow the plugin's current account. Without one,
    // GoogleDriveAPI answers with a failure instead of calling the plugin.
    const auto account = signIn->LastSignedInAccount();
    if (!account) return std::nullopt;
    return account->nativeId;
}

// ---- Drive ----------------------------------------------------------------------------------------------------

void GoogleDrive::RequestSync()
{
    // Returns without raising OnSynchronizationFinished, so a caller must not wait for that event
    // after each request.
    if (!Available() || !NetworkReachability::IsReachable()) return;
    FileListMessage = "Syncing...";
    api.RequestSync(LastAccountId(), Bound<PluginResult>([](GoogleDrive& drive, const PluginResult& result) {
        // Stored before the event so that listeners see SyncDone as true, which also holds after a
        // failed sync. CheckError runs first too, so a listener may find the player already signed
        // out.
        drive.SyncResult = result;
        if (result.Failed()) drive.CheckError(result);
        drive.OnSynchronizationFinished.Invoke(result);
    }));
}

void GoogleDrive::GetFileList(Callback<DriveFileListResult> callback)
{
    api.GetAllFiles(LastAccountId(), Bound<DriveFileListResult>([callback](GoogleDrive& drive, const DriveFileListResult& result) {
        drive.FileListResult = result;
        if (!result.Failed()) {
            drive.FileListMessage = DebugColorHelper::Green("Files Amount " + std::to_string(result.files.size()));
            for (const auto& file : result.files) {
                auto& subscribed = drive.onChageSubscriptionsDriveId;
                // One subscription per driveId for the life of the component: after a listing of a
                // and b, a listing of a, b and c subscribes only c.
                if (std::find(subscribed.begin(), subscribed.end(), file.driveId) != subscribed.end()) continue;
                subscribed.push_back(file.driveId);
                drive.api.SubscribeOnChangeEvent(drive.LastAccountId(), file.driveId,
                                                 drive.Bound<DriveChangeContentEvent>([](GoogleDrive& d, const DriveChangeContentEvent& change) {
                                                     d.OnDriveChangeContent(change);
                                                 }));
            }
        } else {
            drive.FileListMessage = DebugColorHelper::Red("Fail: " + result.FullMessage());
            drive.CheckError(result);
        }
        // The caller comes last, when the stored listing, the subscriptions and a possible
        // sign-out are already in place.
        if (callback) callback(result);
    }));
}

namespace {
// The status line of a single-file answer.
template <class R>
void LogFileAnswer(GoogleDrive& drive, const R& result, const std::string& name, void (GoogleDrive::*success)(const std::string&),
                   void (GoogleDrive::*warning)(const std::string&), void (GoogleDrive::*fail)(const std::string&))
{
    // The status writers are private to GoogleDrive, so its methods pass them in as member
    // pointers. A missing file is a warning and not a failure. The format picks its arguments by
    // number, which is why {3}, the date, stands before {2}.
    if (result.Failed()) (drive.*fail)(name + ": " + result.FullMessage());
    else if (!result.fileExists) (drive.*warning)(name + ": File does NOT exist");
    else
        (drive.*success)(Logger::Format("{0} fileName {1} date {3}\n driveId {2}", name, result.fileTitle, result.fileDriveId,
                                        DateText(result.ModifiedDate())));
}
} // namespace

void GoogleDrive::LoadTextFile(const std::string& fileTitle, Callback<DriveFileResult> callback)
{
    api.LoadTextFile(LastAccountId(), fileTitle, Bound<DriveFileResult>([callback](GoogleDrive& drive, const DriveFileResult& result) {
        LogFileAnswer(drive, result, "LoadData", &GoogleDrive::LogSuccess, &GoogleDrive::LogWarning, &GoogleDrive::LogFail);
        // A sign-out in here writes its own status line, so LastMessage then shows the sign-out
        // and not the load failure. A missing file gets past this test, so the callback must look
        // at fileExists.
        if (result.Failed()) drive.CheckError(result);
        if (callback) callback(result);
    }));
}

void GoogleDrive::LoadTextFileByDriveId(const std::string& driveId, Callback<DriveFileResult> callback)
{
    // For callers that hold only a driveId from a listing or a change event; the answer's
    // fileTitle tells them which file it is.
    api.LoadTextFileByDriveId(LastAccountId(), driveId, Bound<DriveFileResult>([callback](GoogleDrive& drive, const DriveFileResult& result) {
        LogFileAnswer(drive, result, "LoadDataByDriveId", &GoogleDrive::LogSuccess, &GoogleDrive::LogWarning, &GoogleDrive::LogFail);
        if (result.Failed()) drive.CheckError(result);
        if (callback) callback(result);
    }));
}

void GoogleDrive::GetTextFileInfo(const std::string& fileTitle, Callback<DriveFileInfoResult> callback)
{
    api.GetTextFileInfo(LastAccountId(), fileTitle, Bound<DriveFileInfoResult>([callback](GoogleDrive& drive, const DriveFileInfoResult& result) {
        LogFileAnswer(drive, result, "DoesFileExist", &GoogleDrive::LogSuccess, &GoogleDrive::LogWarning, &GoogleDrive::LogFail);
        if (result.Failed()) drive.CheckError(result);
        if (callback) callback(result);
    }));
}

void GoogleDrive::SaveTextFile(const std::string& fileTitle, const std::string& content, Callback<KV_DriveFileSaveResult> callback)
{
    api.SaveTextFile(LastAccountId(), fileTitle, content,
                     Bound<KV_DriveFileSaveResult>([callback](GoogleDrive& drive, const KV_DriveFileSaveResult& result) {
                         // A save answer has neither fileExists nor a title, so LogFileAnswer
                         // cannot be used.
                         if (result.Failed()) {
                             drive.LogFail("SaveData: " + result.FullMessage());
                             drive.CheckError(result);
                         } else {
                             drive.LogSuccess("SaveData");
                         }
                         if (callback) callback(result);
                     }));
}

void GoogleDrive::DeleteFile(const std::string& fileTitle, Callback<PluginResult> callback)
{
    api.DeleteTextFile(LastAccountId(), fileTitle, Bound<PluginResult>([callback](GoogleDrive& drive, const PluginResult& result) {
        if (result.Failed()) {
            drive.LogFail("DeleteData: " + result.FullMessage());
            drive.CheckError(result);
        } else {
            drive.LogSuccess("DeleteData");
        }
        if (callback) callback(result);
    }));
}

void GoogleDrive::OnDriveChangeContent(const DriveChangeContentEvent& change)
{
    // The subscription callback also receives answers that report no change; these are only
    // checked for an error and not passed on.
    if (!change.isOnChangeEvent) {
        CheckError(change);
        return;
    }
    OnContentChange.Invoke(change);
}

void GoogleDrive::CheckError(const PluginResult& result)
{
    if (!result.Failed()) return;
    const int code = result.ErrorCode();
    // Other codes, such as the 4 and -1 that GoogleDriveAPI produces itself, leave the player
    // signed in.
    if (code == ResultInternalError || code == ResultInvalidAccount || code == ResultDriveApiIsNotAvailable || code == ResultDeadClient)
        SignOut();
}

// ---- Status lines -------------------------------------------------------------------------------------------------

void GoogleDrive::LogSuccess(const std::string& message)
{
    LastMessage = WriteStatusLine(StatusLine::Success, message);
}

void GoogleDrive::LogWarning(const std::string& message)
{
    LastMessage = WriteStatusLine(StatusLine::Warning, message);
}

void GoogleDrive::LogFail(const std::string& message)
{
    LastMessage = WriteStatusLine(StatusLine::Fail, message);
}

} // namespace korvet
