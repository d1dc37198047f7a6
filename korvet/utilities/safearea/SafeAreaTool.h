#pragma once

// The developer's safe-area tool: simulates the safe area of a device chosen from a JSON device
// database, optionally shows a picture of the device's frame over the screen and outlines the
// simulated safe area. The editor-tool notch provider reads its rectangle, scaled from the
// device's screen to the window.
//
// - Devices whose safe-area list lacks the portrait or the landscape entry are left out when the
//   database loads (logged); a choice outside the list is refused.
// - A frame picture is looked up only as a plain file name inside the overlays folder.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "korvet/utilities/safearea/NotchProviders.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
}

namespace korvet {

class SafeAreaTool : public engine::Component {
public:
    struct Orientation {
        std::string orientation;   // "Portrait" or "Landscape"
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Device {
        std::string deviceName;
        std::string overlayPath;
        int width = 0, height = 0, dpi = 0;
        std::vector<Orientation> safeArea;   // entry 0 portrait, entry 1 landscape
    };
    struct Devices {
        std::vector<Device> devices;
    };

    engine::Rect safeArea;
    bool showSafeArea = false;
    bool showOverlay = false;
    bool isLandscape = false;
    Device currentDevice;
    int deviceChoice = 0;
    int prevDeviceChoice = 0;
    engine::Color lineColor{1.0f, 0.0f, 1.0f, 1.0f};
    float lineThickness = 8.0f;
    engine::Handle<engine::Image> overlay;
    Devices devicesInFile;
    std::vector<Device> devicesList;       // "None" first, then the database's usable devices
    std::vector<std::string> deviceNames;

    static constexpr const char* _androidDatabase = "Korvet/Utilities/SafeArea/AndroidDatabase.json";
    static constexpr const char* _androidOverlays = "Korvet/Utilities/SafeArea/Overlays/Android/";
    std::string _overlays;

    static std::optional<Devices> ParseDatabase(const std::string& json);   // none for text that is not one
    static std::vector<std::string> DatabaseDeviceNames();                  // of the shipped database

    bool LoadDatabase();                                        // the shipped database
    bool LoadDatabase(const std::optional<std::string>& text);  // a database's text (none: empty)
    Device CreateEmptyDevice() const;
    std::optional<engine::Rect> SetSafeArea();   // none for a choice outside the list
    engine::Rect DeviceWithSafeArea();
    engine::Rect DefaultNoneDevice();
    bool SelectDevice(const std::string& name);  // loads the database when needed; false when unknown
    bool LoadOverlay(const std::string& fileName);
    void SetOverlayRotation();
    static bool IsPlainFileName(const std::string& name);
    // The simulated safe area in the window's pixels (origin bottom-left).
    engine::Rect ScaledSafeArea() const;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGUI();
    bool _prevShowOverlay = false;
    engine::Vector2 overlayFittedTo;   // the window size the frame picture was last laid out for
    engine::EventToken guiToken = 0;
};

// Insets from the first safe-area tool of the scene, as the safe-area provider computes them.
class EditorToolProvider : public INotchProvider {
public:
    EditorToolProvider();
    bool IsInitialized() const;
    float TopNotchHeight() const override;
    float BottomNotchHeight() const override;
    float LeftNotchWidth() const override;
    float RightNotchWidth() const override;

private:
    engine::Handle<SafeAreaTool> _tool;
};

// Outlines the safe area rebuilt from the four insets, in magenta.
class SafeAreaObjectVisualizer : public engine::Component {
public:
    engine::Rect Rect() const { return _rect; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Rect _rect;
    engine::EventToken guiToken = 0;
};

} // namespace korvet

namespace korvet {

// Creates the safe-area tool simulating the named device of the shipped database and makes the
// editor-tool provider the notch provider; false (nothing created) for an unknown name.
bool StartSafeAreaTool(const std::string& deviceName);

} // namespace korvet
