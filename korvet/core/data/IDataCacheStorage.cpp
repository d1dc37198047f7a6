/*
 * Reads the in-memory map without inserting; only HasKey tells absent from empty text.
 */
#include "korvet/core/data/IDataCacheStorage.h"

namespace korvet {

std::string DataCacheStorageDict::GetString(std::string_view key)
{
    const auto found = data.find(std::string(key));
    return found == data.end() ? std::string() : found->second;
}

} // namespace korvet
