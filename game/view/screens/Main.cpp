/*
 * Applies settings that live in engine and library singletons, not in this object, with the log
 * system initialised ahead of touch, frame rate and orientation.
 */
#include "game/view/screens/Main.h"

#include "game/view/orientation/OrientationManager.h"
#include "engine/core/Application.h"
#include "engine/input/TouchInput.h"
#include "korvet/core/logging/LogSystem.h"

namespace solitaire {

void Main::Start()
{
    korvet::LogSystem::Instance().Initialize(korvet::LogSystem::DEFAULT_LOG_FILE_NAME);
    engine::TouchInput::Instance().multiTouchEnabled = false;
    engine::Application::SetTargetFrameRate(TargetFrameRate);
    OrientationManager::SetupScreenOrientation();
}

} // namespace solitaire
