#pragma once

// Downloaded files kept in the "KorvetCache" folder of the user's cache directory, with an index
// ("index.json") of when each file was written; files older than seven days are removed when the
// cache starts and by DeleteExpiredItems.
//
// Names come from callers and from the index on disk, so every name is checked: an empty or
// absolute name, one with a ".." part, or one that resolves outside the folder through a symbolic
// link is refused, and no path outside the cache folder is ever touched. An index that cannot be
// read is logged and the cache starts empty; files the index does not list are deleted at start.
// The index is written to a temporary file, synced, and renamed over the old one. A body larger
// than MaxFileBytes is neither stored nor read. Main thread only.

#include "korvet/core/modules/Module.h"
#include "korvet/core/time/TimeProvider.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

class IFileCache {
public:
    virtual ~IFileCache() = default;
    virtual void Clear() = 0;
    virtual void DeleteExpiredItems() = 0;
    virtual bool Exist(const std::string& file) const = 0;
    virtual void Delete(const std::string& file) = 0;
    virtual bool IsExpired(const std::string& file) const = 0;
    virtual bool Put(const std::string& file, const std::vector<std::uint8_t>& content) = 0;
    virtual std::optional<std::vector<std::uint8_t>> Get(const std::string& file) const = 0;
    virtual std::string GetFilePath(const std::string& file) const = 0;   // "" for a refused name
};

class FileCache : public Module<FileCache>, public IFileCache {
public:
    static constexpr const char* ClassName = "FileCache";
    static constexpr double ExpireInSeconds = 604800.0;
    static constexpr const char* FolderName = "KorvetCache";
    static constexpr const char* IndexFileName = "index.json";
    static constexpr std::size_t MaxFileBytes = 32u * 1024u * 1024u;   // a larger body is refused

    struct Item {
        std::string File;                  // relative to the cache folder; may hold sub-folders
        std::int64_t LastModifiedDate = 0; // 64-bit date form (UTC kind)
    };

    // Only the first call does anything: keeps the provider, loads the index, removes expired files.
    void Initialize(std::unique_ptr<ITimeProvider> timeProvider);

    void Clear() override;
    void DeleteExpiredItems() override;
    bool Exist(const std::string& file) const override;
    void Delete(const std::string& file) override;
    bool IsExpired(const std::string& file) const override;
    bool Put(const std::string& file, const std::vector<std::uint8_t>& content) override;
    std::optional<std::vector<std::uint8_t>> Get(const std::string& file) const override;
    std::string GetFilePath(const std::string& file) const override;

    // ---- Debug page ----
    const std::vector<Item>& Items() const { return items; }
    TimeSpan GetExpiresIn(const Item& item) const;
    std::string GetStatus() const;   // the debug page's text

    // ---- Places ----
    // The user's cache directory: $XDG_CACHE_HOME/<product> when absolute, else ~/.cache/<product>.
    static std::filesystem::path Root();
    static void SetRootForTests(std::optional<std::filesystem::path> root);
    static std::filesystem::path CacheFolder() { return Root() / FolderName; }
    // The path of a name inside the cache folder, or none when the name is refused.
    static std::optional<std::filesystem::path> SafePath(const std::string& file);

private:
    const Item* Find(const std::string& file) const;
    bool IsItemExpired(const Item& item) const;
    void DeleteFileOf(const Item& item);
    void LoadIndex();
    void DeleteUnlistedFiles();   // at start: what the index does not name goes
    void WriteIndex();

    std::unique_ptr<ITimeProvider> timeProvider;
    std::vector<Item> items;
    bool initialized = false;
};

} // namespace korvet
