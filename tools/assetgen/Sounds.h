#pragma once
// Synthesised sound clips, one or more per sound family of the game: button click, card move,
// card onto a foundation, magic move, undo, warning and win.

#include "tools/assetgen/Jobs.h"

#include <string>
#include <vector>

namespace assetgen {

// The clip file names (without folder), in a fixed order.
const std::vector<std::string>& SoundFileNames();

// The samples (at SampleRate, unnormalised) of a clip named in SoundFileNames.
std::vector<double> SynthesiseSound(const std::string& fileName);

// Queues every clip, written as <root>/Sounds/<name>.
void QueueSounds(Jobs& jobs, const std::string& root);

} // namespace assetgen
