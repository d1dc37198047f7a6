#pragma once

// The fixture of the ad tests: a reset library on the manual clock, the simulated ads SDK with
// manual delivery, and steps that run frames and let the SDK deliver what is due after each.

#include "tests/korvet/support/LibraryTest.h"

namespace korvet::testing {

class AdsTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of `seconds`, then the SDK delivers what is due.
    void Step(double seconds = 0.1);
    // Steps of 0.1 s until `seconds` have passed.
    void Wait(double seconds);
};

} // namespace korvet::testing
