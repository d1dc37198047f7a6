/*
 * Supplies the four edge insets, either by subtracting the safe area from the screen or from a
 * measured JSON record read once at construction. The screen state is taken afresh in each call
 * that needs it, so a rotation shows in the next answer without any notification.
 */
#include "korvet/utilities/safearea/NotchProviders.h"

#include "korvet/core/data/JsonNumbers.h"

#include "korvet/core/logging/Logger.h"
#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include "engine/core/Application.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace korvet {

// ---- SafeAreaProvider ---------------------------------------------------------------------------------

float SafeAreaProvider::TopNotchHeight() const
{
    const ScreenSafeArea s = ScreenSafeArea::Current();
    // The safe area's y counts from the bottom edge. On a screen 2400 high, an area with y 60 and
    // height 2240 leaves 2400 - 2240 - 60 = 100 at the top and 60 at the bottom.
    return static_cast<float>(s.height) - s.safeArea.height - s.safeArea.y;
}

float SafeAreaProvider::BottomNotchHeight() const { return ScreenSafeArea::Current().safeArea.y; }

float SafeAreaProvider::LeftNotchWidth() const { return ScreenSafeArea::Current().safeArea.x; }

float SafeAreaProvider::RightNotchWidth() const
{
    const ScreenSafeArea s = ScreenSafeArea::Current();
    return static_cast<float>(s.width) - s.safeArea.width - s.safeArea.x;
}

// ---- RawDataProvider ----------------------------------------------------------------------------------

std::optional<RawNotchData> RawNotchData::Parse(const std::string& json)
{
    // With exceptions turned off, broken text comes back as a discarded value, tested next.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Logger::LogWarning("Notch data is not a JSON object; no measured notches");
        return std::nullopt;
    }
    RawNotchData data;
    const auto read = [&root](const char* key, float& into) {
        const auto it = root.find(key);
        // A missing or non-numeric field keeps its 0, so a partial record is still accepted.
        if (it == root.end() || !it->is_number()) return;
        try {
            into = JsonNumbers::ToFloat(*it, key);
        } catch (const std::invalid_argument&) {
            // a value beyond a float is no inset; the default stays
        }
    };
    read("Top", data.Top);
    read("Right", data.Right);
    read("Bottom", data.Bottom);
    read("Left", data.Left);
    return data;
}

RawDataProvider::RawDataProvider()
{
    // Each early return below leaves the record unset without logging; only text that reaches
    // Parse can cause a warning.
    const auto& folder = engine::Application::PersistentDataPath();
    if (folder.empty())
        return;
    std::ifstream file(folder / NotchesFilePath, std::ios::binary);
    if (!file)
        return;
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().empty())
        return;
    _rawNotchData = RawNotchData::Parse(text.str());
}

bool RawDataProvider::IsPortrait()
{
    const ScreenSafeArea s = ScreenSafeArea::Current();
    // A square screen counts as landscape.
    return s.width < s.height;
}

// Landscape turns the portrait measurements: top from Left, bottom from Right, left from Bottom,
// right from Top.
float RawDataProvider::TopNotchHeight() const
{
    return _rawNotchData ? (IsPortrait() ? _rawNotchData->Top : _rawNotchData->Left) : 0.0f;
}

float RawDataProvider::BottomNotchHeight() const
{
    return _rawNotchData ? (IsPortrait() ? _rawNotchData->Bottom : _rawNotchData->Right) : 0.0f;
}

float RawDataProvider::LeftNotchWidth() const
{
    return _rawNotchData ? (IsPortrait() ? _rawNotchData->Left : _rawNotchData->Bottom) : 0.0f;
}

float RawDataProvider::RightNotchWidth() const
{
    // A record with Top 100 and Bottom 40 gives, in landscape, 100 on the right and 40 on the
    // left.
    return _rawNotchData ? (IsPortrait() ? _rawNotchData->Right : _rawNotchData->Top) : 0.0f;
}

// ---- Factory ------------------------------------------------------------------------------------------

std::unique_ptr<INotchProvider> NotchProviderFactory::CreateNotchProvider()
{
    return std::make_unique<SafeAreaProvider>();
}

} // namespace korvet
