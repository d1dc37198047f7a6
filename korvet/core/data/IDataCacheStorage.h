#pragma once

#include <map>
#include <string>
#include <string_view>

namespace korvet {

// Where the data cache keeps its text values. Main thread only.
class IDataCacheStorage {
public:
    virtual ~IDataCacheStorage() = default;
    virtual void SetString(std::string_view key, std::string_view val) = 0;
    virtual std::string GetString(std::string_view key) = 0; // "" when absent
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0; // writes pending changes to disk
};

// An in-memory back-end for tests and tools; Save does nothing.
class DataCacheStorageDict : public IDataCacheStorage {
public:
    void SetString(std::string_view key, std::string_view val) override { data[std::string(key)] = std::string(val); }
    std::string GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override { return data.find(std::string(key)) != data.end(); }
    void DeleteKey(std::string_view key) override { data.erase(std::string(key)); }
    void Save() override {}

    std::map<std::string, std::string> data;
};

} // namespace korvet
