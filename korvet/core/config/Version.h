#pragma once

#include <string>

namespace korvet {

// The library's version text, read from the text resource "korvet-version".
class Version {
public:
    static constexpr const char* ResourcesPathVersion = "korvet-version";

    // The resource's whole text, unchanged; "" while the resource is missing (tried again next call).
    static std::string Get();
    static bool IsValid(); // the resource has been loaded
    static void LoadFile(); // loads the resource when not yet loaded
    static void ResetForTests();
};

} // namespace korvet
