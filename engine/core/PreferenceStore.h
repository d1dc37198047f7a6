#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A key to value map (text, integer or float values) that the program writes to disk on request.
// Reading a key as another type than it was written gives the default. Main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;   // sorted

    // Writes the values out; false (and logged) when that failed, in which case the stored copy is
    // the previous one.
    virtual bool Save() = 0;

    // ---- The program's store ----
    static PreferenceStore& Instance();      // an in-memory store until Install is called
    static void Install(std::unique_ptr<PreferenceStore> store);
    static void ResetForTests();             // a fresh in-memory store

protected:
    using Value = std::variant<std::string, int, float>;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
};

// For tests and tools: Save only counts.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool Save() override;
    int SaveCount() const { return saves; }

private:
    int saves = 0;
};

// One JSON object in a file. Save writes a temporary file next to it, syncs it to disk and renames
// it over the old file, so the file is always either the old or the new content. A file that cannot
// be read as such an object is logged, moved aside to a backup file (its name plus ".damaged",
// numbered when that exists) and the store starts empty; single entries of a foreign type are
// dropped with a log line (the original file is kept aside the same way).
class FilePreferenceStore : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path file);
    bool Save() override;

    const std::filesystem::path& FilePath() const { return file; }
    const std::optional<std::filesystem::path>& BackupPath() const { return backup; }   // set when the file was damaged

    static constexpr const char* DefaultFileName = "prefs.json";

private:
    void Load();
    void KeepAside(std::string_view reason);
    std::filesystem::path file;
    std::optional<std::filesystem::path> backup;
};

} // namespace engine
