/*
 * Makes the window stand in for a chosen device: device records are read from JSON, one is
 * selected, its safe area is scaled to the window, and its frame picture and an outline are shown.
 * StartSafeAreaTool builds the object and selects the device before it installs the notch provider
 * and the safe-area simulation, which both read ScaledSafeArea from the living tool. Update
 * follows the overlay flag and the window size, while a GUI handler tied to enabling and disabling
 * draws the outline. A separate visualizer outlines the insets as they stood when it started.
 */
#include "korvet/utilities/safearea/SafeAreaTool.h"

#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"
#include "korvet/utilities/safearea/RectExtensions.h"

#include <nlohmann/json.hpp>

namespace korvet {

namespace {

int IntAt(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    // A missing field, a text or a fraction such as 40.5 reads as 0, so one bad number does not
    // reject the device.
    return it != json.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextAt(const nlohmann::json& json, const char* key)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// ---- Database ---------------------------------------------------------------------------------------

std::optional<SafeAreaTool::Devices> SafeAreaTool::ParseDatabase(const std::string& text)
{
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // Broken text is parsed to a discarded value, which is no object either, so this test covers
    // both cases.
    if (!json.is_object() || !json.contains("devices") || !json["devices"].is_array()) return std::nullopt;
    Devices devices;
    for (const nlohmann::json& entry : json["devices"]) {
        if (!entry.is_object()) continue;
        Device device;
        device.deviceName = TextAt(entry, "deviceName");
        device.overlayPath = TextAt(entry, "overlayPath");
        device.width = IntAt(entry, "width");
        device.height = IntAt(entry, "height");
        device.dpi = IntAt(entry, "dpi");
        if (const auto areas = entry.find("safeArea"); areas != entry.end() && areas->is_array()) {
            for (const nlohmann::json& area : *areas) {
                if (!area.is_object()) continue;
                // Kept in file order. SetSafeArea later picks by position, so the orientation text
                // does not decide which entry is used.
                device.safeArea.push_back({TextAt(area, "orientation"), IntAt(area, "x"), IntAt(area, "y"), IntAt(area, "w"),
                                           IntAt(area, "h")});
            }
        }
        devices.devices.push_back(std::move(device));
    }
    return devices;
}

std::vector<std::string> SafeAreaTool::DatabaseDeviceNames()
{
    std::vector<std::string> names;
    const std::optional<std::string> text = engine::Resources::LoadText(_androidDatabase);
    if (!text) return names;
    if (const std::optional<Devices> devices = ParseDatabase(*text)) {
        for (const Device& device : devices->devices) {
            // The same condition as in LoadDatabase, so a device it would leave out is not offered
            // here.
            if (device.safeArea.size() >= 2) names.push_back(device.deviceName);
        }
    }
    return names;
}

bool SafeAreaTool::LoadDatabase()
{
    return LoadDatabase(engine::Resources::LoadText(_androidDatabase));
}

bool SafeAreaTool::LoadDatabase(const std::optional<std::string>& text)
{
    _overlays = _androidOverlays;
    std::optional<Devices> parsed = text ? ParseDatabase(*text) : std::nullopt;
    if (!parsed) engine::Log::Warning(std::string("safe-area tool: no device database at ") + _androidDatabase);
    devicesInFile = parsed.value_or(Devices{});
    deviceNames.clear();
    devicesList.clear();
    // The name goes in first because CreateEmptyDevice takes its own from the front of this list.
    // From here on both lists grow together, and index i means the same device in each, with 0 the
    // placeholder.
    deviceNames.push_back("None");
    devicesList.push_back(CreateEmptyDevice());
    for (const Device& device : devicesInFile.devices) {
        // SetSafeArea indexes entry 0 or 1 without a check, so a device with fewer than two must
        // not enter the list.
        if (device.safeArea.size() < 2) {
            engine::Log::Warning("safe-area tool: device '" + device.deviceName + "' lacks a portrait or landscape entry; left out");
            continue;
        }
        devicesList.push_back(device);
        deviceNames.push_back(device.deviceName);
    }
    return parsed.has_value();
}

SafeAreaTool::Device SafeAreaTool::CreateEmptyDevice() const
{
    Device device;
    device.deviceName = deviceNames.empty() ? "None" : deviceNames.front();
    device.dpi = 160;
    // Two entries, so the placeholder meets the same indexing rule as a real device.
    device.safeArea = {Orientation{"Portrait"}, Orientation{"Landscape"}};
    return device;
}

std::optional<engine::Rect> SafeAreaTool::SetSafeArea()
{
    // The choice is tested as a signed number before the cast, so -1 is refused. currentDevice
    // then stays as it was.
    if (deviceChoice < 0 || deviceChoice >= static_cast<int>(devicesList.size())) {
        engine::Log::Warning("safe-area tool: no device at choice " + std::to_string(deviceChoice));
        return std::nullopt;
    }
    currentDevice = devicesList[static_cast<std::size_t>(deviceChoice)];
    // Entry 0 is taken as portrait and entry 1 as landscape.
    const Orientation& area = currentDevice.safeArea[isLandscape ? 1 : 0];
    return engine::Rect{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                        static_cast<float>(area.h)};
}

engine::Rect SafeAreaTool::DeviceWithSafeArea()
{
    prevDeviceChoice = deviceChoice;
    // A refused choice keeps the previous rectangle. The stored area is in the device's own
    // pixels; ScaledSafeArea converts it to the window's.
    if (const std::optional<engine::Rect> area = SetSafeArea()) safeArea = *area;
    if (!currentDevice.overlayPath.empty()) LoadOverlay(currentDevice.overlayPath);
    return safeArea;
}

engine::Rect SafeAreaTool::DefaultNoneDevice()
{
    prevDeviceChoice = deviceChoice;
    // Works before a database has been loaded too: an empty list gets a fresh placeholder.
    currentDevice = devicesList.empty() ? CreateEmptyDevice() : devicesList.front();
    isLandscape = false;
    showSafeArea = false;
    showOverlay = false;
    if (engine::Image* image = overlay.Get()) {
        image->sprite = {};
        image->GetGameObject().SetActive(false);
    }
    return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

bool SafeAreaTool::SelectDevice(const std::string& name)
{
    if (devicesList.empty()) LoadDatabase();
    // Starts at 1 to pass over the placeholder, so its entry cannot be selected by name. Among
    // devices with the same name the first wins.
    for (std::size_t i = 1; i < devicesList.size(); ++i) {
        if (devicesList[i].deviceName != name) continue;
        deviceChoice = static_cast<int>(i);
        // Has to be settled before DeviceWithSafeArea, which uses it to pick the safe-area entry
        // and to turn the picture.
        isLandscape = engine::Screen::Width() > engine::Screen::Height();
        DeviceWithSafeArea();
        showSafeArea = true;
        // True means that the device was found; a picture that fails to load does not change it.
        return true;
    }
    return false;
}

bool SafeAreaTool::IsPlainFileName(const std::string& name)
{
    // The name is appended to the overlays folder, so anything that could lead elsewhere is
    // refused: "a/b.png", a backslash path, "." and "..".
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "." &&
           name != ".." && engine::Resources::IsSafeRelativePath(name);
}

bool SafeAreaTool::LoadOverlay(const std::string& fileName)
{
    if (!IsPlainFileName(fileName)) {
        engine::Log::Warning("safe-area tool: the frame picture '" + fileName + "' is not a file of the overlays folder");
        return false;
    }
    engine::Image* image = overlay.Get();
    if (!image) return false;
    const engine::Sprite sprite = engine::TextureCache::Instance().GetSprite(_overlays + fileName);
    // As in the earlier exits, the image keeps the sprite it had.
    if (!sprite.IsValid()) {
        engine::Log::Warning("safe-area tool: no frame picture " + _overlays + fileName);
        return false;
    }
    image->sprite = sprite;
    SetOverlayRotation();
    return true;
}

void SafeAreaTool::SetOverlayRotation()
{
    engine::Image* image = overlay.Get();
    if (!image) return;
    engine::RectTransform& rect = engine::EnsureRectTransform(image->GetGameObject());
    // Remembered so that Update lays the picture out again only when the window has a different
    // size.
    overlayFittedTo = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    // The device is scaled to the window, as its safe area is. The picture, drawn for portrait,
    // covers the window upright, or turned a quarter to the left for landscape (the top cut-out
    // then lies on the left) with its sides swapped so that, turned, it covers the window.
    const engine::Vector3 angles = rect.LocalRotation().EulerAngles();
    // Only the turn about z is set; the x and y angles are carried over.
    rect.SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, isLandscape ? 90.0f : 0.0f));
    rect.Stretch();
    // Portrait is done with the stretch alone; landscape replaces its anchors below.
    if (!isLandscape) return;
    const engine::Canvas* canvas = image->GetComponentInParent<engine::Canvas>();
    // Measured in canvas units, which can differ from pixels; the window size serves only when
    // there is no canvas.
    const engine::Vector2 room = canvas ? canvas->CanvasSize() : overlayFittedTo;
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    // With both anchors on the centre, the size delta is the size itself. A room of 2400 x 1080
    // gives a picture of 1080 x 2400, which covers 2400 x 1080 once turned by 90 degrees.
    rect.SetSizeDelta({room.y, room.x});
}

engine::Rect SafeAreaTool::ScaledSafeArea() const
{
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // Width and height are recorded for portrait, so landscape swaps them to match the window's
    // sides.
    const float deviceWidth = static_cast<float>(isLandscape ? currentDevice.height : currentDevice.width);
    const float deviceHeight = static_cast<float>(isLandscape ? currentDevice.width : currentDevice.height);
    // Avoids dividing by zero for a device without a size; its area is returned unscaled.
    if (deviceWidth <= 0.0f || deviceHeight <= 0.0f) return safeArea;
    const float sx = screenWidth / deviceWidth;
    const float sy = screenHeight / deviceHeight;
    // A 1080 x 2400 device in a 540 x 1200 window has both factors at 0.5, so y 60 and height 2240
    // become 30 and 1120. The axes scale separately, so a window of another shape distorts the
    // area just as it does the picture.
    return {safeArea.x * sx, safeArea.y * sy, safeArea.width * sx, safeArea.height * sy};
}

// ---- Life ---------------------------------------------------------------------------------------------

void SafeAreaTool::Awake() { engine::DontDestroyOnLoad(&GetGameObject()); }

void SafeAreaTool::Update()
{
    // A resized window lays the frame picture out again.
    const engine::Vector2 window{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    if (showOverlay && (window.x != overlayFittedTo.x || window.y != overlayFittedTo.y)) SetOverlayRotation();
    // The rest runs only when the flag flips, which keeps the picture from being loaded on every
    // frame.
    if (showOverlay == _prevShowOverlay) return;
    if (showOverlay && !currentDevice.overlayPath.empty()) LoadOverlay(currentDevice.overlayPath);
    if (engine::Image* image = overlay.Get()) image->GetGameObject().SetActive(showOverlay);
    _prevShowOverlay = showOverlay;
}

void SafeAreaTool::OnEnable()
{
    // Token 0 stands for no handler, so enabling twice does not draw twice. The handler captures
    // this, so OnDisable has to remove it before the object goes away.
    if (guiToken == 0) guiToken = engine::ImGuiLayer::Instance().OnGui().Add([this] { OnGUI(); });
}

void SafeAreaTool::OnDisable()
{
    if (guiToken != 0) engine::ImGuiLayer::Instance().OnGui().Remove(guiToken);
    guiToken = 0;
}

void SafeAreaTool::OnGUI()
{
    // Scaled anew on each draw, so the outline follows a resized window.
    if (showSafeArea) RectExtensions::OutlineRect(ScaledSafeArea(), lineColor, lineThickness);
}

// ---- Editor-tool provider -------------------------------------------------------------------------------

EditorToolProvider::EditorToolProvider() : _tool(engine::FindObjectOfType<SafeAreaTool>()) {}

// The tool is looked up once, in the constructor; one created later is not picked up.
bool EditorToolProvider::IsInitialized() const { return _tool.Get() != nullptr; }

namespace {
engine::Rect ToolArea(const engine::Handle<SafeAreaTool>& tool)
{
    if (const SafeAreaTool* t = tool.Get()) return t->ScaledSafeArea();
    // Without a tool the area is the whole window, which makes all four insets 0.
    return {0.0f, 0.0f, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}
} // namespace

float EditorToolProvider::TopNotchHeight() const
{
    const engine::Rect area = ToolArea(_tool);
    // Uses the same window height that ScaledSafeArea scales to, so top inset, area and bottom
    // inset add up to it.
    return static_cast<float>(engine::Screen::Height()) - area.height - area.y;
}

float EditorToolProvider::BottomNotchHeight() const { return ToolArea(_tool).y; }

float EditorToolProvider::LeftNotchWidth() const { return ToolArea(_tool).x; }

float EditorToolProvider::RightNotchWidth() const
{
    const engine::Rect area = ToolArea(_tool);
    return static_cast<float>(engine::Screen::Width()) - area.width - area.x;
}

// ---- Visualizer ------------------------------------------------------------------------------------------

void SafeAreaObjectVisualizer::Start()
{
    // Insets of 60 at the bottom and 100 at the top of a 1080 x 2400 screen give a rectangle at y
    // 60 with height 2240.
    const float left = DeviceNotchUtility::LeftNotchWidth();
    const float bottom = DeviceNotchUtility::BottomNotchHeight();
    _rect = {left, bottom, static_cast<float>(engine::Screen::Width()) - left - DeviceNotchUtility::RightNotchWidth(),
             static_cast<float>(engine::Screen::Height()) - bottom - DeviceNotchUtility::TopNotchHeight()};
}

void SafeAreaObjectVisualizer::OnEnable()
{
    if (guiToken == 0) {
        // The rectangle is read at draw time through this, not copied when the handler is added,
        // so Start may fill it afterwards.
        guiToken = engine::ImGuiLayer::Instance().OnGui().Add(
            [this] { RectExtensions::OutlineRect(_rect, engine::Color{1.0f, 0.0f, 1.0f, 1.0f}, 8.0f); });
    }
}

void SafeAreaObjectVisualizer::OnDisable()
{
    if (guiToken != 0) engine::ImGuiLayer::Instance().OnGui().Remove(guiToken);
    guiToken = 0;
}

} // namespace korvet

namespace korvet {

bool StartSafeAreaTool(const std::string& deviceName)
{
    engine::GameObject& object = engine::CreateUiObject("SafeAreaTool");
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 950;   // the frame picture lies over the game and the debug menu
    engine::GameObject& picture = engine::CreateUiObject("Overlay", &object.GetTransform());
    engine::EnsureRectTransform(picture).Stretch();
    engine::Image& image = picture.AddComponent<engine::Image>();
    // The picture covers the whole window and would otherwise catch pointer input meant for the
    // interface beneath it.
    image.raycastTarget = false;
    picture.SetActive(false);
    SafeAreaTool& tool = object.AddComponent<SafeAreaTool>();
    // Has to be set before SelectDevice, which loads the frame picture into this image.
    tool.overlay = &image;
    if (!tool.SelectDevice(deviceName)) {
        // An unknown name removes the object again. Neither the provider nor the simulation has
        // been installed yet, so no global state needs restoring.
        engine::Destroy(&object);
        return false;
    }
    tool.showOverlay = !tool.currentDevice.overlayPath.empty();
    // The provider finds the tool by searching for it when constructed, so the tool must already
    // exist.
    DeviceNotchUtility::SetNotchProvider(std::make_unique<EditorToolProvider>());
    // The simulated device's safe area stands for the screen's, so the panels fitted to the safe
    // area follow it as they would on the device.
    engine::Handle<SafeAreaTool> handle(&tool);
    // Captures a handle instead of a pointer: once the tool is destroyed the callback answers with
    // no area rather than reading a dead object.
    ScreenSafeArea::SimulateSafeArea([handle]() -> std::optional<engine::Rect> {
        if (const SafeAreaTool* t = handle.Get()) return t->ScaledSafeArea();
        return std::nullopt;
    });
    return true;
}

} // namespace korvet
