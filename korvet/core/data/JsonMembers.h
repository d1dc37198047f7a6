#pragma once

// Reading the members of a plain record's JSON object: a member that is absent or null leaves the
// field at its default (or none for an optional one); a member of the wrong type throws the JSON
// reader's error, which the record's reader reports as an unreadable record.

#include <nlohmann/json.hpp>

#include <optional>

namespace korvet::JsonMembers {

template <class T> void Read(const nlohmann::json& json, const char* name, T& field)
{
    if (json.is_object() && json.contains(name) && !json[name].is_null()) field = json[name].get<T>();
}

template <class T> void Read(const nlohmann::json& json, const char* name, std::optional<T>& field)
{
    if (json.is_object() && json.contains(name) && !json[name].is_null()) field = json[name].get<T>();
}

// Writes an optional member as its value, or null when it is none.
template <class T> void Write(nlohmann::json& json, const char* name, const std::optional<T>& field)
{
    json[name] = field ? nlohmann::json(*field) : nlohmann::json(nullptr);
}

} // namespace korvet::JsonMembers
