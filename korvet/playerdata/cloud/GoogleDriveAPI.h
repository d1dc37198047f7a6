#pragma once

// The Drive plugin's calls ("com.korvet.GoogleDrive") and the accounts class
// ("com.korvet.KV_GoogleAccounts"), with the JSON records they answer. Each Drive call passes the
// plugin's id of the signed-in account first. Answers reach the callback on the main thread, on a
// frame after the call (through the thread manager), never inside it. A call without a signed-in
// account (nullopt) or without a plugin answers a failed result the same way.

#include "korvet/core/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <string>
#include <vector>

namespace sdk {
class AndroidCallBridge;
}

namespace korvet {

// The native-services plugin's base result; failed when an error is present with a message or a code.
struct PluginResult {
    struct Error {
        std::int32_t m_code = 0;
        std::string m_message;
    };
    std::optional<Error> m_error;
    std::string m_requestId;

    bool Failed() const { return m_error && (!m_error->m_message.empty() || m_error->m_code != 0); }
    std::int32_t ErrorCode() const { return m_error ? m_error->m_code : 0; }
    std::string FullMessage() const;   // "code N: message"
    static PluginResult Failure(std::int32_t code, const std::string& message);
};

DateTime DateTimeFromMilliseconds(std::int64_t milliseconds);   // from 1970-01-01 00:00:00 UTC

struct DriveFileListResult : PluginResult {
    struct FileData {
        std::string title, name, driveId, resourceId;
        std::int64_t modifiedTime = 0;
        DateTime ModifiedDate() const { return DateTimeFromMilliseconds(modifiedTime); }
    };
    std::vector<FileData> files;
};

struct DriveFileInfoResult : PluginResult {
    bool fileExists = false;
    std::string fileTitle, fileDriveId;
    std::int64_t modifiedTime = 0;
    DateTime ModifiedDate() const { return DateTimeFromMilliseconds(modifiedTime); }
};

struct DriveFileResult : PluginResult {
    bool fileExists = false;
    std::string fileTitle, fileDriveId, fileContent;
    std::int64_t modifiedTime = 0;
    DateTime ModifiedDate() const { return DateTimeFromMilliseconds(modifiedTime); }
};

struct KV_DriveFileSaveResult : PluginResult {
    bool fileHasBeenCreated = false;
    std::string fileDriveId;
};

struct DriveChangeContentEvent : PluginResult {
    bool isOnChangeEvent = false, hasBeenDeleted = false, hasContentChanged = false, hasMetadataChanged = false;
    std::string driveId, resourceId, title;
    std::int64_t modifiedTime = 0;
    DateTime ModifiedDate() const { return DateTimeFromMilliseconds(modifiedTime); }
};

struct GoogleAccountsList {
    struct Account {
        std::string name, type, accessId;
    };
    std::vector<Account> accounts;
};

void to_json(nlohmann::json& json, const PluginResult& r);
void from_json(const nlohmann::json& json, PluginResult& r);
void to_json(nlohmann::json& json, const DriveFileListResult::FileData& r);
void from_json(const nlohmann::json& json, DriveFileListResult::FileData& r);
void from_json(const nlohmann::json& json, DriveFileListResult& r);
void from_json(const nlohmann::json& json, DriveFileInfoResult& r);
void to_json(nlohmann::json& json, const DriveFileResult& r);
void from_json(const nlohmann::json& json, DriveFileResult& r);
void from_json(const nlohmann::json& json, KV_DriveFileSaveResult& r);
void to_json(nlohmann::json& json, const DriveChangeContentEvent& r);
void from_json(const nlohmann::json& json, DriveChangeContentEvent& r);
void from_json(const nlohmann::json& json, GoogleAccountsList& r);

class GoogleDriveAPI {
public:
    static constexpr const char* KV_GoogleDrive = "com.korvet.GoogleDrive";

    explicit GoogleDriveAPI(sdk::AndroidCallBridge* bridge = nullptr) : bridge(bridge) {}
    sdk::AndroidCallBridge* Bridge() const { return bridge; }

    template <class R> using Callback = std::function<void(const R&)>;
    void CheckAccount(std::optional<int> account, Callback<PluginResult> callback);
    void RequestSync(std::optional<int> account, Callback<PluginResult> callback);
    void GetAllFiles(std::optional<int> account, Callback<DriveFileListResult> callback);
    void GetTextFileInfo(std::optional<int> account, const std::string& fileTitle, Callback<DriveFileInfoResult> callback);
    void LoadTextFile(std::optional<int> account, const std::string& fileTitle, Callback<DriveFileResult> callback);
    void LoadTextFileByDriveId(std::optional<int> account, const std::string& driveId, Callback<DriveFileResult> callback);
    void SaveTextFile(std::optional<int> account, const std::string& fileTitle, const std::string& content, Callback<KV_DriveFileSaveResult> callback);
    void DeleteTextFile(std::optional<int> account, const std::string& fileTitle, Callback<PluginResult> callback);
    void SubscribeOnChangeEvent(std::optional<int> account, const std::string& driveId, Callback<DriveChangeContentEvent> callback);

private:
    // Without a plugin or an account (nullopt) the callback gets a failed result on a later frame.
    template <class R> void Call(const std::string& method, std::vector<std::variant<int, std::string>> arguments, Callback<R> callback);
    sdk::AndroidCallBridge* bridge;
};

class GoogleAccounts {
public:
    static constexpr const char* KV_GoogleAccounts = "com.korvet.KV_GoogleAccounts";
    // Null for a null or empty answer (or one that cannot be read).
    static std::optional<GoogleAccountsList> GetAccountsList(sdk::AndroidCallBridge* bridge);
    static void SetAccountName(sdk::AndroidCallBridge* bridge, int builderId, const std::string& accountName);
};

} // namespace korvet
