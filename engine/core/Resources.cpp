/*
 * Finds and reads resource files by looking through an ordered list of root folders. The list and
 * the flag saying it is settled are shared static state: the first lookup discovers the roots,
 * unless SetRoots supplied them before. A single load checks the path, resolves it to one file and
 * reads it, while a folder load first merges the files of all roots into one table and then reads
 * each entry. Refused paths and unreadable files are logged; a file that is merely absent gives an
 * empty result without a message.
 */
#include "engine/core/Resources.h"
#include "ResourceRoots.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path>& RootList()
{
    static std::vector<fs::path> roots;
    return roots;
}

// A flag apart from the list, because an empty list passed to SetRoots is a valid choice that must
// not start discovery.
bool& Discovered()
{
    static bool discovered = false;
    return discovered;
}

fs::path ExecutableDirectory()
{
    char buffer[4096];
    // readlink adds no terminator, so one byte of the buffer is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    buffer[n] = '\0';
    return fs::path(buffer).parent_path();
}

// An empty file gives an empty container, which callers can tell from the nullopt of a file that
// cannot be opened.
template <class Container>
std::optional<Container> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("resource " + path.string() + " cannot be read");
        return std::nullopt;
    }
    Container data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Warning("resource " + path.string() + " cannot be read");
        return std::nullopt;
    }
    return data;
}

void CollectFiles(const fs::path& folder, std::map<std::string, fs::path>& found)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            // A hidden folder is not entered, so nothing below it is collected. An error set here
            // is overwritten by the next increment, so one failing entry does not end the walk.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = fs::relative(it->path(), folder, ec).generic_string();
        if (ec) continue;
        found.emplace(relative, it->path());   // an earlier root keeps its file
    }
}

} // namespace

std::vector<fs::path> Resources::DiscoverRoots()
{
    const fs::path exeDir = ExecutableDirectory();
    std::error_code ec;
    if (!exeDir.empty() && fs::is_directory(exeDir / "resources", ec)) return {exeDir / "resources"};
    std::vector<fs::path> roots;
    // An empty definition must add no root: joined to an empty path, a lookup would become
    // relative to the working directory.
    if (std::string(KV_BUILD_RESOURCES_DIR).size() > 0) roots.emplace_back(KV_BUILD_RESOURCES_DIR);
    if (std::string(KV_SOURCE_RESOURCES_DIR).size() > 0) roots.emplace_back(KV_SOURCE_RESOURCES_DIR);
    return roots;
}

const std::vector<fs::path>& Resources::Roots()
{
    if (!Discovered()) {
        RootList() = DiscoverRoots();
        Discovered() = true;
    }
    return RootList();
}

void Resources::SetRoots(std::vector<fs::path> roots)
{
    RootList() = std::move(roots);
    Discovered() = true;
}

void Resources::ResetForTests()
{
    RootList().clear();
    Discovered() = false;
}

bool Resources::IsSafeRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Only a whole part equal to ".." is refused: "a/../b" fails at its second part, while "a..b"
    // passes.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view path)
{
    if (!IsSafeRelativePath(path)) {
        Log::Warning("resource path refused: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        const fs::path candidate = root / fs::path(std::string(path));
        // Both forms are tried in one root before the next, so a match by stem in an earlier root
        // beats an exact match in a later one.
        if (fs::is_regular_file(candidate, ec)) return candidate;
        // Without an extension, like a resource name: the first file (by name) with that stem.
        const fs::path folder = candidate.parent_path();
        const std::string stem = candidate.filename().string();
        if (stem.empty() || !fs::is_directory(folder, ec)) continue;
        std::vector<fs::path> matches;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec) && it->path().stem().string() == stem) matches.push_back(it->path());
        }
        // Directory order is unspecified, so taking the smallest path makes the choice repeatable:
        // "Strings.json" wins over "Strings.txt".
        if (!matches.empty()) return *std::min_element(matches.begin(), matches.end());
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    const auto file = Resolve(path);
    if (!file) return std::nullopt;
    return ReadFile<std::string>(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path)
{
    const auto file = Resolve(path);
    if (!file) return std::nullopt;
    return ReadFile<std::vector<std::uint8_t>>(*file);
}

std::vector<Resources::TextAsset> Resources::LoadAllTexts(std::string_view folder)
{
    std::vector<TextAsset> assets;
    if (!folder.empty() && !IsSafeRelativePath(folder)) {
        Log::Warning("resource folder refused: \"" + std::string(folder) + "\"");
        return assets;
    }
    std::map<std::string, fs::path> found;   // relative path -> file, sorted
    std::error_code ec;
    for (const fs::path& root : Roots()) {
        const fs::path dir = folder.empty() ? root : root / fs::path(std::string(folder));
        if (fs::is_directory(dir, ec)) CollectFiles(dir, found);
    }
    // Trailing slashes go, so that the join below adds just one: "Texts/" and "en/A.json" give
    // "Texts/en/A.json".
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    for (const auto& [relative, file] : found) {
        auto text = ReadFile<std::string>(file);
        // An unreadable file is left out, and a copy in a later root is not tried, because the
        // table holds one file per relative path.
        if (!text) continue;
        assets.push_back(TextAsset{file.stem().string(), prefix.empty() ? relative : prefix + "/" + relative, std::move(*text)});
    }
    return assets;
}

} // namespace engine
