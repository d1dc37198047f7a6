/*
 * Simulates Drive folders kept per account and shared by several devices, each with its own
 * sign-in state, scripted failures and change subscriptions. A bridge call is recorded, routed by
 * class name, checked against the signed-in account and then against scripted failures, and only
 * then carried out. Folder data is changed under the shared mutex, while answers are given after
 * it is released, so a callback may call straight back in. Saves and deletions answer the caller
 * first and then notify subscribers on other devices signed in to the same account.
 */
#include "sdk/cloud/SimulatedDrive.h"

#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sdk {

namespace {

constexpr const char* DriveClass = "com.korvet.GoogleDrive";
constexpr const char* AccountsClass = "com.korvet.KV_GoogleAccounts";
constexpr int InvalidAccount = 13;

// A missing argument or one of the other type reads as an empty text, so malformed calls go on
// with defaults instead of throwing.
std::string Text(const std::vector<AndroidArgument>& arguments, std::size_t index)
{
    if (index >= arguments.size()) return std::string();
    const auto* text = std::get_if<std::string>(&arguments[index]);
    return text ? *text : std::string();
}

// Same leniency as for texts: a missing or non-integer argument reads as 0.
int Number(const std::vector<AndroidArgument>& arguments, std::size_t index)
{
    if (index >= arguments.size()) return 0;
    const auto* number = std::get_if<int>(&arguments[index]);
    return number ? *number : 0;
}

// Callers tell failure from success by m_error, which is an object here and null in successful
// answers.
nlohmann::json Failure(int code, const std::string& message)
{
    return nlohmann::json{{"m_error", {{"m_code", code}, {"m_message", message}}}, {"m_requestId", ""}};
}

// A missing file is still a successful answer: fileExists is false, the asked title is echoed, and
// the other fields are empty or 0.
nlohmann::json FileResult(const SimulatedDrive::File* file, const std::string& askedTitle)
{
    nlohmann::json result{{"m_error", nullptr}, {"m_requestId", ""}, {"fileExists", file != nullptr}};
    result["fileTitle"] = file ? file->title : askedTitle;
    result["fileDriveId"] = file ? file->driveId : std::string();
    result["fileContent"] = file ? file->content : std::string();
    result["modifiedTime"] = file ? file->modifiedTime : 0;
    return result;
}

} // namespace

// ---- The shared folders -------------------------------------------------------------------------------

std::vector<SimulatedDrive::File> SimulatedDrive::Files(const std::string& accountId) const
{
    std::lock_guard lock(mutex);
    auto it = folders.find(accountId);
    return it == folders.end() ? std::vector<File>{} : it->second;
}

// The caller holds the mutex. Looking up an unknown account creates an empty folder for it. The
// returned pointer lasts only until that folder's list changes, so it must not be kept past the
// lock.
SimulatedDrive::File* SimulatedDrive::Find(const std::string& accountId, const std::string& title)
{
    auto& files = folders[accountId];
    auto it = std::find_if(files.begin(), files.end(), [&title](const File& f) { return f.title == title; });
    return it == files.end() ? nullptr : &*it;
}

// Creates or overwrites a file directly in the shared folder. Unlike a device's SaveTextFile, it
// sends no change notice to subscribers.
void SimulatedDrive::PutFile(const std::string& accountId, const std::string& title, const std::string& content)
{
    std::lock_guard lock(mutex);
    File* file = Find(accountId, title);
    if (!file) {
        folders[accountId].push_back(File{"drive-" + std::to_string(nextId++), title, "", 0});
        // Fetched anew after the insertion, since Find returned null and the new entry exists only
        // in the list.
        file = &folders[accountId].back();
    }
    file->content = content;
    // Advances the shared clock and stamps the file in one step, so each later write gets a larger
    // time: a clock at 5000 moves to 6000 and the file gets 6000.
    file->modifiedTime = clock += 1000;
}

// ---- A device -------------------------------------------------------------------------------------------

SimulatedDriveDevice::SimulatedDriveDevice(std::shared_ptr<SimulatedDrive> shared) : drive(std::move(shared))
{
    std::lock_guard lock(drive->mutex);
    drive->devices.push_back(this);
}

SimulatedDriveDevice::~SimulatedDriveDevice()
{
    std::lock_guard lock(drive->mutex);
    std::erase(drive->devices, this);
}

void SimulatedDriveDevice::FailNext(const std::string& method, int errorCode, int times)
{
    // Failures queue up per method, one entry per call to fail: code 7 with times 2 makes the next
    // two calls of that method fail and the third go through.
    for (int i = 0; i < times; ++i) failures[method].push_back(errorCode);
}

// Takes the oldest scripted code for the method, so codes come back in the order they were
// scripted, each once.
std::optional<int> SimulatedDriveDevice::TakeFailure(const std::string& method)
{
    auto it = failures.find(method);
    if (it == failures.end() || it->second.empty()) return std::nullopt;
    const int code = it->second.front();
    it->second.erase(it->second.begin());
    return code;
}

int SimulatedDriveDevice::SubscriptionCount() const
{
    return static_cast<int>(subscriptions.size());
}

void SimulatedDriveDevice::Record(const std::string& call, const std::string& detail)
{
    calls.push_back(detail.empty() ? call : call + ":" + detail);
    nlohmann::json fields = nlohmann::json::object();
    if (!detail.empty()) fields["target"] = detail;
    OutboxLog::Write("drive", call, fields);
}

void SimulatedDriveDevice::CallStatic(const std::string& className, const std::string& method,
                                      const std::vector<AndroidArgument>& arguments, Answer answer)
{
    if (className == AccountsClass) {
        // Account calls are only recorded and the answer callback isn't used; just SetAccountName
        // has its second argument noted.
        Record(method, method == "SetAccountName" ? Text(arguments, 1) : "");
        return;
    }
    if (className != DriveClass) {
        Record("unknown class " + className, method);
        return;
    }
    Drive(method, arguments, answer);
}

std::string SimulatedDriveDevice::CallStaticString(const std::string& className, const std::string& method,
                                                   const std::vector<AndroidArgument>&)
{
    // Recorded whatever the class; any call other than GetAccountsList on the accounts class
    // answers an empty text.
    Record(method, "");
    if (className == AccountsClass && method == "GetAccountsList") return accountsAnswer;
    return std::string();
}

void SimulatedDriveDevice::Drive(const std::string& method, const std::vector<AndroidArgument>& arguments, const Answer& answer)
{
    const bool byDriveId = method == "LoadTextFileByDriveId" || method == "SubscribeOnChangeEvent" || method == "DeleteFileByDriveId";
    // The second argument, a title or a drive id, is the recorded target. A saved file's content
    // is the third argument and so stays out of the record.
    Record(method, byDriveId || arguments.size() > 1 ? Text(arguments, 1) : "");
    auto reply = [&answer](const nlohmann::json& json) {
        if (answer) answer(json.dump());
    };
    // Comes before the scripted failures, so a call refused for its account leaves the queued
    // failure for a later one. The first argument must equal the native id of this device's
    // account.
    if (!signedIn || Number(arguments, 0) != deviceAccount.nativeId) {
        reply(Failure(InvalidAccount, "The account is not signed in"));
        return;
    }
    if (const std::optional<int> code = TakeFailure(method)) {
        reply(Failure(*code, "Simulated error " + std::to_string(*code)));
        return;
    }
    const std::string account = deviceAccount.id;
    const std::string argument = Text(arguments, 1);
    const nlohmann::json ok{{"m_error", nullptr}, {"m_requestId", ""}};

    if (method == "CheckAccount" || method == "RequestSync") {
        reply(ok);
    } else if (method == "GetAllFiles") {
        nlohmann::json files = nlohmann::json::array();
        // Files() takes the mutex itself, so it must not be called with the lock held; it returns
        // a copy to iterate over.
        for (const SimulatedDrive::File& f : drive->Files(account))
            files.push_back({{"title", f.title}, {"name", f.title}, {"driveId", f.driveId}, {"resourceId", "res-" + f.driveId},
                             {"modifiedTime", f.modifiedTime}});
        nlohmann::json result = ok;
        result["files"] = files;
        reply(result);
    } else if (method == "LoadTextFile" || method == "GetTextFileInfo" || method == "LoadTextFileByDriveId") {
        // Holds a copy, so the answer can be built and sent after the lock is released.
        std::optional<SimulatedDrive::File> found;
        {
            std::lock_guard lock(drive->mutex);
            for (const auto& f : drive->folders[account])
                if (method == "LoadTextFileByDriveId" ? f.driveId == argument : f.title == argument) found = f;
        }
        nlohmann::json result = FileResult(found ? &*found : nullptr, method == "LoadTextFileByDriveId" ? "" : argument);
        // The info call differs from a load only in leaving out the content.
        if (method == "GetTextFileInfo") result.erase("fileContent");
        // A missing file has no id of its own to report, so the asked id is put back for the
        // caller to match.
        if (method == "LoadTextFileByDriveId" && !found) result["fileDriveId"] = argument;
        reply(result);
    } else if (method == "SaveTextFile") {
        bool created = false;
        SimulatedDrive::File saved;
        {
            std::lock_guard lock(drive->mutex);
            SimulatedDrive::File* file = drive->Find(account, argument);
            if (!file) {
                created = true;
                drive->folders[account].push_back(SimulatedDrive::File{"drive-" + std::to_string(drive->nextId++), argument, "", 0});
                file = &drive->folders[account].back();
            }
            file->content = Text(arguments, 2);
            file->modifiedTime = drive->clock += 1000;
            // The pointer refers into a list that other devices may change once the lock is gone,
            // so the answer and the notices use this copy.
            saved = *file;
        }
        nlohmann::json result = ok;
        result["fileHasBeenCreated"] = created;
        result["fileDriveId"] = saved.driveId;
        reply(result);
        NotifyOthers(account, saved, false);
    } else if (method == "DeleteTextFile" || method == "DeleteFileByDriveId") {
        std::optional<SimulatedDrive::File> removed;
        {
            std::lock_guard lock(drive->mutex);
            auto& files = drive->folders[account];
            auto it = std::find_if(files.begin(), files.end(), [&](const SimulatedDrive::File& f) {
                return method == "DeleteTextFile" ? f.title == argument : f.driveId == argument;
            });
            if (it != files.end()) {
                // Copied before the erase because the notice still needs the file's id, title and
                // time.
                removed = *it;
                files.erase(it);
            }
        }
        reply(ok);
        // Deleting a file that isn't there answers success as well, but nobody is notified.
        if (removed) NotifyOthers(account, *removed, true);
    } else if (method == "SubscribeOnChangeEvent") {
        // The callback is kept and called again for each later change. The id isn't checked
        // against the folder, so subscribing to an unknown one succeeds too.
        subscriptions.push_back(Subscription{argument, answer});
        nlohmann::json result = ok;
        // isOnChangeEvent is false only in this first answer, which lets the caller tell the
        // confirmation from a real change.
        result.update({{"isOnChangeEvent", false}, {"hasBeenDeleted", false}, {"hasContentChanged", false},
                       {"hasMetadataChanged", false}, {"driveId", argument}, {"resourceId", "res-" + argument},
                       {"title", ""}, {"modifiedTime", 0}});
        reply(result);
    } else {
        // Reached only with a valid account and no scripted failure, as those checks come first.
        reply(Failure(8, "Unknown method " + method));
    }
}

void SimulatedDriveDevice::NotifyOthers(const std::string& accountId, const SimulatedDrive::File& file, bool deleted)
{
    std::vector<SimulatedDriveDevice*> others;
    {
        std::lock_guard lock(drive->mutex);
        // Copied so that the lock is free while callbacks run; a subscriber that loads the changed
        // file from its callback would otherwise block on the same mutex.
        others = drive->devices;
    }
    for (SimulatedDriveDevice* device : others) {
        // The writer gets no notice of its own change, and signed-out devices or those on another
        // account miss it: nothing is stored for later.
        if (device == this || !device->signedIn || device->deviceAccount.id != accountId) continue;
        for (const Subscription& subscription : device->subscriptions) {
            if (subscription.driveId != file.driveId || !subscription.answer) continue;
            // A deletion sets hasBeenDeleted and clears hasContentChanged, a save does the
            // reverse, so exactly one of the two is true.
            const nlohmann::json change{{"m_error", nullptr},     {"m_requestId", ""},          {"isOnChangeEvent", true},
                                        {"hasBeenDeleted", deleted}, {"hasContentChanged", !deleted}, {"hasMetadataChanged", false},
                                        {"driveId", file.driveId}, {"resourceId", "res-" + file.driveId},
                                        {"title", file.title},      {"modifiedTime", file.modifiedTime}};
            subscription.answer(change.dump());
        }
    }
}

// ---- Sign-in ---------------------------------------------------------------------------------------------------

int SimulatedDriveDevice::CreateOptionsBuilder()
{
    Record("CreateOptionsBuilder", "");
    return nextBuilder++;
}

void SimulatedDriveDevice::BuildClient(int, const std::string& scope)
{
    Record("BuildClient", scope);
}

std::optional<GoogleAccount> SimulatedDriveDevice::LastSignedInAccount()
{
    if (!signedIn) return std::nullopt;
    return deviceAccount;
}

// Builds the result for both sign-in flows and, on success, also marks the device as signed in. A
// failure leaves the flag alone, so a device that was already signed in stays so.
GoogleSignInResult SimulatedDriveDevice::SignInResult(bool success)
{
    GoogleSignInResult result;
    result.success = success;
    if (success) {
        signedIn = true;
        result.statusName = "SUCCESS";
        result.account = deviceAccount;
    } else {
        result.statusCode = signInErrorCode;
        // Code 4 has its own name; other codes get a made-up one, so 7 gives "ERROR_7".
        result.statusName = signInErrorCode == 4 ? "SIGN_IN_REQUIRED" : "ERROR_" + std::to_string(signInErrorCode);
        result.message = "Simulated sign-in failure " + std::to_string(signInErrorCode);
    }
    return result;
}

void SimulatedDriveDevice::SilentSignIn(Completion completion)
{
    Record("SilentSignIn", "");
    // The state changes before the completion runs, so Drive calls made from within it already
    // pass the account check.
    const GoogleSignInResult result = SignInResult(silentSignInSucceeds);
    if (completion) completion(result);
}

void SimulatedDriveDevice::SignIn(Completion completion)
{
    Record("SignIn", "");
    const GoogleSignInResult result = SignInResult(interactiveSignInSucceeds);
    if (completion) completion(result);
}

void SimulatedDriveDevice::SignOut()
{
    Record("SignOut", "");
    // Subscriptions are kept: they get no notices while signed out and work again after the next
    // sign-in.
    signedIn = false;
}

} // namespace sdk
