#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"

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
    // The value in text form whatever its type ("" when absent): a reader that expects text sees
    // a number where text belongs instead of taking it for an empty value.
    std::string ValueAsText(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;   // sorted

    // Writes the values out; false (and logged) when that failed, in which case the stored copy is
    // the previous one. SavingEventHandler runs first, so whoever keeps a record in memory can
    // store it in time for this write.
    bool Save();
    // Whether the last successful Save put anything on disk (false when nothing had changed).
    bool LastSaveWrote() const { return lastSaveWrote; }
    // Raised at the start of every Save of any store (not again from inside one).
    static Event<>& SavingEventHandler();

    // ---- The program's store ----
    static PreferenceStore& Instance();      // an in-memory store until Install is called
    static void Install(std::unique_ptr<PreferenceStore> store);
    static void ResetForTests();             // a fresh in-memory store

protected:
    // Puts the values on disk (or wherever the store keeps them); sets lastSaveWrote.
    virtual bool Write() = 0;

    using Value = std::variant<std::string, int, float>;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;
    bool lastSaveWrote = false;
};

// For tests and tools: Save only counts.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int SaveCount() const { return saves; }

protected:
    bool Write() override;

private:
    int saves = 0;
};

// One JSON object in a file. Save writes a temporary file next to it, syncs it to disk and renames
// it over the old file, so the file is always either the old or the new content.
// Reading it:
// - a file that cannot be read (permission, I/O error) is logged and left alone: the store starts
//   empty and never writes over it (Save fails), so nothing of it is lost;
// - a file that is read but is not wholly such an object keeps what can be read: bytes that are
//   not UTF-8 are replaced, bytes after the object ignored, the entries before a break kept; an
//   entry of a foreign type is dropped. The original is then copied aside (its name plus
//   ".damaged", numbered when that exists), or moved aside when nothing could be read.
class FilePreferenceStore : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path file);

    const std::filesystem::path& FilePath() const { return file; }
    const std::optional<std::filesystem::path>& BackupPath() const { return backup; }   // set when the file was damaged
    bool IsUnreadable() const { return unreadable; }   // the file exists but could not be read

    static constexpr const char* DefaultFileName = "prefs.json";

protected:
    bool Write() override;

private:
    void Load();
    void KeepAside(std::string_view reason, bool keepOriginalInPlace);
    std::filesystem::path file;
    std::optional<std::filesystem::path> backup;
    bool unreadable = false;
};

// For tests and tools: the entries of a store file's text, read as FilePreferenceStore reads them.
struct PreferenceFileContent {
    using Value = std::variant<std::string, int, float>;
    std::map<std::string, Value, std::less<>> values;
    bool isObject = false;        // the text starts as a JSON object
    bool damaged = false;         // something was replaced, dropped or cut off
    std::vector<std::string> problems;   // what, for the log
};
PreferenceFileContent ReadPreferenceFile(std::string_view text);

} // namespace engine
