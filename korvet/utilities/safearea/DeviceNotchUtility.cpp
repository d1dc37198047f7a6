/*
 * Holds the one notch provider that the insets are read from and formats them as debug text. The
 * provider sits in a shared slot, which the getter fills from the factory when it is empty and
 * SetNotchProvider overwrites.
 */
#include "korvet/utilities/safearea/DeviceNotchUtility.h"

#include "korvet/utilities/safearea/ScreenSafeArea.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace korvet {
namespace {

// Returned by reference, so callers can fill or replace the pointer itself.
std::unique_ptr<INotchProvider>& Slot()
{
    static std::unique_ptr<INotchProvider> provider;
    return provider;
}

// A float as the platform writes it: the shortest text that reads back the same ("120", "40.5").
std::string FloatText(float value)
{
    char buffer[32];
    // A float's shortest text fits well within 32 characters, so the error code is not needed.
    // to_chars writes no terminator; the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string RectText(const engine::Rect& r)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height);
    return buffer;
}

} // namespace

INotchProvider& DeviceNotchUtility::NotchProvider()
{
    if (!Slot())
        Slot() = NotchProviderFactory::CreateNotchProvider();
    // The reference is valid only until the next SetNotchProvider, which destroys the provider it
    // replaces.
    return *Slot();
}

void DeviceNotchUtility::SetNotchProvider(std::unique_ptr<INotchProvider> provider)
{
    Slot() = std::move(provider);
}

std::string DeviceNotchUtility::DebugString()
{
    const ScreenSafeArea screen = ScreenSafeArea::Current();
    std::string text;
    text += "Notch Data\n";
    text += std::string("Has Notch: ") + BoolText(HasNotch()) + "\n";
    text += std::string("Top: ") + BoolText(HasTopNotch()) + ", height: " + FloatText(TopNotchHeight()) + "\n";
    text += std::string("Bottom: ") + BoolText(HasBottomNotch()) + ", height: " + FloatText(BottomNotchHeight()) + "\n";
    text += std::string("Left: ") + BoolText(HasLeftNotch()) + ", width: " + FloatText(LeftNotchWidth()) + "\n";
    text += std::string("Right: ") + BoolText(HasRightNotch()) + ", width: " + FloatText(RightNotchWidth()) + "\n";
    text += "Screen Size: " + std::to_string(screen.width) + " x " + std::to_string(screen.height) + "\n";
    text += "Screen.safeArea: " + RectText(screen.safeArea) + "\n";
    return text;
}

} // namespace korvet
