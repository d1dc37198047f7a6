#pragma once

// The native side's debug pages: "Native Popups" (the native dialogs, and five stacked notices
// that must each report their own press once) and "Native Utils" (store page, contact mail and
// what the native bridges report about the device).

#include "korvet/debugmenu/DebugMenuPage.h"

#include <optional>

namespace korvet {

class NativePopupsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Native Popups"; }

    void RebuildPage();
    void Test5Notices();
    std::string GetTest5ResponsesStatus() const;
    const std::optional<std::string>& Response() const { return response; }

protected:
    void BuildPage() override { RebuildPage(); }

private:
    std::optional<std::string> response;
    int noticesResponseSum = -1;
    int noticesResponseCount = 0;
};

class NativeUtilsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Native Utils"; }
    void RebuildPage();
    static std::string GetInfo();

protected:
    void BuildPage() override { RebuildPage(); }
};

} // namespace korvet

namespace korvet {

// "StatusBar": show or hide the Android status bar, dark or light text, and the values the window
// last read back.
class StatusBarDebugPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "StatusBar"; }

protected:
    void BuildPage() override;
};

} // namespace korvet

namespace korvet {

// "Safe Area": the notch utility's numbers and an outline of the safe area rebuilt from them.
class SafeAreaPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Safe Area"; }
    void ToggleSafeArea();
    bool OutlineShown() const { return _objectVisualizer.Get() != nullptr; }

protected:
    void BuildPage() override;

private:
    engine::Handle<engine::GameObject> _objectVisualizer;
};

} // namespace korvet
