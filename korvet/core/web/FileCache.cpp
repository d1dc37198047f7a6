/*
 * Stores byte contents as files below one folder and remembers in a list when each was written.
 * Initialize comes first: it takes the clock, fills the list from the index on disk and then
 * clears out what is unlisted or expired. Names are turned into paths by SafePath, and a file
 * counts as present only when both the list and the disk have it. Operations that change the list
 * finish by writing the whole index again, so the next start sees the same entries.
 */
#include "korvet/core/web/FileCache.h"

#include "engine/core/Application.h"
#include "korvet/core/utilities/ColorHelper.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/utilities/UiUtility.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace korvet {

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the override does not depend on the order in
// which other statics are set up.
std::optional<fs::path>& RootOverride()
{
    static std::optional<fs::path> root;
    return root;
}

std::string Colored(const std::string& text, const engine::Color& color) { return UiUtility::ColoredText(text, color); }

// Writes the text and syncs it to disk before returning, so a rename that follows never installs
// a file whose content is not yet written.
void WriteSynced(const fs::path& path, const std::string& text)
{
    // Truncating discards what an earlier, interrupted write may have left under this name; mode
    // 0600 keeps a newly created file private to the user.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    const char* p = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (ok && left > 0) {
        // One call may take fewer bytes than asked, so the loop moves on by what was really
        // written. An interrupted call has written nothing and is repeated with the same range.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    // The error text is taken before close, which may overwrite errno.
    const std::string error = ok ? "" : std::strerror(errno);
    ::close(fd);
    // The exception leaves WriteIndex before its rename, so the previous index stays in place.
    if (!ok) throw std::runtime_error("cannot write " + path.string() + ": " + error);
}

// A rename changes the folder, not the file, so the folder needs its own sync for the new name to
// survive a power loss. Failure is ignored: the index has already been replaced by then.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

fs::path FileCache::Root()
{
    if (RootOverride()) return *RootOverride();
    // With an empty product name the cache folder would land directly in the directory that all
    // programs share.
    const std::string product = engine::Application::ProductName().empty() ? "Korvet" : engine::Application::ProductName();
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / product;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / product;
    // Last resort when neither variable gives a usable base.
    return fs::temp_directory_path() / product;
}

void FileCache::SetRootForTests(std::optional<fs::path> root)
{
    RootOverride() = std::move(root);
}

// Works in two stages: first on the text of the name alone, then on what the path resolves to on
// disk. Both must end strictly below the cache folder. The file itself need not exist, since Put
// asks before writing.
std::optional<fs::path> FileCache::SafePath(const std::string& file)
{
    // System calls stop at a zero byte, so the path opened would differ from the name that was
    // checked.
    if (file.empty() || file.find('\0') != std::string::npos) return std::nullopt;
    const fs::path relative(file);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    const fs::path folder = CacheFolder().lexically_normal();
    const fs::path full = (folder / relative).lexically_normal();
    // The normalised path must still lie strictly below the cache folder.
    const auto [folderEnd, fullIt] = std::mismatch(folder.begin(), folder.end(), full.begin(), full.end());
    // Compares whole path parts, not characters, so a sibling folder whose name merely begins with
    // the cache folder's name does not pass. The first test means the path left the folder, the
    // second that it is the folder itself.
    if (folderEnd != folder.end() || fullIt == full.end()) return std::nullopt;
    // Names such as "sub/" or "." normalise to a path with a trailing separator, which names a
    // folder and not a file.
    if (full.filename().empty()) return std::nullopt;
    // A symbolic link inside the folder may lead anywhere: what the name resolves to must lie
    // below the folder as it resolves too.
    std::error_code error;
    // The weak form resolves the part of the path that exists and only normalises the rest, so it
    // also works before the file or the cache folder has been created.
    const fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    const fs::path realFull = fs::weakly_canonical(full, error);
    if (error) return std::nullopt;
    const auto [realEnd, realIt] = std::mismatch(realFolder.begin(), realFolder.end(), realFull.begin(), realFull.end());
    if (realEnd != realFolder.end() || realIt == realFull.end()) return std::nullopt;
    // Returns the unresolved path, so removing an entry that is a link removes the link and not
    // its target.
    return full;
}

void FileCache::Initialize(std::unique_ptr<ITimeProvider> provider)
{
    if (initialized) return;
    // The order of these steps matters. Expiry needs the clock, and DeleteUnlistedFiles compares
    // the folder with the loaded list: run before LoadIndex, it would find the list empty and
    // delete the whole cache.
    timeProvider = std::move(provider);
    LoadIndex();
    DeleteUnlistedFiles();
    DeleteExpiredItems();
    initialized = true;
}

void FileCache::LoadIndex()
{
    items.clear();
    const fs::path indexPath = CacheFolder() / IndexFileName;
    std::error_code error;
    // No index is the normal state of a first start, so nothing is logged.
    if (!fs::exists(indexPath, error)) return;

    std::ifstream in(indexPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions turned off, a parse error gives a discarded value, which is not an object
    // and so fails the shape test below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // The contains test must come before the lookup, because operator[] on a const object requires
    // the key to exist.
    const bool shaped = json.is_object() && json.contains("Items") && json["Items"].is_array();
    if (!shaped) {
        Logger::LogErrorFormat("FileCache: {0} cannot be read; the cache starts empty", indexPath.string());
        // The list is empty here, so this replaces the unreadable index with a valid empty one and
        // the error does not return at the next start.
        WriteIndex();
        return;
    }
    for (const auto& entry : json["Items"]) {
        // Entries are judged one by one, so a damaged one costs only itself.
        if (!entry.is_object() || !entry.contains("File") || !entry["File"].is_string() ||
            !entry.contains("LastModifiedDate") || !entry["LastModifiedDate"].is_number_integer()) {
            Logger::LogWarning("FileCache: a damaged index entry was dropped");
            continue;
        }
        // An unsigned number above INT64_MAX, such as 9223372036854775808, would turn negative
        // when read as a signed value.
        if (entry["LastModifiedDate"].is_number_unsigned() && entry["LastModifiedDate"].get<std::uint64_t>() > INT64_MAX) {
            Logger::LogWarning("FileCache: a damaged index entry was dropped");
            continue;
        }
        Item item{entry["File"].get<std::string>(), entry["LastModifiedDate"].get<std::int64_t>()};
        if (!SafePath(item.File)) {
            Logger::LogWarningFormat("FileCache: index entry \"{0}\" points outside the cache and was dropped", item.File);
            continue;
        }
        items.push_back(std::move(item));
    }
}

void FileCache::DeleteUnlistedFiles()
{
    // Files the index does not list (an index that could not be read, entries dropped as damaged,
    // a write cut short) would otherwise stay in the folder for good.
    const fs::path folder = CacheFolder();
    std::error_code error;
    if (!fs::is_directory(folder, error)) return;
    // Paths are collected first and removed afterwards, so the folder does not change under the
    // iterator.
    std::vector<fs::path> unlisted;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // Real folders are walked into, not listed. A link to a folder is not followed and is
        // treated like a file.
        if (it->is_directory(error) && !it->is_symlink(error)) continue;
        const fs::path relative = it->path().lexically_relative(folder);
        // The index does not list itself and has to be spared by name. A leftover temporary index
        // has no such exception and goes with the other unlisted files.
        if (relative == IndexFileName) continue;
        // The generic form uses forward slashes, so a file in a sub-folder is looked up as
        // "sub/a.png".
        if (!Find(relative.generic_string())) unlisted.push_back(it->path());
    }
    for (const fs::path& path : unlisted) {
        fs::remove(path, error);   // a link goes, never what it points to
        if (error) Logger::LogErrorFormat("FileCache: cannot delete {0}: {1}", path.string(), error.message());
        else Logger::LogWarningFormat("FileCache: {0} was not in the index and was deleted", path.string());
    }
}

void FileCache::WriteIndex()
{
    // Errors end here in the log and do not reach the caller; the list in memory keeps its change
    // while the index on disk may still be the earlier one.
    try {
        const fs::path folder = CacheFolder();
        fs::create_directories(folder);
        // The array is created even for an empty list, because LoadIndex accepts only an object
        // that holds an "Items" array.
        nlohmann::json json = {{"Items", nlohmann::json::array()}};
        for (const auto& item : items) json["Items"].push_back({{"File", item.File}, {"LastModifiedDate", item.LastModifiedDate}});
        const fs::path target = folder / IndexFileName;
        // The temporary file sits in the same folder, hence on the same file system, which lets
        // the rename swap the index in one step.
        const fs::path temporary = folder / (std::string(IndexFileName) + ".tmp");
        WriteSynced(temporary, json.dump());
        fs::rename(temporary, target);
        SyncFolder(folder);
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

// Compares names exactly as given. The pointer refers into the list and is valid only until an
// entry is added or erased.
const FileCache::Item* FileCache::Find(const std::string& file) const
{
    for (const auto& item : items)
        if (item.File == file) return &item;
    return nullptr;
}

TimeSpan FileCache::GetExpiresIn(const Item& item) const
{
    const DateTime written = DateBinary::FromLong(item.LastModifiedDate);
    const DateTime now = timeProvider ? timeProvider->NowLocal() : DateTime::UtcNow();
    // Negative once the lifetime has passed: an entry written two days ago has 604800 - 172800 =
    // 432000 seconds left, one written eight days ago has -86400.
    return (written + TimeSpan::FromSeconds(ExpireInSeconds)) - now;
}

bool FileCache::IsItemExpired(const Item& item) const
{
    return GetExpiresIn(item).Ticks <= 0;
}

// Removes only the file; the caller must take the entry out of the list and write the index. A
// file that is already gone is not an error.
void FileCache::DeleteFileOf(const Item& item)
{
    if (item.File.empty()) return;
    const auto path = SafePath(item.File);
    if (!path) return;
    std::error_code error;
    if (fs::exists(*path, error)) fs::remove(*path, error);
    if (error) Logger::LogErrorFormat("FileCache: cannot delete {0}: {1}", path->string(), error.message());
}

void FileCache::DeleteExpiredItems()
{
    // Holds copies, because the loop below erases from the list and would invalidate pointers into
    // it.
    std::vector<Item> expired;
    for (const auto& item : items)
        if (IsItemExpired(item)) expired.push_back(item);
    // With nothing expired the index on disk is left untouched.
    if (expired.empty()) return;
    for (const auto& item : expired) {
        DeleteFileOf(item);
        // Matching the date as well keeps an entry of the same name with another date.
        std::erase_if(items, [&](const Item& i) { return i.File == item.File && i.LastModifiedDate == item.LastModifiedDate; });
    }
    WriteIndex();
}

void FileCache::Clear()
{
    for (const auto& item : items) DeleteFileOf(item);
    items.clear();
    WriteIndex();
}

bool FileCache::Exist(const std::string& file) const
{
    const Item* item = Find(file);
    if (!item || item->File.empty()) return false;
    const auto path = SafePath(item->File);
    std::error_code error;
    return path && fs::exists(*path, error);
}

void FileCache::Delete(const std::string& file)
{
    const Item* item = Find(file);
    if (!item) return;
    // Must run before the erase, since item points into the list.
    DeleteFileOf(*item);
    std::erase_if(items, [&](const Item& i) { return i.File == file; });
    WriteIndex();
}

bool FileCache::IsExpired(const std::string& file) const
{
    // An entry without its file counts as expired, so a caller can use this one answer to decide
    // whether to fetch again. Past this test Find cannot return null.
    if (!Exist(file)) return true;
    return IsItemExpired(*Find(file));
}

bool FileCache::Put(const std::string& file, const std::vector<std::uint8_t>& content)
{
    // Name and size are checked before the list or the disk is touched, so a refused call changes
    // nothing.
    const auto path = SafePath(file);
    if (!path) {
        Logger::LogErrorFormat("FileCache: refused the name \"{0}\"", file);
        return false;
    }
    if (content.size() > MaxFileBytes) {
        Logger::LogErrorFormat("FileCache: refused \"{0}\" of {1} bytes (at most {2})", file, std::to_string(content.size()),
                               std::to_string(MaxFileBytes));
        return false;
    }
    try {
        // Storing a known name again reuses its entry and renews the date, which starts a new
        // lifetime.
        auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.File == file; });
        if (it == items.end()) {
            items.push_back({file, 0});
            it = std::prev(items.end());
        }
        it->LastModifiedDate = DateBinary::ToLong(timeProvider ? timeProvider->NowLocal() : DateTime::UtcNow());
        // The name may contain sub-folders that do not exist yet.
        fs::create_directories(path->parent_path());
        {
            // The inner block closes the stream before WriteIndex runs, so the content is handed
            // to the system before the index naming it is written.
            std::ofstream out(*path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
            if (!out) throw std::runtime_error("cannot write " + path->string());
        }
        WriteIndex();
        return true;
    } catch (const std::exception& e) {
        Logger::LogException(e);
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> FileCache::Get(const std::string& file) const
{
    // Age is not looked at: an expired entry is still returned until it is deleted, so callers who
    // care ask IsExpired.
    if (!Exist(file)) return std::nullopt;
    try {
        const fs::path path = *SafePath(file);
        std::error_code error;
        // The size is tested before reading, so a file that grew on disk is not loaded into
        // memory. Exactly 33554432 bytes are still accepted, as in Put.
        if (fs::file_size(path, error) > MaxFileBytes || error) {
            Logger::LogErrorFormat("FileCache: {0} is larger than a cached file may be, or unreadable; not read", path.string());
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + file);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        Logger::LogException(e);
        return std::nullopt;
    }
}

std::string FileCache::GetFilePath(const std::string& file) const
{
    // Answers for any accepted name, whether or not a file is stored under it.
    const auto path = SafePath(file);
    return path ? path->string() : std::string();
}

std::string FileCache::GetStatus() const
{
    if (!Ready()) return Colored("FileCache is NOT Ready", DebugPalette::Yellow);
    std::string text;
    UiUtility::AppendValue(text, "Items ", static_cast<int>(items.size()));
    text += "\n";
    for (const auto& item : items) {
        UiUtility::AppendValue(text, "File", item.File);
        UiUtility::AppendDate(text, "Last Modified Date", item.LastModifiedDate);
        const double seconds = GetExpiresIn(item).TotalSeconds();
        if (seconds > 0)
            text += "Expires in " + UiUtility::Bold(Colored(std::to_string(static_cast<long long>(std::ceil(seconds))), DebugPalette::White)) +
                    " seconds\n";
        else
            text += UiUtility::Bold(Colored("EXPIRED", DebugPalette::Red)) + "\n";
        text += "\n";
    }
    // Grey wraps the whole text; the colour tags nested inside it override it for the values.
    return Colored(text, DebugPalette::Gray);
}

} // namespace korvet
