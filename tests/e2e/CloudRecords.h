#pragma once

// Records of the program's cloud save (the device-local back-end), written the way the program
// writes them, for runs that start from a given record.

#include <filesystem>
#include <string>

namespace e2e {

// Saves and syncs `text` under `id` through the cloud save, on the store of `dataDir`, and writes
// the store to disk. The engine is reset before and after. False when the store cannot be written.
bool SaveCloudRecord(const std::filesystem::path& dataDir, const std::string& id, const std::string& text);

} // namespace e2e
