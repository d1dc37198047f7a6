#pragma once

// One language's texts: by key, and by string id for the keys that name one. Filled from flat JSON
// string tables; a later table's text for a key replaces an earlier one.

#include "korvet/localization/StringIds.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

// A string table that is not one JSON object of texts.
class LocalizationParseException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocalizationData {
public:
    void Clear();
    const std::string* Get(StringIds id) const;          // null when absent
    const std::string* Get(std::string_view key) const;  // null when absent
    const std::map<std::string, std::string, std::less<>>& GetStrings() const { return data; }

    // Merges one table. Throws LocalizationParseException (and merges nothing) when the text is
    // not a JSON object whose members are all texts. Returns the keys that name no string id.
    std::vector<std::string> AddJsonData(std::string_view json);

private:
    std::map<std::string, std::string, std::less<>> data;
    std::map<int, std::string> enumData;
};

} // namespace korvet
