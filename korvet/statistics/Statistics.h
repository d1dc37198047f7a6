#pragma once

// The library module "Statistics": two install-lifetime usage numbers read from the custom-events
// library. Ready once it has been given the library; until then (or without one) the numbers are
// 0 and readers wait for Ready.

#include "korvet/core/modules/Module.h"

#include <cstdint>

namespace korvet {

class ICustomEventLib;

class Statistics : public Module<Statistics> {
public:
    static constexpr const char* ClassName = "Statistics";

    bool UseInternalStatus() const override { return true; }
    void Initialize(const ICustomEventLib* customEvents);   // null: Error, logged

    std::int64_t RoundsPlayed() const;    // games finished
    std::int64_t AppLaunches() const;     // sessions started

    // Puts this module into the library's start-up under "Statistics", over the custom-events
    // library of "CustomEventLib".
    static void InstallModuleBinding();

private:
    const ICustomEventLib* lib = nullptr;
};

} // namespace korvet
