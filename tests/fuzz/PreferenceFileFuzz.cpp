// The preference store file: any bytes are read (what can be), and what was read, written as the
// store writes it, reads back whole and unchanged.

#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/PreferenceStore.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const engine::PreferenceFileContent read = engine::ReadPreferenceFile(fuzz::Text(data, size));
    fuzz::Require(read.isObject || read.values.empty(), "entries read from a text that is no object");
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : read.values) {
        const std::string& key = entry.first;
        std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
    }
    const std::string written = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const engine::PreferenceFileContent again = engine::ReadPreferenceFile(written);
    fuzz::Require(!again.damaged, "a written store reads as damaged");
    fuzz::Require(again.values == read.values, "a written store reads back other values");
    return 0;
}
