/*
 * Relays engine callbacks to event subscribers: Update, pause and quit are overrides that the
 * engine calls, while OnApplicationStart is public and raises its event when other code calls it.
 */
#include "korvet/core/threads/ApplicationCallbackProvider.h"

#include "engine/input/Keyboard.h"

namespace korvet {

void ApplicationCallbackProvider::OnApplicationStart() { ApplicationStartEventHandler.Invoke(); }

void ApplicationCallbackProvider::Update()
{
    if (BackButtonPressedEventHandler.IsEmpty()) return;
    if (engine::Keyboard::GetKeyDown(engine::Key::Escape)) BackButtonPressedEventHandler.Invoke();
}

void ApplicationCallbackProvider::OnApplicationPause(bool paused) { ApplicationPauseEventHandler.Invoke(paused); }

void ApplicationCallbackProvider::OnApplicationQuit() { ApplicationQuitEventHandler.Invoke(); }

} // namespace korvet
