#pragma once

// How a stand-in answers its next calls; tests script it, the program leaves the default (succeed
// at once).

#include <chrono>

namespace sdk {

enum class Outcome { Succeed, Fail, Hang };

struct Script {
    Outcome outcome = Outcome::Succeed;
    std::chrono::milliseconds delay{0};   // real time before the callback (Succeed and Fail)
};

} // namespace sdk
