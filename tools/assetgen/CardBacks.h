#pragma once
// Card backs: a white margin around a patterned panel with a central emblem, one design per theme.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace assetgen {

// Theme folder names, in theme order.
const std::vector<std::string>& CardBackIds();

// Draws back number `index` into the box (0, 0, CardWidth, CardHeight) of cr.
void DrawCardBack(cairo_t* cr, std::size_t index);

// Queues every back and its thumbnail, under <root>/Themes/Backs/<id>/.
void QueueCardBacks(Jobs& jobs, const std::string& root);

} // namespace assetgen
