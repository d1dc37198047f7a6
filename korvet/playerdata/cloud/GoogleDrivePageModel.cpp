/*
 * Builds a debug page that works the Drive bridge by hand and shows what it reports. Setup adds
 * the status lines and the sign-in buttons; Update waits until the bridge is available, then
 * subscribes to its events and adds the account and test-file items once. A logout or account
 * switch returns the page to its first items and clears initializedMenu, so a later Update builds
 * the second part again. Loads and remote changes both overwrite testData.
 */
#include "korvet/playerdata/cloud/GoogleDrivePageModel.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/native/NativePluginsInitializer.h"
#include "korvet/playerdata/cloud/CloudPlatform.h"
#include "korvet/playerdata/cloud/GoogleDrive.h"

#include <nlohmann/json.hpp>

namespace korvet {

GoogleDrivePageModel::~GoogleDrivePageModel()
{
    Unsubscribe();
}

bool GoogleDrivePageModel::ShouldCreatePage() const
{
    return CloudPlatforms::Current() == CloudPlatform::Android;
}

// Handlers go before the target changes: Unsubscribe finds the bridge through Bridge(), so after
// the swap the old bridge would keep handlers bound to this page.
void GoogleDrivePageModel::UseBridge(GoogleDrive* drive)
{
    Unsubscribe();
    bridge.Use(drive);
}

GoogleDrive* GoogleDrivePageModel::Bridge() const
{
    return bridge.Get();
}

void GoogleDrivePageModel::Unsubscribe()
{
    if (GoogleDrive* drive = Bridge()) {
        drive->OnContentChange.RemoveAll(this);
        drive->OnAccountStatusChange.RemoveAll(this);
        drive->OnSynchronizationFinished.RemoveAll(this);
    }
}

void GoogleDrivePageModel::Setup()
{
    AddFirstItems();
}

void GoogleDrivePageModel::AddFirstItems()
{
    AddText("Status", [this] {
        const GoogleDrive* drive = Bridge();
        return drive ? ColoredModuleStatus(drive->ModuleStatus) : DebugColorHelper::Yellow("Instance is NULL");
    });
    AddText("Last Message", [this] {
        const GoogleDrive* drive = Bridge();
        return drive && !drive->LastMessage.empty() ? drive->LastMessage : std::string("Empty");
    });
    AddText("Sync", [this] {
        const GoogleDrive* drive = Bridge();
        if (!drive) return std::string();
        if (!drive->SyncResult) return DebugColorHelper::Yellow("Not Synced");
        if (drive->SyncResult->Failed()) return DebugColorHelper::Red("Error: " + drive->SyncResult->FullMessage());
        return DebugColorHelper::Green("SYNCED");
    });
    AddText("Files", [this] {
        const GoogleDrive* drive = Bridge();
        return drive ? drive->FileListMessage : std::string();
    });
    AddText("OnChangeContent", [this] { return changeContentInfo; });
    AddText("Account Info", [this] {
        const GoogleDrive* drive = Bridge();
        if (!drive) return DebugColorHelper::Yellow("Instance is NULL");
        switch (drive->AccountStatus) {
        case AccountStatus::Unknown: return DebugColorHelper::Yellow("Unknown");
        case AccountStatus::LoggedIn: return DebugColorHelper::Green("Logged In: " + accountInfo);
        case AccountStatus::LoggedOut: return DebugColorHelper::Red("Logged Out");
        case AccountStatus::LoggedInAnotherAccount: return DebugColorHelper::Cyan("Logged In Another Account: " + accountInfo);
        case AccountStatus::LoggedOutFromCurrentAccount: return DebugColorHelper::Red("Logged Out From Current Account");
        }
        // Reached by a value outside the five cases above; 7 would show as Unknown(7).
        return DebugColorHelper::Yellow("Unknown(" + std::to_string(static_cast<int>(drive->AccountStatus)) + ")");
    });
    AddButton("Initialize and Sign In", [this] { InitializeAndSignIn(); });
    AddButton("Sign Out", [this] {
        if (GoogleDrive* drive = Bridge()) drive->SignOut();
    });
}

// A bridge that is already Ready gets just a sign-in; otherwise it is created if needed and
// initialized. A std::exception from Initialize is logged here and does not leave the button
// handler.
void GoogleDrivePageModel::InitializeAndSignIn()
{
    NativePluginsInitializer::CreateInstance()->Initialize();
    GoogleDrive* drive = Bridge();
    if (drive && drive->ModuleStatus == ModuleStatus::Ready) {
        drive->TryToSignIn(true);
        return;
    }
    if (!drive) drive = GoogleDrive::CreateInstance();
    try {
        drive->Initialize(true, accountName.value_or(""));
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

void GoogleDrivePageModel::Update()
{
    GoogleDrive* drive = Bridge();
    if (initializedMenu || !drive || !drive->Available()) return;
    initializedMenu = true;
    // OnAccountStatusChange clears the page but keeps the subscriptions, so a rebuild removes them
    // first; otherwise one event would reach the same handler twice.
    Unsubscribe();
    drive->OnContentChange.Add(this, &GoogleDrivePageModel::OnContentChange);
    drive->OnAccountStatusChange.Add(this, &GoogleDrivePageModel::OnAccountStatusChange);
    drive->OnSynchronizationFinished.Add(this, &GoogleDrivePageModel::OnSynchronizationFinished);
    const GoogleDrive::AccountData account = drive->CurrentAccount.value_or(GoogleDrive::AccountData{});
    // The arguments are placed out of order: id 5 with the name Ann gives "5 - Ann", then the
    // e-mail on the next line.
    accountInfo = Logger::Format("{0} - {2} \n {1}", account.Id, account.Email, account.DisplayName);
    // The buttons below hold a handle, not the raw pointer, so a click after the bridge is
    // destroyed finds null and does nothing.
    const engine::Handle<GoogleDrive> handle(drive);
    AddButton("Check Account", [handle] {
        if (GoogleDrive* d = handle.Get()) d->CheckAccount();
    });
    AddButton("Request Sync", [handle] {
        if (GoogleDrive* d = handle.Get()) d->RequestSync();
    });
    AddText("Test Data", [this] { return testData; });
    // The counter is appended without a separator: the first click gives "test data 1", the second
    // "test data 12".
    AddButton("Modify local Data", [this] { testData += std::to_string(testDataId++); });
    AddButton("Save Data on Drive", [this, handle] {
        if (GoogleDrive* d = handle.Get()) d->SaveTextFile(dataFileTitle, testData, nullptr);
    });
    AddButton("Load Data from Drive", [this, handle] {
        if (GoogleDrive* d = handle.Get())
            d->LoadTextFile(dataFileTitle, [this](const DriveFileResult& r) {
                if (!r.Failed() && r.fileExists) testData = r.fileContent;
            });
    });
    AddButton("Get File Info", [handle] {
        if (GoogleDrive* d = handle.Get()) d->GetTextFileInfo(dataFileTitle, nullptr);
    });
    AddButton("Delete File from Drive", [handle] {
        if (GoogleDrive* d = handle.Get()) d->DeleteFile(dataFileTitle, nullptr);
    });
}

// The change is shown as JSON whatever file it concerns. The reload is for the test file alone,
// and a deletion or a metadata-only change has no new text to fetch, so testData stays.
void GoogleDrivePageModel::OnContentChange(DriveChangeContentEvent change)
{
    changeContentInfo = nlohmann::json(change).dump();
    if (change.title != dataFileTitle || change.hasBeenDeleted || !change.hasContentChanged) return;
    if (GoogleDrive* drive = Bridge())
        drive->LoadTextFileByDriveId(change.driveId, [this](const DriveFileResult& r) {
            if (!r.Failed() && r.fileExists) testData = r.fileContent;
        });
}

// LoggedIn and Unknown leave the page as it is. The other statuses make accountInfo stale, and it
// is read again when Update rebuilds the menu; testData and its counter keep their values.
void GoogleDrivePageModel::OnAccountStatusChange(AccountStatus status)
{
    if (status != AccountStatus::LoggedOut && status != AccountStatus::LoggedInAnotherAccount &&
        status != AccountStatus::LoggedOutFromCurrentAccount)
        return;
    ClearPage();
    AddFirstItems();
    initializedMenu = false;
}

// No callback is passed because the Files line reads FileListMessage from the bridge itself.
void GoogleDrivePageModel::OnSynchronizationFinished(PluginResult result)
{
    if (result.Failed()) return;
    if (GoogleDrive* drive = Bridge()) drive->GetFileList(nullptr);
}

} // namespace korvet
