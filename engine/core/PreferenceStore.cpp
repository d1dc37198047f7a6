#include "engine/core/PreferenceStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sstream>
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

} // namespace

// ---- PreferenceStore ----

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    values.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty = true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const auto found = values.find(key);
    if (found == values.end()) return std::string(defaultValue);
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

void PreferenceStore::DeleteKey(std::string_view key)
{
    const auto found = values.find(key);
    if (found == values.end()) return;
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
    if (!Installed()) Installed() = std::make_unique<MemoryPreferenceStore>();
    return *Installed();
}

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) { Installed() = std::move(store); }

void PreferenceStore::ResetForTests() { Installed() = std::make_unique<MemoryPreferenceStore>(); }

// ---- MemoryPreferenceStore ----

bool MemoryPreferenceStore::Save()
{
    ++saves;
    dirty = false;
    return true;
}

// ---- FilePreferenceStore ----

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path) : file(std::move(path)) { Load(); }

void FilePreferenceStore::Load()
{
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("preference store " + file.string() + " cannot be opened; starting empty");
        KeepAside("unreadable");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const nlohmann::json document = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Log::Error("preference store " + file.string() + " is damaged; starting empty");
        in.close();
        KeepAside("damaged");
        return;
    }
    bool dropped = false;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values.insert_or_assign(key, Value(value.get<std::string>()));
        } else if (value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values.insert_or_assign(key, Value(static_cast<int>(value.get<std::int64_t>())));
        } else if (value.is_number_float()) {
            values.insert_or_assign(key, Value(static_cast<float>(value.get<double>())));
        } else {
            Log::Warning("preference store " + file.string() + ": entry \"" + key + "\" has an unusable value; dropped");
            dropped = true;
        }
    }
    if (dropped) {
        // Keep the original as it was; the good entries stay in the store.
        const std::filesystem::path target = FreeBackupName(file);
        std::filesystem::copy_file(file, target, ec);
        if (ec) {
            Log::Error("cannot keep a copy of " + file.string() + ": " + ec.message());
        } else {
            backup = target;
            Log::Warning("the original preference store was kept as " + target.string());
        }
    }
}

void FilePreferenceStore::KeepAside(std::string_view reason)
{
    const std::filesystem::path target = FreeBackupName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Error("cannot move the " + std::string(reason) + " preference store aside: " + ec.message());
        return;
    }
    backup = target;
    Log::Warning("the " + std::string(reason) + " preference store was kept as " + target.string());
}

bool FilePreferenceStore::Save()
{
    std::error_code ec;
    if (!dirty && std::filesystem::exists(file, ec)) return true;
    const std::filesystem::path directory = file.parent_path();
    if (!directory.empty()) std::filesystem::create_directories(directory, ec);

    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        std::visit([&document, &key](const auto& v) { document[key] = v; }, value);
    }
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::filesystem::path temporary = file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot write the preference store " + temporary.string() + ": " + ErrnoText());
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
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
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dirty = false;
    return true;
}

} // namespace engine
