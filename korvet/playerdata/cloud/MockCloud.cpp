/*
 * Keeps records in a map for tests; writes succeed at once, and building the store double
 * initializes its back-end.
 */
#include "korvet/playerdata/cloud/MockCloud.h"

namespace korvet {

void MockCloud::SetData(const std::string& key, const std::string& data, SetDataResult result)
{
    cache[key] = data;
    if (result) result(true);
}

std::optional<std::string> MockCloud::GetData(const std::string& key)
{
    auto it = cache.find(key);
    if (it == cache.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> MockCloud::GetAllIds() const
{
    std::vector<std::string> ids;
    // The map iterates in key order, so ids come out sorted, not in write order.
    for (const auto& [key, value] : cache) ids.push_back(key);
    return ids;
}

MockDataCloud::MockDataCloud() : cloud(std::make_unique<MockCloud>())
{
    cloud->Initialize();
}

} // namespace korvet
