/*
 * Stands in for a real back-end and keeps what it was asked to do. SetData logs each upload, then
 * stores and answers it inside the call or parks it until AnswerHeld, depending on the scripted
 * outcome. Changing the script raises no event, so a test that wants the cloud save to notice a
 * record must invoke dataUpdated or start a pass.
 */
#pragma once

// A scripted cloud back-end for the core's tests: records by key as the core's value texts,
// availability, the outcome of writes (at once or held until answered) and a failing start-up.

#include "korvet/core/data/DataCacheLite.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/ICloudProvider.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvet::testing {

class FakeCloud : public ICloudProvider {
public:
    // Succeed and Fail answer before SetData returns. Hold leaves the upload in flight until
    // AnswerHeld.
    enum class Writes { Succeed, Fail, Hold };

    // ---- Script -----------------------------------------------------------------------------------
    bool available = true;
    Writes writes = Writes::Succeed;
    int throwOnInitialize = 0;                            // start-ups that throw before one succeeds
    // Kept apart from texts, so a listed id can have no text.
    std::vector<std::string> ids;                         // what GetAllIds answers
    std::map<std::string, std::optional<std::string>> texts;   // what GetData answers (missing: nullopt)
    AccountStatus account = AccountStatus::LoggedIn;

    // A record as the core writes it.
    void Put(const std::string& id, const std::string& data, int revision, const std::string& namedId = "")
    {
        // The text is stored under id even when the record names another one, which is how a
        // mismatched record is made.
        texts[id] = DataCacheLite::SerializeAndEncode(DataCloud::DataInfo{namedId.empty() ? id : namedId, data, revision});
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    void AnswerHeld(bool success)
    {
        // The list is moved out first because a result may start another upload, which adds to
        // heldResults during the loop. Such an upload waits for the next AnswerHeld.
        auto held = std::move(heldResults);
        heldResults.clear();
        for (auto& result : held) result(success);
    }

    // ---- Record -----------------------------------------------------------------------------------
    int initializeCalls = 0;
    int listings = 0;
    // Every attempt in order, whatever its outcome.
    std::vector<DataCloud::DataInfo> uploads;
    std::vector<std::string> removed;

    // ---- ICloudProvider ------------------------------------------------------------------------------
    engine::Event<std::vector<std::string>>& DataUpdated() override { return dataUpdated; }
    engine::Event<AccountStatus>& AccountChanged() override { return accountChanged; }
    void Initialize() override
    {
        ++initializeCalls;
        // Counts down, so a value of 1 fails the first start and lets the second through.
        if (throwOnInitialize > 0) {
            --throwOnInitialize;
            throw std::runtime_error("the plugin is missing");
        }
    }
    void TryToSignIn(bool) override {}
    ModuleStatus GetModuleStatus() const override { return ModuleStatus::Ready; }
    AccountStatus GetAccountStatus() const override { return account; }
    bool IsAvailable() const override { return available; }
    void Synchronize() override {}
    void SetData(const std::string& key, const std::string& data, SetDataResult result) override
    {
        const auto info = DataCacheLite::DecodeAndDeserialize<DataCloud::DataInfo>(data);
        uploads.push_back(info);
        if (writes == Writes::Hold) {
            // Key, data and result are captured by value, since the references end with this call.
            // The store happens before the answer, so the callback already sees the new record.
            heldResults.push_back([this, key, data, result](bool ok) {
                if (ok) Store(key, data);
                result(ok);
            });
            return;
        }
        if (writes == Writes::Succeed) Store(key, data);
        result(writes == Writes::Succeed);
    }
    std::optional<std::string> GetData(const std::string& key) override
    {
        auto it = texts.find(key);
        // An id that was never put and one scripted as nullopt give the same answer.
        return it == texts.end() ? std::nullopt : it->second;
    }
    // Just noted: the text and the listing stay as they are.
    void RemoveData(const std::string& key) override { removed.push_back(key); }
    std::vector<std::string> GetAllIds() const override
    {
        // The interface makes this method const, but the count of listings is how tests see that a
        // pass ran.
        ++const_cast<FakeCloud*>(this)->listings;
        return ids;
    }

    // Public so that tests can raise the events themselves.
    engine::Event<std::vector<std::string>> dataUpdated;
    engine::Event<AccountStatus> accountChanged;

private:
    void Store(const std::string& key, const std::string& data)
    {
        texts[key] = data;
        if (std::find(ids.begin(), ids.end(), key) == ids.end()) ids.push_back(key);
    }
    std::vector<std::function<void(bool)>> heldResults;
};

} // namespace korvet::testing
