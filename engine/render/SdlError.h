#pragma once

// One place that reports a failed SDL call: logs `what` with SDL_GetError() and clears the error.

namespace engine {

void LogSdlError(const char* what);

}  // namespace engine
