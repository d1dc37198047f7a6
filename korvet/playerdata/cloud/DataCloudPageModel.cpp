/*
 * Builds the debug page in two stages: Setup adds the status lines and the Initialize button, and
 * Update adds the sync and test items once the cloud is available. The page's Initialize also
 * subscribes to the module's events, which refresh the test text and the record list, or after an
 * account change take the page back to its first stage. The item numbers in contentList let
 * BuildList remove the old rows before adding new ones.
 */
#include "korvet/playerdata/cloud/DataCloudPageModel.h"

#include "korvet/debugmenu/DebugColor.h"
#include "korvet/native/NativePluginsInitializer.h"
#include "korvet/playerdata/cloud/CloudPlatform.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/GoogleDrive.h"

#include <algorithm>

namespace korvet {

namespace {

std::string AccountText(AccountStatus status)
{
    const std::string name = ToString(status);
    switch (status) {
    case AccountStatus::Unknown: return DebugColorHelper::White(name);
    case AccountStatus::LoggedIn: return DebugColorHelper::Green(name);
    case AccountStatus::LoggedInAnotherAccount: return DebugColorHelper::Cyan(name);
    case AccountStatus::LoggedOut:
    case AccountStatus::LoggedOutFromCurrentAccount: return DebugColorHelper::Red(name);
    }
    // A value that no case names is shown by number, for example Unknown(9).
    return DebugColorHelper::Yellow("Unknown(" + std::to_string(static_cast<int>(status)) + ")");
}

} // namespace

DataCloudPageModel::~DataCloudPageModel()
{
    Unsubscribe();
}

// Unsubscribing comes first, while core still leads to the old module. The new one is not
// subscribed to until the page's Initialize runs.
void DataCloudPageModel::UseCore(DataCloud* value)
{
    Unsubscribe();
    core.Use(value);
}

DataCloud* DataCloudPageModel::Core() const
{
    return core.Get();
}

void DataCloudPageModel::Unsubscribe()
{
    if (DataCloud* cloud = Core()) {
        cloud->DataUpdated().RemoveAll(this);
        cloud->AccountStatusChanged().RemoveAll(this);
    }
}

void DataCloudPageModel::Setup()
{
    AddFirstItems();
}

void DataCloudPageModel::AddFirstItems()
{
    // The getters look the module up when they run, so these lines can be added before it exists
    // and show it once it is created.
    AddText("Module Status", [this] {
        const DataCloud* cloud = Core();
        if (!cloud) return DebugColorHelper::Yellow("Instance is NULL");
        if (!cloud->Cloud()) return DebugColorHelper::Yellow("Cloud is NULL");
        return ColoredModuleStatus(cloud->Cloud()->GetModuleStatus());
    });
    AddText("Account", [this] {
        const DataCloud* cloud = Core();
        if (!cloud) return DebugColorHelper::Yellow("Instance is NULL");
        if (!cloud->Cloud()) return DebugColorHelper::Yellow("Cloud is NULL");
        return AccountText(cloud->Cloud()->GetAccountStatus());
    });
    AddText("Is Cloud Available", [this] {
        const DataCloud* cloud = Core();
        if (!cloud) return DebugColorHelper::Yellow("Instance is NULL");
        return cloud->IsCloudAvailable() ? DebugColorHelper::Green("YES") : DebugColorHelper::Red("NO");
    });
    AddButton("Initialize", [this] { Initialize(); });
    if (CloudPlatforms::Current() == CloudPlatform::Android) {
        AddButton("Sign In", [] {
            if (GoogleDrive* drive = GoogleDrive::Instance()) drive->TryToSignIn(true);
        });
    }
}

void DataCloudPageModel::Initialize()
{
    NativePluginsInitializer::CreateInstance()->Initialize();
    DataCloud* cloud = Core();
    if (!cloud) cloud = DataCloud::CreateInstance();
    // Removing first keeps a second press of the button from delivering each event twice.
    // Subscribing before the module's Initialize lets the page hear events raised during start-up.
    cloud->DataUpdated().RemoveAll(this);
    cloud->AccountStatusChanged().RemoveAll(this);
    cloud->DataUpdated().Add(this, &DataCloudPageModel::OnDataUpdated);
    cloud->AccountStatusChanged().Add(this, &DataCloudPageModel::OnAccountStatusChanged);
    cloud->Initialize();
}

void DataCloudPageModel::Update()
{
    if (initializedMenu) return;
    DataCloud* cloud = Core();
    if (!cloud || !cloud->IsCloudAvailable()) return;
    // Keeps the second stage from being added again on the next Update; OnAccountStatusChanged
    // resets it.
    initializedMenu = true;
    if (CloudPlatforms::Current() == CloudPlatform::Android) {
        AddButton("Sign Out", [] {
            if (GoogleDrive* drive = GoogleDrive::Instance()) drive->SignOut();
        });
    }
    AddButton("Sync", [this] {
        if (DataCloud* c = Core()) c->Sync();
    });
    // Asks the back-end itself to synchronize, whereas "Sync" runs the module's own pull and
    // upload pass.
    AddButton("Force Cloud Sync", [this] {
        if (DataCloud* c = Core(); c && c->Cloud()) c->Cloud()->Synchronize();
    });
    AddText("Test Data", [this] { return testData; });
    // Two presses turn "test data " into "test data 1" and then "test data 12". The changed text
    // matters, since SaveString ignores a save equal to the latest record.
    AddButton("Modify Test Data", [this] { testData += std::to_string(testDataCounter++); });
    AddButton("Save Test Data", [this] {
        if (DataCloud* c = Core()) c->SaveString(TestDataId, testData);
    });
    AddButton("Load Test Data", [this] {
        if (DataCloud* c = Core()) testData = c->LoadString(TestDataId).value_or("");
    });
    AddButton("Delete Test Data", [this] {
        if (DataCloud* c = Core()) c->DeleteData(TestDataId);
    });
    AddButton("Force Update Data List UI", [this] { BuildList(); });
    BuildList();
}

void DataCloudPageModel::BuildList()
{
    for (const DataIdContent& content : contentList) {
        RemoveItem(content.Text);
        RemoveItem(content.Remove);
    }
    contentList.clear();
    DataCloud* cloud = Core();
    if (!cloud) return;
    for (const std::string& id : cloud->GetAllIds()) {
        // The text is fixed when the row is built. The ids come from the back-end but the text
        // from the module's cache, so a record not yet pulled shows as empty.
        const std::string shown = cloud->LoadString(id).value_or("");
        DataIdContent content;
        content.Text = AddLongText(id, [shown] { return shown; });
        // Only the record is deleted here; the row stays until BuildList runs again.
        content.Remove = AddButton("Delete", [this, id] {
            if (DataCloud* c = Core()) c->DeleteData(id);
        });
        contentList.push_back(content);
    }
}

void DataCloudPageModel::OnDataUpdated(std::vector<std::string> ids)
{
    // An update of the test record replaces the text on the page, including changes not yet saved.
    if (std::find(ids.begin(), ids.end(), TestDataId) != ids.end()) {
        if (DataCloud* cloud = Core()) testData = cloud->LoadString(TestDataId).value_or("");
    }
    BuildList();
}

void DataCloudPageModel::OnAccountStatusChanged(AccountStatus)
{
    ClearPage();
    // The old rows went with the page, so their numbers are forgotten before BuildList could try
    // to remove them.
    contentList.clear();
    AddFirstItems();
    // Lets Update add the second stage again as soon as the cloud is available.
    initializedMenu = false;
    BuildList();
}

} // namespace korvet
