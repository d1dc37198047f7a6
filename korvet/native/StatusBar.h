#pragma once

// The Android status bar: shown or hidden, with dark or light text, for the app's full-screen
// window. Requests go through an Applier that applies only what changed; the window calls run on
// the Android UI thread (below API level 30 through the system-UI visibility and window flags,
// from 30 on through the insets controller, where the text colour is stored but not applied).
//
// A window call that fails is caught and logged on the UI thread; the value it would have applied
// is forgotten, so the same request made again is retried. The read-back values are written on the
// UI thread and read anywhere (atomics). The iOS operations do nothing.

#include <atomic>
#include <optional>

namespace korvet {

class StatusBarAndroid {
public:
    static constexpr int SYSTEM_UI_FLAG_HIDE_NAVIGATION = 2;
    static constexpr int SYSTEM_UI_FLAG_FULLSCREEN = 4;
    static constexpr int SYSTEM_UI_FLAG_IMMERSIVE_STICKY = 4096;
    static constexpr int SYSTEM_UI_FLAG_LIGHT_STATUS_BAR = 8192;
    static constexpr int FLAG_FORCE_NOT_FULLSCREEN = 2048;
    static constexpr int WINDOW_FLAG_FULLSCREEN = 1024;
    static constexpr int WINDOW_FLAG_LAYOUT_IN_SCREEN = 256;
    static constexpr int WINDOW_INSETS_STATUS_BAR = 1;
    static constexpr int WINDOW_INSETS_NAVIGATION_BAR = 2;
    static constexpr int INSETS_CONTROLLER_API_VERSION = 30;

    class Applier {
    public:
        Applier& SetStatusBarVisibility(bool visible);
        Applier& SetStatusBarTextColorBlack(bool black);
        void Apply();

    private:
        std::optional<bool> _isStatusBarVisible;
        std::optional<bool> _isStatusBarTextColorBlack;
    };

    static bool StatusBarVisible() { return statusBarVisible; }
    static bool StatusBarTextColorBlack() { return statusBarTextColorBlack; }
    static int LastSetUiVisibilityValue() { return lastSetUiVisibilityValue.load(); }
    static int LastWindowSetFlags() { return lastWindowSetFlags.load(); }

    static void ApplyUIStates();
    static void SetSystemUiVisibility(int value);
    static void SetFlags(int value);

    static void ResetForTests();

private:
    static inline bool statusBarVisible = false;
    static inline bool statusBarTextColorBlack = false;
    static inline std::atomic<int> lastSetUiVisibilityValue{0};
    static inline std::atomic<int> lastWindowSetFlags{0};
    static inline std::atomic<bool> reapply{false};   // a window call failed: the next request goes out
};

class StatusBarIos {
public:
    enum class StatusBarStyles { UIStatusBarStyleDefault = 0, UIStatusBarStyleLightContent = 1, UIStatusBarStyleDarkContent = 3 };
    enum class StatusBarAnimations { UIStatusBarAnimationNone = 0, UIStatusBarAnimationFade = 1, UIStatusBarAnimationSlide = 2 };
    static void ShowStatusBar(bool) {}
    static void SetStatusBarStyle(StatusBarStyles) {}
    static void SetStatusBarAnimation(StatusBarAnimations) {}
};

} // namespace korvet
