#pragma once

// The iOS plugin's iCloud key-value store as the app calls it (the eight nat* functions), and the
// simulated plugin that the tests use: one shared store that several devices reach, each device
// with its own account state and availability. The desktop program has no plugin.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

class IosCloudPlugin {
public:
    virtual ~IosCloudPlugin() = default;
    virtual int natInitializeiCloud() = 0;     // the account state; may throw
    virtual int natGetiCloudState() = 0;
    virtual bool natIsiCloudAvailable() = 0;
    virtual void natiCloudSynchronize() = 0;
    virtual std::string natiCloudGetValue(const std::string& key) = 0;   // "" when absent
    virtual void natiCloudSetValue(const std::string& key, const std::string& value) = 0;
    virtual void natiCloudRemoveValue(const std::string& key) = 0;
    virtual std::string natiCloudGetAllKeys() = 0;                       // the keys joined with ';'

    // The plugin reports changes as named messages to the scene object "iCloud"; the receiver runs
    // on the plugin's thread of the call that caused it, so it must hand the message on.
    using MessageReceiver = std::function<void(const std::string& message, const std::string& argument)>;
    virtual void SetMessageReceiver(MessageReceiver receiver) = 0;
};

// The key-value store the simulated devices share.
class SimulatedICloudStore {
public:
    std::map<std::string, std::string> Values() const;
    void Clear();

private:
    friend class SimulatedICloud;
    mutable std::mutex mutex;
    std::map<std::string, std::string> values;
    std::vector<class SimulatedICloud*> devices;
};

// One device's plugin over the shared store. A write or removal sends "OnStoreDidChangeServerChange"
// with the key to every other device. Calls that change something are recorded in order and
// written to the "icloud" outbox (keys only, never values).
class SimulatedICloud : public IosCloudPlugin {
public:
    explicit SimulatedICloud(std::shared_ptr<SimulatedICloudStore> store);
    ~SimulatedICloud() override;

    int natInitializeiCloud() override;
    int natGetiCloudState() override { return state; }
    bool natIsiCloudAvailable() override { return available; }
    void natiCloudSynchronize() override;
    std::string natiCloudGetValue(const std::string& key) override;
    void natiCloudSetValue(const std::string& key, const std::string& value) override;
    void natiCloudRemoveValue(const std::string& key) override;
    std::string natiCloudGetAllKeys() override;
    void SetMessageReceiver(MessageReceiver receiver) override { this->receiver = std::move(receiver); }

    // ---- Script and record ------------------------------------------------------------------------
    int state = 1;                 // the account state natGetiCloudState answers, any number
    bool available = true;
    int throwOnInitialize = 0;     // start-ups that throw before one answers
    void Send(const std::string& message, const std::string& argument = "");   // a message from the plugin
    const std::vector<std::string>& Calls() const { return calls; }

private:
    void Record(const std::string& call, const std::string& key);
    void NotifyOthers(const std::string& key);
    std::shared_ptr<SimulatedICloudStore> store;
    MessageReceiver receiver;
    std::vector<std::string> calls;
};

} // namespace sdk
