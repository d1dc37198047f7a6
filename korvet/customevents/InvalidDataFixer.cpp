/*
 * Salvages a damaged record by decoding its stored text into a partial type and copying the three
 * collections into a fresh record.
 */
#include "korvet/customevents/InvalidDataFixer.h"

#include "korvet/core/data/DataCache.h"

#include <stdexcept>

namespace korvet {

CustomEventLibData InvalidDataFixer::FixData(const std::string& dataKey)
{
    const std::optional<std::string> json = DataCache::LoadString(dataKey);
    if (!json) throw std::runtime_error("the record under '" + dataKey + "' cannot be decoded");
    const CustomEventLibPartialData partial = DataCache::Deserialize<CustomEventLibPartialData>(*json);
    CustomEventLibData data;
    data.TriggeredConditions = partial.TriggeredConditions;
    data.WaitingToBeSentEvents = partial.WaitingToBeSentEvents;
    data.Events = partial.Events;
    data.InstalationDate = DateTime::UtcNow();
    // Both dates come from one clock reading, so the first daily session and the installation
    // share the same instant.
    data.DailySessionTimeStamp = data.InstalationDate;
    return data;
}

} // namespace korvet
