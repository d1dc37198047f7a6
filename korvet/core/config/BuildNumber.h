#pragma once

namespace korvet {

// The build number, read once from the text resource "build_number".
class BuildNumber {
public:
    static constexpr const char* fileName = "build_number";

    // The resource's text as a decimal 32-bit number (blanks around it allowed). A missing resource
    // or another text gives 0, logged once; the value is kept for the rest of the run.
    static int GetBuildNumber();
    static void ResetForTests();
};

} // namespace korvet
