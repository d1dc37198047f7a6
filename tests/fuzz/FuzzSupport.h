#pragma once
// Shared by the fuzz targets: quiet logging, and a check that stops the run with a message.

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Logging off: the inputs are meant to be refused, and every refusal is logged.
inline void Quiet() { engine::Log::SetConsoleEnabled(false); }

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A property that must hold for every input: a crash report with the reason when it does not.
inline void Require(bool holds, const std::string& what)
{
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzz
