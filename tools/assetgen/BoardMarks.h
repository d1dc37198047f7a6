#pragma once
// The marks the table shows where its piles are empty: a card-sized outline for a tableau pile and
// the waste, the same with its suit for each foundation, the stock's recycle arrow, and the
// crossed circle laid over that arrow while the stock can no longer be recycled.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

// File names (without folder) of every mark, written under <root>/Board/.
const std::vector<std::string>& BoardMarkNames();

void QueueBoardMarks(Jobs& jobs, const std::string& root);

} // namespace assetgen
