/*
 * Several simulated devices work on one shared key-value map, each registering itself with the
 * store for as long as it lives. A write or removal is recorded, applied under the store's mutex,
 * and then announced to the other devices after the lock is released. Those messages run on the
 * thread that made the change.
 */
#include "sdk/cloud/IosCloudPlugin.h"

#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace sdk {

std::map<std::string, std::string> SimulatedICloudStore::Values() const
{
    std::lock_guard lock(mutex);
    return values;
}

void SimulatedICloudStore::Clear()
{
    std::lock_guard lock(mutex);
    values.clear();
}

SimulatedICloud::SimulatedICloud(std::shared_ptr<SimulatedICloudStore> store) : store(std::move(store))
{
    // Needs this-> because the parameter of the same name hides the member and has already been
    // moved from.
    std::lock_guard lock(this->store->mutex);
    this->store->devices.push_back(this);
}

SimulatedICloud::~SimulatedICloud()
{
    std::lock_guard lock(store->mutex);
    std::erase(store->devices, this);
}

void SimulatedICloud::Record(const std::string& call, const std::string& key)
{
    calls.push_back(key.empty() ? call : call + ":" + key);
    nlohmann::json fields = nlohmann::json::object();
    if (!key.empty()) fields["key"] = key;
    OutboxLog::Write("icloud", call, fields);
}

int SimulatedICloud::natInitializeiCloud()
{
    Record("natInitializeiCloud", "");
    // The attempt is recorded before it can throw, so failed start-ups show up in the calls. With
    // a count of 2, two calls throw and the third returns the state.
    if (throwOnInitialize > 0) {
        --throwOnInitialize;
        throw std::runtime_error("iCloud entitlement missing");
    }
    return state;
}

void SimulatedICloud::natiCloudSynchronize()
{
    Record("natiCloudSynchronize", "");
}

std::string SimulatedICloud::natiCloudGetValue(const std::string& key)
{
    std::lock_guard lock(store->mutex);
    auto it = store->values.find(key);
    // A stored empty text and an absent key give the same answer.
    return it == store->values.end() ? std::string() : it->second;
}

void SimulatedICloud::natiCloudSetValue(const std::string& key, const std::string& value)
{
    Record("natiCloudSetValue", key);
    {
        std::lock_guard lock(store->mutex);
        store->values[key] = value;
    }
    // Called with the lock released, because a receiver may read the store at once and this mutex
    // can't be locked twice by one thread. It also runs when the value didn't change.
    NotifyOthers(key);
}

void SimulatedICloud::natiCloudRemoveValue(const std::string& key)
{
    Record("natiCloudRemoveValue", key);
    {
        std::lock_guard lock(store->mutex);
        store->values.erase(key);
    }
    NotifyOthers(key);
}

std::string SimulatedICloud::natiCloudGetAllKeys()
{
    std::lock_guard lock(store->mutex);
    std::string joined;
    for (const auto& [key, value] : store->values) {
        if (!joined.empty()) joined += ';';
        // The map is sorted, so keys come out in key order whatever the order of writing: "b" then
        // "a" gives "a;b".
        joined += key;
    }
    return joined;
}

void SimulatedICloud::Send(const std::string& message, const std::string& argument)
{
    if (receiver) receiver(message, argument);
}

void SimulatedICloud::NotifyOthers(const std::string& key)
{
    std::vector<SimulatedICloud*> others;
    {
        std::lock_guard lock(store->mutex);
        // The list is copied so that receivers run without the store's lock.
        others = store->devices;
    }
    for (SimulatedICloud* device : others)
        if (device != this) device->Send("OnStoreDidChangeServerChange", key);
}

} // namespace sdk
