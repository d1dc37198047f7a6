/*
 * Builds a debug page that calls the iCloud bridge directly and shows its answers. Setup adds the
 * status lines and one Initialize button; pressing it subscribes to the bridge's events, starts
 * iCloud and then adds the buttons for the test value. Events and button results end up in
 * iCloudStatus and lastMessage, which the status lines read back, while availability is asked of
 * the bridge each time.
 */
#include "korvet/playerdata/cloud/ICloudPageModel.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/native/NativePluginsInitializer.h"
#include "korvet/playerdata/cloud/CloudPlatform.h"

namespace korvet {

namespace {
// Two keys "a" and "b" give "a, b"; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& keys)
{
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}
} // namespace

ICloudPageModel::~ICloudPageModel()
{
    Unsubscribe();
}

bool ICloudPageModel::ShouldCreatePage() const
{
    return CloudPlatforms::Current() == CloudPlatform::Ios;
}

// Unsubscribe has to run while Bridge() still returns the old target, or the handlers on it would
// stay.
void ICloudPageModel::UseBridge(IosCloud* value)
{
    Unsubscribe();
    bridge.Use(value);
}

IosCloud* ICloudPageModel::Bridge() const
{
    return bridge.Get();
}

void ICloudPageModel::Setup()
{
    AddText("Status", [this] { return GetStatus(); });
    AddText("iCloud Status", [this] { return GetiCloudStatus(); });
    AddText("iCloud Available", [this] { return GetiCloudAvailable(); });
    AddText("Last Message", [this] { return GetLastMessage(); });
    AddButton("Initialize", [this] { Initialize(); });
}

std::string ICloudPageModel::GetStatus() const
{
    switch (status) {
    case Status::Initializing: return DebugColorHelper::Yellow("Initializing");
    case Status::Ready: return DebugColorHelper::Green("Ready");
    case Status::Error: return DebugColorHelper::Red("Error");
    case Status::WaitingInitialization: break;
    }
    // WaitingInitialization breaks out of the switch to end here, so a value outside the enum also
    // gets a text.
    return DebugColorHelper::White("WaitingInitialization");
}

std::string ICloudPageModel::GetiCloudStatus() const
{
    switch (iCloudStatus) {
    case IosCloudStatus::Unknown: return DebugColorHelper::White("Unknown");
    case IosCloudStatus::LoggedIn: return DebugColorHelper::Green("LoggedIn");
    case IosCloudStatus::LoggedOut: return DebugColorHelper::Cyan("LoggedOut");
    case IosCloudStatus::LoggedInAnotherAccount: return DebugColorHelper::Yellow("LoggedInAnotherAccount");
    case IosCloudStatus::LoggedOutFromCurrentAccount: return DebugColorHelper::Red("LoggedOutFromCurrentAccount");
    }
    // IosCloud casts the plugin's number to the enum without a check, so a value with no case can
    // arrive; 9 shows as Unknown(9).
    return DebugColorHelper::White("Unknown(" + std::to_string(static_cast<std::int32_t>(iCloudStatus)) + ")");
}

std::string ICloudPageModel::GetiCloudAvailable() const
{
    IosCloud* cloud = Bridge();
    return cloud && cloud->IsiCloudAvailable() ? std::string("True") : DebugColorHelper::Red("False");
}

void ICloudPageModel::Subscribe(IosCloud& cloud)
{
    // This event carries no state, so the handler asks the bridge for the current one and stores
    // it for the status line.
    tokens.push_back(cloud.CloudAccountAvailabilityChanged.Add([this] {
        if (IosCloud* c = Bridge()) iCloudStatus = c->GetState();
    }));
    tokens.push_back(cloud.StoreDidChangeServerChange.Add(
        [this](std::vector<std::string> keys) { LogSuccess("OnStoreDidChangeServerChange: " + Joined(keys)); }));
    tokens.push_back(cloud.StoreDidChangeInitialSyncChange.Add(
        [this](std::vector<std::string> keys) { LogSuccess("OnStoreDidChangeInitialSyncChange: " + Joined(keys)); }));
    tokens.push_back(cloud.StoreDidChangeQuotaViolationChange.Add([this] { LogFail("OnStoreDidChangeQuotaViolationChange"); }));
    tokens.push_back(cloud.StoreDidChangeAccountChange.Add([this] { LogWarning("OnStoreDidChangeAccountChange"); }));
}

void ICloudPageModel::Unsubscribe()
{
    if (IosCloud* cloud = Bridge()) {
        for (engine::EventToken token : tokens) {
            cloud->CloudAccountAvailabilityChanged.Remove(token);
            cloud->StoreDidChangeServerChange.Remove(token);
            cloud->StoreDidChangeInitialSyncChange.Remove(token);
            cloud->StoreDidChangeQuotaViolationChange.Remove(token);
            cloud->StoreDidChangeAccountChange.Remove(token);
        }
    }
    // Cleared even when the bridge is gone, so tokens from an earlier bridge are not tried on a
    // later one.
    tokens.clear();
}

// The state moves from WaitingInitialization or Error to Initializing, then to Ready or Error. A
// press while Initializing or Ready stops at the check, which keeps the handlers and the test
// buttons from being added twice; a press after Error tries again. The native plugins call comes
// before that check and so runs on every press.
void ICloudPageModel::Initialize()
{
    NativePluginsInitializer::CreateInstance()->Initialize();
    if (status != Status::WaitingInitialization && status != Status::Error) return;
    status = Status::Initializing;
    try {
        IosCloud* cloud = Bridge();
        if (!cloud) cloud = IosCloud::CreateInstance();
        // A failed attempt may have left its handlers behind, so they are removed before new ones
        // are added. Subscribing comes before InitializeiCloud so that events caused by the start
        // find their handlers.
        Unsubscribe();
        Subscribe(*cloud);
        iCloudStatus = cloud->InitializeiCloud();
        status = Status::Ready;
        AddButton("Update iCloud Status", [this] {
            if (IosCloud* c = Bridge()) iCloudStatus = c->GetState();
        });
        AddButton("Synchronize iCloud", [this] {
            if (IosCloud* c = Bridge()) c->Synchronize();
        });
        AddText("Test Data", [this] { return testData; });
        AddButton("Modify local Data", [this] { testData += std::to_string(testDataId++); });
        AddButton("Save Data on Cloud", [this] {
            if (IosCloud* c = Bridge()) c->SetValue(dataKey, testData);
        });
        AddButton("Load Data from Cloud", [this] {
            IosCloud* c = Bridge();
            const std::string value = c ? c->GetValue(dataKey) : std::string();
            // An empty string stands for a missing value here. The page's own text cannot be
            // confused with it, since testData starts non-empty, is appended to, and is replaced
            // by non-empty values alone.
            if (value.empty()) {
                LogWarning(std::string("Data ") + dataKey + " does NOT exist on iCloud");
                return;
            }
            testData = value;
            LogSuccess("LoadData: " + value);
        });
        AddButton("Delete Data on Cloud", [this] {
            if (IosCloud* c = Bridge()) c->RemoveValue(dataKey);
        });
    } catch (const std::exception& e) {
        // Error, unlike Initializing, lets the button start another attempt.
        status = Status::Error;
        LogFail(std::string("Can't initialize iCloud: ") + e.what());
        Logger::LogException(e);
    }
}

// The three Log methods differ in the kind of line they write; each replaces lastMessage, so the
// page shows just the latest.
void ICloudPageModel::LogSuccess(const std::string& message)
{
    lastMessage = WriteStatusLine(StatusLine::Success, message);
}

void ICloudPageModel::LogWarning(const std::string& message)
{
    lastMessage = WriteStatusLine(StatusLine::Warning, message);
}

void ICloudPageModel::LogFail(const std::string& message)
{
    lastMessage = WriteStatusLine(StatusLine::Fail, message);
}

} // namespace korvet
