/*
 * Holds string, int and float preferences in memory and, in the file-backed store, keeps them on
 * disk as one JSON object. Setters change the map and mark it dirty; Save raises the saving event
 * and then calls the store's Write. Loading passes the bytes through UTF-8 repair and an
 * event-driven parser, so good entries survive damage, and the damaged original is kept under a
 * backup name. A store whose file could not be read refuses to write, so that file is not
 * overwritten. Instance gives access to the one installed store.
 */
#include "engine/core/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::unique_ptr<PreferenceStore>& Installed()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

std::string ErrnoText() { return std::strerror(errno); }

// Loops because write may accept only part of the data: if 4096 of 10000 bytes go out, the next
// call starts at byte 4096 with 5904 left. An interrupted call is retried; on any other error
// errno is left for the caller to report.
bool WriteAll(int fd, const std::string& data)
{
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// For "prefs.json" this tries "prefs.json.damaged", then "prefs.json.damaged.1" and so on, up to
// ".damaged.999", so earlier backups are kept. A failing existence check counts as a free name.
std::filesystem::path FreeBackupName(const std::filesystem::path& file)
{
    std::filesystem::path candidate = file;
    candidate += ".damaged";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec) && n < 1000; ++n) {
        candidate = file;
        candidate += ".damaged." + std::to_string(n);
    }
    return candidate;
}

// The length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    // The cast matters: where char is signed, bytes from 0x80 up would be negative and fail the
    // range checks below.
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    // Continuation bytes (0x80 to 0xBF) are no valid lead either and end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;        // no overlong forms
        if (lead == 0xED) high = 0x9F;       // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;       // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text, int& replaced)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++replaced;
            // Moves on by one byte only, so a valid character right after a broken sequence is
            // kept. For E2 82 41, E2 and then 82 are each replaced and 41 stays as "A", which
            // makes replaced 2.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Collects the top-level entries of a store file as the parser meets them, so that whatever was
// complete before a break in the text is kept.
class EntryCollector {
public:
    using json = nlohmann::json;
    explicit EntryCollector(PreferenceFileContent& content) : content(content) {}

    // In these parser callbacks, returning false stops the parse and true goes on. A bare value at
    // the top level returns false, as the text is then not a store; values inside nested
    // containers are passed over.
    bool null() { return Unusable(); }
    bool boolean(bool) { return Unusable(); }
    bool number_integer(json::number_integer_t value)
    {
        // The parser reports negative integers here and the others through number_unsigned. Both
        // are checked against the range of int before the cast, so 2147483648 makes its entry
        // unusable instead of wrapping.
        const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        return Integer(fits, fits ? static_cast<int>(value) : 0);
    }
    bool number_unsigned(json::number_unsigned_t value)
    {
        const bool fits = value <= static_cast<json::number_unsigned_t>(std::numeric_limits<int>::max());
        return Integer(fits, fits ? static_cast<int>(value) : 0);
    }
    bool number_float(json::number_float_t value, const json::string_t&)
    {
        if (!AtEntry()) return depth > 0;
        // Checked as a double, before narrowing: 1e39 is finite here but has no finite float, so
        // the entry is dropped.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return Unusable();
        return Keep(PreferenceFileContent::Value(static_cast<float>(value)));
    }
    bool string(json::string_t& value)
    {
        if (!AtEntry()) return depth > 0;
        return Keep(PreferenceFileContent::Value(value));
    }
    bool binary(json::binary_t&) { return Unusable(); }
    bool start_object(std::size_t)
    {
        if (depth == 0) content.isObject = true;
        else if (depth == 1) Unusable();
        ++depth;
        return true;
    }
    bool key(json::string_t& name)
    {
        // Keys of nested objects must not replace the name of the top-level entry.
        if (depth == 1) {
            currentKey = name;
            hasKey = true;
        }
        return true;
    }
    bool end_object()
    {
        if (--depth == 0) complete = true;
        return true;
    }
    bool start_array(std::size_t)
    {
        if (depth == 0) return false;   // not a store
        if (depth == 1) Unusable();
        ++depth;
        return true;
    }
    bool end_array()
    {
        --depth;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        // Without a top-level object there is nothing to keep; isObject stays false and Load
        // treats the whole file as damaged.
        if (!content.isObject) return false;
        content.damaged = true;
        // The parser also reports text after the closing brace as an error. By then complete is
        // set, so the message tells trailing bytes from a break inside the object. The position
        // counts bytes of the repaired text, where each replaced byte has become three.
        content.problems.push_back(complete ? "bytes after the store's object are ignored"
                                            : "the text breaks off at byte " + std::to_string(position) +
                                                  "; the entries before it are kept");
        return false;
    }

private:
    // True only between a top-level key and its value. Keep and Unusable clear hasKey, so one key
    // takes one value.
    bool AtEntry() const { return depth == 1 && hasKey; }
    bool Integer(bool fits, int value)
    {
        if (!AtEntry()) return depth > 0;
        if (!fits) return Unusable();
        return Keep(PreferenceFileContent::Value(value));
    }
    bool Keep(PreferenceFileContent::Value value)
    {
        // When a key occurs twice, the later value wins.
        content.values.insert_or_assign(currentKey, std::move(value));
        hasKey = false;
        return true;
    }
    bool Unusable()
    {
        if (depth == 0) return false;
        if (!AtEntry()) return true;
        content.damaged = true;
        // Removes a value kept from an earlier entry with the same key, so an unusable duplicate
        // leaves the key absent.
        content.values.erase(currentKey);
        content.problems.push_back("entry \"" + currentKey + "\" has an unusable value; dropped");
        hasKey = false;
        return true;
    }

    PreferenceFileContent& content;
    // Open containers around the current position: 0 outside, 1 in the store's object, more inside
    // nested values.
    int depth = 0;
    std::string currentKey;
    bool hasKey = false;
    bool complete = false;
};

} // namespace

// ---- PreferenceStore ----

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    // Replaces a value of another type too, and marks the store dirty even when the value is the
    // same.
    values.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty = true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end()) return std::string(defaultValue);
    // Types are not converted: a key holding an int or float gives the default here, just as
    // GetInt does for a stored float.
    const auto* text = std::get_if<std::string>(&found->second);
    return text ? *text : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
    values.insert_or_assign(std::string(key), Value(value));
    dirty = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* number = std::get_if<int>(&found->second);
    return number ? *number : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    values.insert_or_assign(std::string(key), Value(value));
    dirty = true;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* number = std::get_if<float>(&found->second);
    return number ? *number : defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::string PreferenceStore::ValueAsText(std::string_view key) const
{
    const auto found = values.find(key);
    if (found == values.end()) return "";
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    if (const auto* number = std::get_if<int>(&found->second)) return std::to_string(*number);
    // Written through JSON, as in the file. The float is widened to double first, so 0.1f reads
    // "0.10000000149011612".
    return nlohmann::json(std::get<float>(found->second)).dump();
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    const auto found = values.find(key);
    if (found == values.end()) return;
    // Erases through the iterator, and a missing key returns above, so dirty is set only when
    // something was removed.
    values.erase(found);
    dirty = true;
}

void PreferenceStore::DeleteAll()
{
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

std::vector<std::string> PreferenceStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}

PreferenceStore& PreferenceStore::Instance()
{
    // Falls back to a memory store when none is installed, so callers always get a store, but
    // nothing reaches disk until a file store is installed.
    if (!Installed()) Installed() = std::make_unique<MemoryPreferenceStore>();
    return *Installed();
}

// Destroys the previous store, so references obtained from Instance before this call must not be
// used again. Installing null makes the next Instance call create a memory store.
void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

void PreferenceStore::ResetForTests() { Installed() = std::make_unique<MemoryPreferenceStore>(); }

Event<>& PreferenceStore::SavingEventHandler()
{
    // One event shared by all stores, created on first use.
    static Event<> event;
    return event;
}

bool PreferenceStore::Save()
{
    // A handler that stores a record may itself flush (through another store's write); that inner
    // save does not raise the event again.
    static bool raising = false;
    if (!raising) {
        raising = true;
        // Raised before Write so that values set by handlers go out in this same save.
        SavingEventHandler().Invoke();
        raising = false;
    }
    // Cleared after the event, since an inner save may have set it. It then stays false if Write
    // fails or finds nothing to do.
    lastSaveWrote = false;
    return Write();
}

// ---- MemoryPreferenceStore ----

bool MemoryPreferenceStore::Write()
{
    ++saves;
    lastSaveWrote = dirty;
    dirty = false;
    return true;
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path) : file(std::move(path)) { Load(); }

PreferenceFileContent ReadPreferenceFile(std::string_view text)
{
    PreferenceFileContent content;
    int replaced = 0;
    // Repaired before parsing because the parser stops at an invalid byte, which would lose the
    // entries after it.
    const std::string clean = ReplaceInvalidUtf8(text, replaced);
    EntryCollector collector(content);
    // The result is not needed, as the collector has recorded both entries and problems. The last
    // argument makes the parser reject text after the object.
    nlohmann::json::sax_parse(clean, &collector, nlohmann::json::input_format_t::json, true);
    if (replaced > 0) {
        content.damaged = true;
        content.problems.push_back(std::to_string(replaced) + " bytes that are not UTF-8 were replaced");
    }
    return content;
}

void FilePreferenceStore::Load()
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // No file yet is the normal first run: the store starts empty and may be written.
    if (fd < 0 && errno == ENOENT) return;
    std::string text;
    bool readFailed = fd < 0;
    std::string error = readFailed ? ErrnoText() : "";
    if (fd >= 0) {
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                readFailed = true;
                // Taken at once, because the close below may change errno.
                error = ErrnoText();
            }
            break;
        }
        ::close(fd);
    }
    if (readFailed) {
        // Not damage: the file may be perfectly good once it can be read again.
        unreadable = true;
        Log::Error("preference store " + file.string() + " cannot be read (" + error +
                   "); running with an empty store that will not be written over it");
        return;
    }
    PreferenceFileContent content = ReadPreferenceFile(text);
    if (!content.isObject) {
        Log::Error("preference store " + file.string() + " is damaged; starting empty");
        // Moved away rather than copied, as nothing in it was usable. An empty file also ends up
        // here.
        KeepAside("damaged", false);
        return;
    }
    // Does not mark the store dirty, since these values came from the file.
    for (auto& [key, value] : content.values) values.insert_or_assign(key, std::move(value));
    if (content.damaged) {
        for (const std::string& problem : content.problems) Log::Warning("preference store " + file.string() + ": " + problem);
        // The good entries stay in the store; the original is kept as it was.
        KeepAside("damaged", true);
    }
}

void FilePreferenceStore::KeepAside(std::string_view reason, bool keepOriginalInPlace)
{
    const std::filesystem::path target = FreeBackupName(file);
    std::error_code ec;
    if (keepOriginalInPlace) std::filesystem::copy_file(file, target, ec);
    else std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("cannot keep the " + std::string(reason) + " preference store aside: " + ec.message());
        return;
    }
    // Set only once the copy or move has succeeded.
    backup = target;
    Log::Warning("the " + std::string(reason) + " preference store was kept as " + target.string());
}

bool FilePreferenceStore::Write()
{
    if (unreadable) {
        Log::Error("the preference store " + file.string() + " is not written: it could not be read at start");
        return false;
    }
    std::error_code ec;
    // A clean store still writes when its file is missing, for example on the first save or after
    // a damaged file was moved aside.
    if (!dirty && std::filesystem::exists(file, ec)) return true;
    const std::filesystem::path directory = file.parent_path();
    // An error here is not checked; it shows up when the temporary file cannot be opened.
    if (!directory.empty()) std::filesystem::create_directories(directory, ec);

    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        // Keeps each value's type: int 2 is written as 2 and float 2 as 2.0, so they load again as
        // int and float.
        std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
    }
    // The replace handler substitutes invalid UTF-8 in stored strings, where the default handler
    // would throw.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // The text goes to a neighbouring file that is then renamed over the real one. Being in the
    // same directory lets the rename swap them in one step, so a crash leaves either the old or
    // the new store, not half of one.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot write the preference store " + temporary.string() + ": " + ErrnoText());
        return false;
    }
    // Synced before the rename, so the final name does not come to point at data that has not
    // reached the disk.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved before close and unlink, which may overwrite errno.
    const std::string writeError = written ? "" : ErrnoText();
    ::close(fd);
    if (!written) {
        Log::Error("cannot write the preference store " + temporary.string() + ": " + writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        Log::Error("cannot replace the preference store " + file.string() + ": " + ErrnoText());
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the directory cannot be opened the save still counts as done, as the file has already
    // been replaced.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Cleared only after the rename, so a failed save leaves the store dirty and the next one
    // tries again.
    dirty = false;
    lastSaveWrote = true;
    return true;
}

} // namespace engine
