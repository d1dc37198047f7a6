#include "korvet/debugpages/NativePages.h"

#include "engine/render/Screen.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativeAndroid.h"

namespace korvet {

namespace {
using C = DebugColorHelper;
INativePopups* Popups() { return ServiceLocator<INativePopups>::Instance(); }
std::string BoldWhite(const std::string& text) { return UiUtility::Bold(C::White(text)); }
} // namespace

void NativePopupsDebugMenu::RebuildPage()
{
    ClearPage();
    engine::Handle<NativePopupsDebugMenu> self(this);
    AddText("Last Response", [self] {
        NativePopupsDebugMenu* page = self.Get();
        return page && page->response ? *page->response : std::string();
    });
    AddText("Test 5 Popups", [self] { return self ? self->GetTest5ResponsesStatus() : std::string(); });
    AddButton("Notify", [self] {
        if (INativePopups* popups = Popups()) {
            popups->Notify("Notify Title", "Notify Message Notify Message Notify Message Notify Message", "OK", [self] {
                if (NativePopupsDebugMenu* page = self.Get()) page->response = "Notify OK";
            });
        }
    }, "Notify");
    AddButton("Question", [self] {
        if (INativePopups* popups = Popups()) {
            popups->Question("Question Title", "Question Message Question Message Question Message Question Message", "YES",
                             [self] { if (auto* page = self.Get()) page->response = "Question YES"; }, "NO",
                             [self] { if (auto* page = self.Get()) page->response = "Question NO"; });
        }
    }, "Question");
    AddButton("Test 5 Notices", [self] { if (auto* page = self.Get()) page->Test5Notices(); }, "Test5Notices");
}

void NativePopupsDebugMenu::Test5Notices()
{
    noticesResponseSum = 0;
    noticesResponseCount = 0;
    INativePopups* popups = Popups();
    if (!popups) return;
    engine::Handle<NativePopupsDebugMenu> self(this);
    int weight = 1;
    for (int k = 1; k <= 5; ++k, weight *= 10) {
        const std::string n = std::to_string(k);
        popups->Notify("Notify " + n + " Title", "Notify " + n + " Message", "OK", [self, n, weight] {
            NativePopupsDebugMenu* page = self.Get();
            if (!page) return;
            page->response = "Notify " + n + " OK";
            page->noticesResponseSum += weight;
            ++page->noticesResponseCount;
        });
    }
}

std::string NativePopupsDebugMenu::GetTest5ResponsesStatus() const
{
    if (noticesResponseSum == -1) return "Not Started";
    if (noticesResponseCount <= 4) {
        return C::Gray("Responses " + BoldWhite(std::to_string(noticesResponseCount)) + " / 5\nSum " +
                       BoldWhite(std::to_string(noticesResponseSum)));
    }
    if (noticesResponseSum == 11111) return UiUtility::Bold(C::Green("SUCCESS"));
    return C::Gray(UiUtility::Bold(C::Red("FAIL")) + "\nSum " + BoldWhite(std::to_string(noticesResponseSum)));
}

std::string NativeUtilsDebugMenu::GetInfo()
{
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    std::string text;
    UiUtility::AppendValue(text, "Country Code", Native::CountryCode());
    text += "\n";
    UiUtility::AppendValue(text, "Screen Width in Pixels", width);
    UiUtility::AppendValue(text, "Screen Height in Pixels", height);
    UiUtility::AppendValue(text, "Converted Screen Width in Pixels", Native::ConvertDPToPixels(Native::ScreenWidthInDP()));
    UiUtility::AppendValue(text, "Converted Screen Height in Pixels", Native::ConvertDPToPixels(Native::ScreenHeightInDP()));
    text += "\n";
    UiUtility::AppendValue(text, "Screen Width in DP", Native::ScreenWidthInDP());
    UiUtility::AppendValue(text, "Screen Height in DP", Native::ScreenHeightInDP());
    UiUtility::AppendValue(text, "Converted Screen Width in DP", Native::ConvertPixelsToDP(width));
    UiUtility::AppendValue(text, "Converted Screen Height in DP", Native::ConvertPixelsToDP(height));
    text += "\n";
    UiUtility::AppendValue(text, "Is Phone", Native::IsPhone());
    UiUtility::AppendValue(text, "Is Tablet", Native::IsTablet());
    return C::Gray(text);
}

void NativeUtilsDebugMenu::RebuildPage()
{
    ClearPage();
    if (Native::IsRunOnAndroid()) AddButton("Open Store", [] { NativeAndroid::OpenStore(); }, "OpenStore");
    AddButton("Contact Us", [] { Native::OpenContactUs(); }, "OpenContactUs");
    AddLongText("Info", GetInfo());
}

} // namespace korvet

#include "korvet/native/StatusBar.h"

namespace korvet {

void StatusBarDebugPage::BuildPage()
{
    using Applier = StatusBarAndroid::Applier;
    AddLongText("StatusBarState", "");
    AddButton("Visible", [] { Applier().SetStatusBarVisibility(true).Apply(); }, "SetStatusBarVisibility");
    AddButton("Invisible", [] { Applier().SetStatusBarVisibility(false).Apply(); }, "SetStatusBarVisibility");
    AddLongText("StatusBarColor", "");
    AddButton("Black", [] { Applier().SetStatusBarTextColorBlack(true).Apply(); }, "SetStatusBarTextColorBlack");
    AddButton("White", [] { Applier().SetStatusBarTextColorBlack(false).Apply(); }, "SetStatusBarTextColorBlack");
    AddText("Last Visibility Set:", [] { return std::to_string(StatusBarAndroid::LastSetUiVisibilityValue()); });
    AddText("Last Window Flags Set:", [] { return std::to_string(StatusBarAndroid::LastWindowSetFlags()); });
}

} // namespace korvet

#include "engine/core/GameObject.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"
#include "korvet/utilities/safearea/SafeAreaTool.h"

namespace korvet {

void SafeAreaPage::ToggleSafeArea()
{
    if (engine::GameObject* visualizer = _objectVisualizer.Get()) {
        engine::Destroy(visualizer);
        _objectVisualizer.Reset();
        return;
    }
    engine::GameObject& object = engine::GameObject::Create("SafeAreaObjectVisualizer");
    object.AddComponent<SafeAreaObjectVisualizer>();
    _objectVisualizer = &object;
}

void SafeAreaPage::BuildPage()
{
    AddLongText("Notch Utility", [] { return DeviceNotchUtility::DebugString(); });
    engine::Handle<SafeAreaPage> self(this);
    AddButton("Toggle Safe Area", [self] { if (auto* page = self.Get()) page->ToggleSafeArea(); }, "ToggleSafeArea");
}

} // namespace korvet
