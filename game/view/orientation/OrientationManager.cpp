#include "game/view/orientation/OrientationManager.h"

namespace solitaire {

void OrientationManager::SetupScreenOrientation()
{
    // The device class is the one the platform reports (on the desktop, the one the window was
    // opened for).
    const bool phone = engine::Screen::GetDeviceClass() == engine::DeviceClass::Phone;
    const engine::ScreenOrientation orientation =
        phone ? engine::ScreenOrientation::Portrait : engine::ScreenOrientation::LandscapeLeft;
    if (OrientationManager* manager = Instance())
        manager->currentOrientation = orientation;
    engine::Screen::SetOrientation(orientation);
}

engine::ScreenOrientation OrientationManager::CurrentOrientation()
{
    SetupScreenOrientation();
    if (OrientationManager* manager = Instance())
        return manager->currentOrientation;
    // Once the app quits no instance is made any more; the rule still answers.
    return engine::Screen::GetDeviceClass() == engine::DeviceClass::Phone ? engine::ScreenOrientation::Portrait
                                                                          : engine::ScreenOrientation::LandscapeLeft;
}

} // namespace solitaire
