/*
 * Builds the warning from SDL's own error text before clearing it, since it would be lost
 * afterwards.
 */
#include "engine/render/SdlError.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <string>

namespace engine {

void LogSdlError(const char* what) {
    const char* error = SDL_GetError();
    Log::Warning(std::string(what) + " failed: " + (error != nullptr && *error != '\0' ? error : "no SDL error text"));
    SDL_ClearError();
}

}  // namespace engine
