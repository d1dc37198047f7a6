#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Read-only files shipped with the program. Paths are relative, with '/' separators, and may leave
// out the extension like a resource name ("Localization/Default/en/Strings" finds "Strings.json").
// A path that is absolute or contains ".." is refused (logged, nothing found), so paths built from
// data stay inside the roots.
//
// Roots: "resources/" next to the program when it exists (an installed program); otherwise the
// build tree's generated resources, then the source tree's. The first root holding a path wins.
class Resources {
public:
    static const std::vector<std::filesystem::path>& Roots();
    static void SetRoots(std::vector<std::filesystem::path> roots);   // tests, and the program's own choice
    static void ResetForTests();                                     // rediscovers the roots

    static bool IsSafeRelativePath(std::string_view path);
    static std::optional<std::filesystem::path> Resolve(std::string_view path);   // the file found, if any
    static bool Exists(std::string_view path) { return Resolve(path).has_value(); }
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

    struct TextAsset {
        std::string name;    // the file name without extension
        std::string path;    // relative to the root, with '/' and the extension
        std::string text;
    };
    // Every file in `folder` and below ("" is the whole root), read as text, sorted by its path
    // relative to the folder; when several roots hold the folder, a file found in an earlier root
    // hides the same relative path in later ones. Hidden files (".name") are skipped.
    static std::vector<TextAsset> LoadAllTexts(std::string_view folder);

private:
    static std::vector<std::filesystem::path> DiscoverRoots();
};

} // namespace engine
