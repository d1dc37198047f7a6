/*
 * Connects the program to the native iCloud plugin through one shared component. Calls go straight
 * to the plugin and return its answer, while the plugin's own news comes back as named messages
 * that are queued for the main thread and turned into five events by ReceiveMessage. Without a
 * plugin, reads give Unknown, false or empty results and writes do nothing.
 */
#include "korvet/playerdata/cloud/IosCloud.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/NativeIos.h"
#include "sdk/cloud/IosCloudPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace korvet {

namespace {
// Holds a handle and not a pointer, so once the object is destroyed Instance() gives null and
// CreateInstance builds a new one.
engine::Handle<IosCloud>& ProgramInstance()
{
    static engine::Handle<IosCloud> instance;
    return instance;
}
} // namespace

IosCloud* IosCloud::Instance()
{
    return ProgramInstance().Get();
}

IosCloud* IosCloud::CreateInstance()
{
    if (IosCloud* existing = Instance()) return existing;
    engine::GameObject& object = engine::GameObject::Create("iCloud");
    IosCloud& created = object.AddComponent<IosCloud>();
    engine::DontDestroyOnLoad(&object);
    ProgramInstance() = engine::Handle<IosCloud>(&created);
    return &created;
}

void IosCloud::ResetForTests()
{
    ProgramInstance().Reset();
}

void IosCloud::UsePlugin(sdk::IosCloudPlugin* value)
{
    // The old plugin is detached first so that it stops reporting to this bridge. Passing null
    // ends here and leaves the bridge without a plugin.
    if (plugin) plugin->SetMessageReceiver(nullptr);
    plugin = value;
    if (!plugin) return;
    // The queued task may run after this object is destroyed, so it carries a handle and checks
    // it. The strings are copied for the same reason: the references may no longer be valid by
    // then.
    const engine::Handle<IosCloud> self(this);
    plugin->SetMessageReceiver([self](const std::string& message, const std::string& argument) {
        // Engine messages reach the object on the main thread, after the call that caused them.
        ThreadManager::RunOnMainThread([self, message, argument] {
            if (IosCloud* bridge = self.Get()) bridge->ReceiveMessage(message, argument);
        });
    });
}

void IosCloud::OnDestroy()
{
    // The plugin may already be gone; its receiver holds a handle that reads null from now on.
    plugin = nullptr;
}

IosCloudStatus IosCloud::InitializeiCloud()
{
    // The plugin's number is cast unchecked, so callers must expect values outside the enum.
    return plugin ? static_cast<IosCloudStatus>(plugin->natInitializeiCloud()) : IosCloudStatus::Unknown;
}

IosCloudStatus IosCloud::GetState()
{
    return plugin ? static_cast<IosCloudStatus>(plugin->natGetiCloudState()) : IosCloudStatus::Unknown;
}

bool IosCloud::IsiCloudAvailable()
{
    return plugin && plugin->natIsiCloudAvailable();
}

void IosCloud::Synchronize()
{
    if (plugin) plugin->natiCloudSynchronize();
}

std::string IosCloud::GetValue(const std::string& key)
{
    return plugin ? plugin->natiCloudGetValue(key) : std::string();
}

void IosCloud::SetValue(const std::string& key, const std::string& value)
{
    if (plugin) plugin->natiCloudSetValue(key, value);
}

void IosCloud::RemoveValue(const std::string& key)
{
    if (plugin) plugin->natiCloudRemoveValue(key);
}

std::vector<std::string> IosCloud::GetAllKeys()
{
    if (!plugin) return {};
    const std::string joined = plugin->natiCloudGetAllKeys();
    return NativeIosBridge::UnpackStringArray(joined.c_str());
}

void IosCloud::ReceiveMessage(const std::string& message, const std::string& argument)
{
    // The two key-list messages unpack the argument into keys; the other three ignore it. An
    // unknown name is logged and raises no event.
    if (message == "OniCloudAccountAvailabilityChanged") CloudAccountAvailabilityChanged.Invoke();
    else if (message == "OnStoreDidChangeServerChange") StoreDidChangeServerChange.Invoke(NativeIosBridge::UnpackStringArray(argument.c_str()));
    else if (message == "OnStoreDidChangeInitialSyncChange") StoreDidChangeInitialSyncChange.Invoke(NativeIosBridge::UnpackStringArray(argument.c_str()));
    else if (message == "OnStoreDidChangeQuotaViolationChange") StoreDidChangeQuotaViolationChange.Invoke();
    else if (message == "OnStoreDidChangeAccountChange") StoreDidChangeAccountChange.Invoke();
    else Logger::LogWarning("iCloud: unknown message '" + message + "'");
}

} // namespace korvet
