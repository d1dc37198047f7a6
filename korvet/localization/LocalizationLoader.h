#pragma once

// Where the string tables of a language come from.

#include "engine/core/SystemLanguage.h"

#include <set>
#include <string>
#include <vector>

namespace korvet {

using DeviceLanguage = engine::SystemLanguage;
class LocalizationData;

class ILocalizationLoader {
public:
    virtual ~ILocalizationLoader() = default;
    virtual void Load(DeviceLanguage language, LocalizationData& data) = 0;   // replaces the contents
};

// Every text resource under "<folder>/<language code>" of each folder, folders in list order, so
// later folders override earlier ones. A table that cannot be read is logged and skipped; a
// language without any table is logged once.
class LocalizationLoaderResources : public ILocalizationLoader {
public:
    explicit LocalizationLoaderResources(std::vector<std::string> localizationFolders)
        : localizationFolders(std::move(localizationFolders)) {}
    void Load(DeviceLanguage language, LocalizationData& data) override;
    const std::vector<std::string>& Folders() const { return localizationFolders; }

private:
    std::vector<std::string> localizationFolders;
    std::set<DeviceLanguage> warnedLanguages;   // languages found without any table, logged once
};

} // namespace korvet
