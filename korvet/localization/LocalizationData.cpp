/*
 * Keeps two maps in step: key to text, and the integer value of a string id to the same text.
 * AddJsonData fills both from one table and checks the whole table before its first write. The
 * lookups hand out pointers into the maps, which Clear invalidates.
 */
#include "korvet/localization/LocalizationData.h"

#include <nlohmann/json.hpp>

namespace korvet {

void LocalizationData::Clear()
{
    data.clear();
    enumData.clear();
}

const std::string* LocalizationData::Get(StringIds id) const
{
    auto it = enumData.find(static_cast<int>(id));
    return it == enumData.end() ? nullptr : &it->second;
}

const std::string* LocalizationData::Get(std::string_view key) const
{
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
}

std::vector<std::string> LocalizationData::AddJsonData(std::string_view json)
{
    // The false argument turns parser exceptions off, so malformed input arrives as a discarded
    // value and leaves here as a LocalizationParseException.
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded()) throw LocalizationParseException("the table is not valid JSON");
    if (!parsed.is_object()) throw LocalizationParseException("the table is not a JSON object");
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        if (!it->is_string()) throw LocalizationParseException("the value of \"" + it.key() + "\" is not a text");

    std::vector<std::string> unknown;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string text = it->get<std::string>();
        data[it.key()] = text;
        if (const auto id = StringIdFromName(it.key())) enumData[static_cast<int>(*id)] = text;
        else unknown.push_back(it.key());
    }
    return unknown;
}

} // namespace korvet
