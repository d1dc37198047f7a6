#pragma once

// Stand-in of the Android activity's window as the status-bar control reaches it: the platform's
// API level (29 unless set), actions run on the UI thread (here the stand-ins' callback thread),
// the decor view's system-UI visibility, the window flags, the insets controller and the status-bar
// colour. Every window call is recorded and written to the "statusbar" outbox; tests script the
// next calls to fail (they throw, as a missing method or activity would).

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

class AndroidWindow {
public:
    static constexpr int DefaultApiLevel = 29;

    static int ApiLevel();
    static void SetApiLevel(int level);

    // Queues `action` on the UI thread; returns at once.
    static void RunOnUiThread(std::function<void()> action);

    // ---- Window calls: on the UI thread; a scripted failure throws std::runtime_error ---------
    static void ClearSystemUiVisibilityListener();
    static void SetSystemUiVisibility(int value);
    static int GetSystemUiVisibility();
    static void SetFlags(int flags, int mask);
    static int GetWindowFlags();
    static void SetDecorFitsSystemWindows(bool fits);
    static void SetStatusBarColor(int color);
    static void ShowInsets(int types);
    static void HideInsets(int types);

    static void FailNextCalls(int count);     // the next `count` window calls throw
    static std::vector<std::string> Calls();  // "setSystemUiVisibility:4102", "hide:2", ...
    static bool WaitIdle(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    static void ResetForTests();
};

} // namespace sdk
