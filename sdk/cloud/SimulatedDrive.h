#pragma once

// A simulated Google Drive for the tests: app-data folders per Google account, shared by simulated
// devices. A device answers the Drive plugin's calls ("com.korvet.GoogleDrive") and the accounts
// class ("com.korvet.KV_GoogleAccounts") through the call bridge, and signs in as scripted. Change
// subscriptions answer once with isOnChangeEvent false, then once per change made by another
// device. Calls are recorded in order and written to the "drive" outbox (titles and ids, never
// contents).

#include "sdk/cloud/AndroidPlugin.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class SimulatedDriveDevice;

class SimulatedDrive {
public:
    struct File {
        std::string driveId, title, content;
        std::int64_t modifiedTime = 0;   // milliseconds since 1970
    };
    std::vector<File> Files(const std::string& accountId) const;
    // Writes a file as another client would (no device is told).
    void PutFile(const std::string& accountId, const std::string& title, const std::string& content);

private:
    friend class SimulatedDriveDevice;
    File* Find(const std::string& accountId, const std::string& title);
    mutable std::mutex mutex;
    std::map<std::string, std::vector<File>> folders;   // by account id
    std::vector<SimulatedDriveDevice*> devices;
    int nextId = 1;
    std::int64_t clock = 1'000;
};

class SimulatedDriveDevice : public AndroidCallBridge, public GoogleSignInPlugin {
public:
    explicit SimulatedDriveDevice(std::shared_ptr<SimulatedDrive> drive);
    ~SimulatedDriveDevice() override;

    // ---- Script -------------------------------------------------------------------------------------
    GoogleAccount deviceAccount{7, "account-1", "Player One", "Player", "player@example.com", ""};
    bool signedIn = false;              // the plugin has a last signed-in account
    bool silentSignInSucceeds = true;
    bool interactiveSignInSucceeds = true;
    int signInErrorCode = 4;            // SIGN_IN_REQUIRED
    // The next calls of a Drive method fail with these error codes, in order.
    void FailNext(const std::string& method, int errorCode, int times = 1);
    std::string accountsAnswer;         // GetAccountsList's text

    // ---- Record ---------------------------------------------------------------------------------------
    const std::vector<std::string>& Calls() const { return calls; }
    int SubscriptionCount() const;

    // ---- AndroidCallBridge ---------------------------------------------------------------------------
    void CallStatic(const std::string& className, const std::string& method, const std::vector<AndroidArgument>& arguments,
                    Answer answer) override;
    std::string CallStaticString(const std::string& className, const std::string& method,
                                 const std::vector<AndroidArgument>& arguments) override;

    // ---- GoogleSignInPlugin ----------------------------------------------------------------------------
    int CreateOptionsBuilder() override;
    void BuildClient(int builderId, const std::string& scope) override;
    std::optional<GoogleAccount> LastSignedInAccount() override;
    void SilentSignIn(Completion completion) override;
    void SignIn(Completion completion) override;
    void SignOut() override;

private:
    struct Subscription {
        std::string driveId;
        Answer answer;
    };
    void Record(const std::string& call, const std::string& detail);
    std::optional<int> TakeFailure(const std::string& method);
    void Drive(const std::string& method, const std::vector<AndroidArgument>& arguments, const Answer& answer);
    void NotifyOthers(const std::string& accountId, const SimulatedDrive::File& file, bool deleted);
    GoogleSignInResult SignInResult(bool success);

    std::shared_ptr<SimulatedDrive> drive;
    std::map<std::string, std::vector<int>> failures;
    std::vector<Subscription> subscriptions;
    std::vector<std::string> calls;
    int nextBuilder = 100;
};

} // namespace sdk
