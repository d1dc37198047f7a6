#pragma once

// Rebuilds a stored custom-events record whose dates cannot be read: its counters and event names
// are kept, its days start again now.

#include "korvet/customevents/CustomEventLibData.h"

#include <string>

namespace korvet {

class InvalidDataFixer {
public:
    // Reads the record under `dataKey` without its dates; throws when even that fails.
    static CustomEventLibData FixData(const std::string& dataKey);
};

} // namespace korvet
