// The data cache's decoder over a stored value: Base64, then the JSON of the records the program
// keeps. Any value is read or refused (kept aside, logged), never a crash or an exception out of
// the cache.

#include "tests/fuzz/FuzzSupport.h"

#include "game/logic/settings/SettingsModel.h"
#include "game/logic/statistics/StatisticsDataSaved.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/IDataCacheStorage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto storage = std::make_unique<korvet::DataCacheStorageDict>();
    korvet::DataCacheStorageDict& stored = *storage;
    korvet::DataCache::SetStorage(std::move(storage));
    const std::string value(fuzz::Text(data, size));
    // The value as stored, and the same bytes as the JSON inside a well-formed Base64 value.
    for (const std::string& text : {value, korvet::DataCache::EncodeBase64(value)}) {
        stored.data.clear();
        for (const char* key : {"Statistics", "Settings", "CurrentGame", korvet::DataCache::KeyListId}) stored.data[key] = text;
        if (auto statistics = korvet::DataCache::LoadData<solitaire::StatisticsDataSaved>("Statistics")) {
            for (const auto* set : {&statistics->Draw1, &statistics->Draw3}) {
                fuzz::Require(set->WonGames <= set->TotalGames, "statistics read with more won than played");
            }
        }
        korvet::DataCache::LoadData<solitaire::SettingsModel::Values>("Settings");
        korvet::DataCache::LoadData<std::string>("CurrentGame");
        korvet::DataCache::GetIdsList();
        korvet::DataCache::GetSnapshotString(true);
    }
    korvet::DataCache::ResetForTests();
    return 0;
}
