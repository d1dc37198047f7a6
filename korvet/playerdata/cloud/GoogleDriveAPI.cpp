/*
 * Turns typed requests into calls by method name on the Android plugin and its JSON answers into
 * result records. A request puts its account in front of the arguments through With, where an
 * empty list stands for no account, and hands them to Call. Call either reports a failure itself
 * or sends the request and parses what comes back, and both routes end in a main-thread job that
 * runs the callback. The answer records share the PluginResult part, so errors are read in one
 * place. GoogleAccounts uses the bridge directly, without Call.
 */
#include "korvet/playerdata/cloud/GoogleDriveAPI.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/core/threads/ThreadManager.h"
#include "sdk/cloud/AndroidPlugin.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {

// A member read as the field's type; a missing or null member leaves the default.
template <class T> void Read(const nlohmann::json& json, const char* key, T& field)
{
    // A value of the wrong kind, such as text for a number, throws; for Drive answers Call catches
    // that and reports code -1.
    if (json.is_object() && json.contains(key) && !json.at(key).is_null()) field = json.at(key).get<T>();
}

// Call produces this code and NoAccount itself. GoogleDrive signs the player out on neither.
constexpr int UnreadableAnswer = -1;
constexpr int NoAccount = 4;   // the sign-in-required code of the plugin

} // namespace

std::string PluginResult::FullMessage() const
{
    if (!m_error) return std::string();
    // For example, code 4 with the message "No signed-in Google account" reads "code 4: No
    // signed-in Google account".
    return "code " + std::to_string(m_error->m_code) + ": " + m_error->m_message;
}

PluginResult PluginResult::Failure(std::int32_t code, const std::string& message)
{
    PluginResult result;
    result.m_error = Error{code, message};
    return result;
}

DateTime DateTimeFromMilliseconds(std::int64_t milliseconds)
{
    // Counts from the Unix epoch: 0 is the epoch itself and 1500 lies one and a half seconds after
    // it.
    return DateTime{DateTime::UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc};
}

// ---- Records --------------------------------------------------------------------------------------------

void to_json(nlohmann::json& json, const PluginResult& r)
{
    json = nlohmann::json::object();
    // Success is written as an explicit null, which from_json reads back as no error.
    json["m_error"] = r.m_error ? nlohmann::json{{"m_code", r.m_error->m_code}, {"m_message", r.m_error->m_message}} : nlohmann::json(nullptr);
    json["m_requestId"] = r.m_requestId;
}

void from_json(const nlohmann::json& json, PluginResult& r)
{
    if (!json.is_object()) throw std::invalid_argument("a plugin answer is not an object");
    // Cleared first so that a reused record does not keep an old error. Only an object counts as
    // one: null means success, while an empty object is an error with default code and message.
    r.m_error.reset();
    if (json.contains("m_error") && json.at("m_error").is_object()) {
        PluginResult::Error error;
        Read(json.at("m_error"), "m_code", error.m_code);
        Read(json.at("m_error"), "m_message", error.m_message);
        r.m_error = error;
    }
    Read(json, "m_requestId", r.m_requestId);
}

void to_json(nlohmann::json& json, const DriveFileListResult::FileData& r)
{
    json = nlohmann::json{{"title", r.title}, {"name", r.name}, {"driveId", r.driveId}, {"resourceId", r.resourceId},
                          {"modifiedTime", r.modifiedTime}};
}

void from_json(const nlohmann::json& json, DriveFileListResult::FileData& r)
{
    Read(json, "title", r.title);
    Read(json, "name", r.name);
    Read(json, "driveId", r.driveId);
    Read(json, "resourceId", r.resourceId);
    Read(json, "modifiedTime", r.modifiedTime);
}

void from_json(const nlohmann::json& json, DriveFileListResult& r)
{
    // The cast selects the base overload; without it this function would call itself without end.
    from_json(json, static_cast<PluginResult&>(r));
    // Each entry goes through FileData's own from_json, so an entry with missing members is kept
    // with defaults instead of failing the whole list.
    Read(json, "files", r.files);
}

namespace {
// The fields every single-file answer carries after the base result.
template <class R> void ReadFileFields(const nlohmann::json& json, R& r)
{
    // Runs first because it throws on a non-object, which Read alone would accept in silence.
    from_json(json, static_cast<PluginResult&>(r));
    Read(json, "fileExists", r.fileExists);
    Read(json, "fileTitle", r.fileTitle);
    Read(json, "fileDriveId", r.fileDriveId);
    Read(json, "modifiedTime", r.modifiedTime);
}
} // namespace

void from_json(const nlohmann::json& json, DriveFileInfoResult& r)
{
    ReadFileFields(json, r);
}

void to_json(nlohmann::json& json, const DriveFileResult& r)
{
    to_json(json, static_cast<const PluginResult&>(r));
    // Merges into the object the base call has just written; assigning a new object here would
    // lose m_error and m_requestId.
    json.update({{"fileExists", r.fileExists}, {"fileTitle", r.fileTitle}, {"fileDriveId", r.fileDriveId},
                 {"fileContent", r.fileContent}, {"modifiedTime", r.modifiedTime}});
}

void from_json(const nlohmann::json& json, DriveFileResult& r)
{
    ReadFileFields(json, r);
    Read(json, "fileContent", r.fileContent);
}

void from_json(const nlohmann::json& json, KV_DriveFileSaveResult& r)
{
    from_json(json, static_cast<PluginResult&>(r));
    Read(json, "fileHasBeenCreated", r.fileHasBeenCreated);
    Read(json, "fileDriveId", r.fileDriveId);
}

void to_json(nlohmann::json& json, const DriveChangeContentEvent& r)
{
    to_json(json, static_cast<const PluginResult&>(r));
    json.update({{"isOnChangeEvent", r.isOnChangeEvent}, {"hasBeenDeleted", r.hasBeenDeleted},
                 {"hasContentChanged", r.hasContentChanged}, {"hasMetadataChanged", r.hasMetadataChanged},
                 {"driveId", r.driveId}, {"resourceId", r.resourceId}, {"title", r.title}, {"modifiedTime", r.modifiedTime}});
}

void from_json(const nlohmann::json& json, DriveChangeContentEvent& r)
{
    from_json(json, static_cast<PluginResult&>(r));
    // GoogleDrive passes an event on to its listeners only when this is true.
    Read(json, "isOnChangeEvent", r.isOnChangeEvent);
    Read(json, "hasBeenDeleted", r.hasBeenDeleted);
    Read(json, "hasContentChanged", r.hasContentChanged);
    Read(json, "hasMetadataChanged", r.hasMetadataChanged);
    Read(json, "driveId", r.driveId);
    Read(json, "resourceId", r.resourceId);
    Read(json, "title", r.title);
    Read(json, "modifiedTime", r.modifiedTime);
}

void from_json(const nlohmann::json& json, GoogleAccountsList& r)
{
    r.accounts.clear();
    // A malformed list gives no accounts instead of an exception, unlike the plugin answers above.
    if (!json.is_object() || !json.contains("accounts") || !json.at("accounts").is_array()) return;
    for (const auto& entry : json.at("accounts")) {
        GoogleAccountsList::Account account;
        Read(entry, "name", account.name);
        Read(entry, "type", account.type);
        Read(entry, "accessId", account.accessId);
        r.accounts.push_back(account);
    }
}

// ---- Calls ------------------------------------------------------------------------------------------------

template <class R>
void GoogleDriveAPI::Call(const std::string& method, std::vector<std::variant<int, std::string>> arguments, Callback<R> callback)
{
    // Each request puts the account first, so an empty list can only mean that there is none. A
    // missing bridge takes precedence when the reason is chosen.
    if (!bridge || arguments.empty()) {
        const std::string reason = bridge ? "No signed-in Google account" : "No Drive plugin on this device";
        // Posted as a job so that this failure takes the same route as a real answer. Only the
        // PluginResult part is replaced; the record's other fields keep their defaults.
        ThreadManager::RunOnMainThread([callback, reason] {
            R failed;
            static_cast<PluginResult&>(failed) = PluginResult::Failure(NoAccount, reason);
            if (callback) callback(failed);
        });
        return;
    }
    // The callback is copied for each answer and not used up, so a subscription can be answered
    // many times through the same lambda.
    bridge->CallStatic(KV_GoogleDrive, method, arguments, [callback, method](const std::string& text) {
        R result;
        try {
            // Both the parsing and the conversion may throw. Either way the caller gets an
            // ordinary failure, so testing Failed() is enough.
            result = nlohmann::json::parse(text).get<R>();
        } catch (const std::exception& e) {
            Logger::LogError("GoogleDriveAPI." + method + ": the answer cannot be read: " + e.what());
            result = R{};
            static_cast<PluginResult&>(result) = PluginResult::Failure(UnreadableAnswer, "unreadable answer");
        }
        // The call bridge delivers on the main thread, never inside the call.
        ThreadManager::RunOnMainThread([callback, result] {
            if (callback) callback(result);
        });
    });
}

namespace {
std::vector<std::variant<int, std::string>> With(std::optional<int> account, std::vector<std::variant<int, std::string>> rest)
{
    // With(5, {"slot", "text"}) gives {5, "slot", "text"}. With no account the other arguments are
    // dropped too, since Call recognises the case by the empty list.
    if (!account) return {};
    rest.insert(rest.begin(), *account);
    return rest;
}
} // namespace

void GoogleDriveAPI::CheckAccount(std::optional<int> account, Callback<PluginResult> callback)
{
    Call<PluginResult>("CheckAccount", With(account, {}), std::move(callback));
}

void GoogleDriveAPI::RequestSync(std::optional<int> account, Callback<PluginResult> callback)
{
    Call<PluginResult>("RequestSync", With(account, {}), std::move(callback));
}

void GoogleDriveAPI::GetAllFiles(std::optional<int> account, Callback<DriveFileListResult> callback)
{
    Call<DriveFileListResult>("GetAllFiles", With(account, {}), std::move(callback));
}

void GoogleDriveAPI::GetTextFileInfo(std::optional<int> account, const std::string& fileTitle, Callback<DriveFileInfoResult> callback)
{
    Call<DriveFileInfoResult>("GetTextFileInfo", With(account, {fileTitle}), std::move(callback));
}

void GoogleDriveAPI::LoadTextFile(std::optional<int> account, const std::string& fileTitle, Callback<DriveFileResult> callback)
{
    Call<DriveFileResult>("LoadTextFile", With(account, {fileTitle}), std::move(callback));
}

void GoogleDriveAPI::LoadTextFileByDriveId(std::optional<int> account, const std::string& driveId, Callback<DriveFileResult> callback)
{
    Call<DriveFileResult>("LoadTextFileByDriveId", With(account, {driveId}), std::move(callback));
}

void GoogleDriveAPI::SaveTextFile(std::optional<int> account, const std::string& fileTitle, const std::string& content,
                                  Callback<KV_DriveFileSaveResult> callback)
{
    // Title and content are both strings, so their order here must match what the plugin method
    // expects; the compiler cannot catch a swap.
    Call<KV_DriveFileSaveResult>("SaveTextFile", With(account, {fileTitle, content}), std::move(callback));
}

void GoogleDriveAPI::DeleteTextFile(std::optional<int> account, const std::string& fileTitle, Callback<PluginResult> callback)
{
    Call<PluginResult>("DeleteTextFile", With(account, {fileTitle}), std::move(callback));
}

void GoogleDriveAPI::SubscribeOnChangeEvent(std::optional<int> account, const std::string& driveId,
                                            Callback<DriveChangeContentEvent> callback)
{
    Call<DriveChangeContentEvent>("SubscribeOnChangeEvent", With(account, {driveId}), std::move(callback));
}

// ---- Accounts -------------------------------------------------------------------------------------------------

std::optional<GoogleAccountsList> GoogleAccounts::GetAccountsList(sdk::AndroidCallBridge* bridge)
{
    if (!bridge) return std::nullopt;
    // Unlike the Drive requests, this returns its answer within the call. No bridge, an empty text
    // or unreadable JSON gives nullopt, whereas a readable answer without accounts gives an empty
    // list.
    const std::string text = bridge->CallStaticString(KV_GoogleAccounts, "GetAccountsList", {});
    if (text.empty()) return std::nullopt;
    try {
        return nlohmann::json::parse(text).get<GoogleAccountsList>();
    } catch (const std::exception& e) {
        Logger::LogError(std::string("GoogleAccounts: the account list cannot be read: ") + e.what());
        return std::nullopt;
    }
}

void GoogleAccounts::SetAccountName(sdk::AndroidCallBridge* bridge, int builderId, const std::string& accountName)
{
    // No callback is passed, so the caller does not learn the outcome; without a bridge nothing
    // happens.
    if (bridge) bridge->CallStatic(KV_GoogleAccounts, "SetAccountName", {builderId, accountName}, nullptr);
}

} // namespace korvet
