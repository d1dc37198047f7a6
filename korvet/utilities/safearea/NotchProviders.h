#pragma once

// Screen cut-out insets in pixels: how far the covered band reaches in from each edge.
//
// - `SafeAreaProvider` (the one in use) derives them from the platform's safe area.
// - `RawDataProvider` (a development aid) reads measured insets from "notches.json" in the app's
//   data folder; they are measured in portrait and turned with the screen in landscape.

#include <memory>
#include <optional>
#include <string>

namespace korvet {

class INotchProvider {
public:
    virtual ~INotchProvider() = default;
    virtual float TopNotchHeight() const = 0;
    virtual float BottomNotchHeight() const = 0;
    virtual float LeftNotchWidth() const = 0;
    virtual float RightNotchWidth() const = 0;
};

class SafeAreaProvider : public INotchProvider {
public:
    float TopNotchHeight() const override;
    float BottomNotchHeight() const override;
    float LeftNotchWidth() const override;
    float RightNotchWidth() const override;
};

// Insets measured on a device held in portrait, in the file's field order.
struct RawNotchData {
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
    float Left = 0.0f;

    // Reads the record; nothing (and a log line) for text that is not such a record.
    static std::optional<RawNotchData> Parse(const std::string& json);
};

class RawDataProvider : public INotchProvider {
public:
    static constexpr const char* NotchesFilePath = "notches.json";

    RawDataProvider();                              // loads the file when it exists and is not empty
    explicit RawDataProvider(std::optional<RawNotchData> data) : _rawNotchData(data) {}

    bool IsInitialized() const { return _rawNotchData.has_value(); }
    static bool IsPortrait();                       // screen width < height

    // Without data every inset is 0.
    float TopNotchHeight() const override;
    float BottomNotchHeight() const override;
    float LeftNotchWidth() const override;
    float RightNotchWidth() const override;

private:
    std::optional<RawNotchData> _rawNotchData;
};

class NotchProviderFactory {
public:
    static std::unique_ptr<INotchProvider> CreateNotchProvider();   // a new SafeAreaProvider
};

} // namespace korvet
