#pragma once

// The cross-promotion catalogue: one promoted app (`GameEntry`) and the per-platform catalogue
// asset that lists them (`CrossPromoAssetDatabase`), read from a JSON resource of the form
//   {"register": [{"Id": ..., "IconName": ..., "Icon": ..., "TrackId": ..., "AppName": ..., "AppAction": ...}, ...]}
// where "Icon" is the resource name of the icon picture.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

struct GameEntry {
    std::string Id;          // Android: the package name; iOS: the URL scheme it is launched by
    std::string IconName;    // the icon's name among the remote resources
    std::string Icon;        // the icon picture's resource name
    std::string TrackId;     // the identity analytics gets instead of Id on iOS
    std::string AppName;     // shown under the icon
    std::string AppAction;   // free text, shown on the debug page

    bool IsEmpty() const { return Id.empty(); }
    // "AppName (Id)" and the icon name, track id and action on lines of their own.
    std::string ToString() const;
    bool operator==(const GameEntry&) const = default;
};

class CrossPromoAssetDatabase {
public:
    CrossPromoAssetDatabase() = default;
    // Fills the list and the map by id in order. An entry whose id is already listed is logged
    // and left out: the first one wins.
    explicit CrossPromoAssetDatabase(std::vector<GameEntry> entries);

    // The asset read from a JSON resource; an empty database (logged) when it is missing or is no
    // catalogue. Entries that are not objects are left out, fields of a wrong type read as empty.
    static CrossPromoAssetDatabase Load(const std::string& resourceName);
    static CrossPromoAssetDatabase Parse(const std::string& jsonText);   // throws on bad JSON

    const GameEntry& operator[](std::size_t position) const;   // std::out_of_range past the end
    const GameEntry& operator[](const std::string& id) const;  // std::out_of_range for an unknown id
    const std::vector<GameEntry>& Entries() const { return register_; }

private:
    std::vector<GameEntry> register_;
    std::map<std::string, std::size_t> _map;
};

} // namespace korvet
