#pragma once

// Fills "{0}", "{1}", ... placeholders of a (localized) format text. Tolerant: a placeholder
// without an argument, a stray or unmatched brace and any other text stay as they are.

#include <string>
#include <vector>

namespace solitaire {

std::string FormatText(const std::string& format, const std::vector<std::string>& arguments);

} // namespace solitaire
