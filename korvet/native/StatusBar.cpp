/*
 * Carries status-bar requests from an Applier to the Android window. Apply copies changed values
 * into static state and calls ApplyUIStates, which chooses the window calls by API level and hands
 * them to the UI thread. Below level 30 the last visibility and flags values are remembered and an
 * equal request is skipped. A failed window call sets reapply, so the next Apply sends again even
 * if nothing changed.
 */
#include "korvet/native/StatusBar.h"

#include "korvet/core/logging/Logger.h"
#include "sdk/platform/AndroidWindow.h"

#include <exception>
#include <functional>
#include <string>

namespace korvet {

namespace {

// Runs a window action on the UI thread; a failure is logged there, then `onFailure` runs.
void RunOnUiThread(const char* what, std::function<void()> action, std::function<void()> onFailure = {})
{
    // Only the pointer in what is captured, so it must outlive the call; the callers pass string
    // literals.
    sdk::AndroidWindow::RunOnUiThread([what, action = std::move(action), onFailure = std::move(onFailure)] {
        try {
            action();
        } catch (const std::exception& e) {
            Logger::LogWarning(std::string("Status bar: ") + what + " failed: " + e.what());
            if (onFailure) onFailure();
        }
    });
}

} // namespace

StatusBarAndroid::Applier& StatusBarAndroid::Applier::SetStatusBarVisibility(bool visible)
{
    _isStatusBarVisible = visible;
    return *this;
}

StatusBarAndroid::Applier& StatusBarAndroid::Applier::SetStatusBarTextColorBlack(bool black)
{
    _isStatusBarTextColorBlack = black;
    return *this;
}

void StatusBarAndroid::Applier::Apply()
{
    bool changed = false;
    // An empty optional means the setter was not called, and that property keeps its current
    // value.
    if (_isStatusBarVisible && *_isStatusBarVisible != statusBarVisible) {
        statusBarVisible = *_isStatusBarVisible;
        changed = true;
    }
    if (_isStatusBarTextColorBlack && *_isStatusBarTextColorBlack != statusBarTextColorBlack) {
        statusBarTextColorBlack = *_isStatusBarTextColorBlack;
        changed = true;
    }
    // The exchange reads and clears the flag in one step, so a failure reported by the UI thread
    // at the same moment is not lost.
    if (reapply.exchange(false)) changed = true;   // an earlier request did not reach the window
    if (changed) ApplyUIStates();
}

void StatusBarAndroid::ApplyUIStates()
{
    if (sdk::AndroidWindow::ApiLevel() < INSETS_CONTROLLER_API_VERSION) {
        // 12294 is 8192 + 4096 + 4 + 2: light status bar, immersive sticky, fullscreen and hidden
        // navigation. 4102 is the same without the 8192 that asks for dark text.
        SetSystemUiVisibility(statusBarTextColorBlack ? 12294 : 4102);
        // 2048 is the force-not-fullscreen flag; 1280 is 1024 + 256, fullscreen plus layout in
        // screen.
        SetFlags(statusBarVisible ? 2048 : 1280);
        return;
    }
    // Copied because the lambda runs on the UI thread and statusBarVisible is a plain bool, not an
    // atomic.
    const bool visible = statusBarVisible;
    RunOnUiThread("showing the status bar", [visible] {
        if (visible) {
            sdk::AndroidWindow::SetDecorFitsSystemWindows(false);
            sdk::AndroidWindow::SetStatusBarColor(0);
        }
        if (visible) {
            sdk::AndroidWindow::ShowInsets(WINDOW_INSETS_STATUS_BAR);
        } else {
            sdk::AndroidWindow::HideInsets(WINDOW_INSETS_STATUS_BAR);
        }
    }, [] { reapply.store(true); });
    // A separate UI-thread call with its own catch, so a failure with the status bar does not keep
    // the navigation bar from being hidden.
    RunOnUiThread("hiding the navigation bar", [] { sdk::AndroidWindow::HideInsets(WINDOW_INSETS_NAVIGATION_BAR); },
                  [] { reapply.store(true); });
}

void StatusBarAndroid::SetSystemUiVisibility(int value)
{
    const int previous = lastSetUiVisibilityValue.load();
    if (value == previous) return;
    lastSetUiVisibilityValue.store(value);
    RunOnUiThread("setting the system-UI visibility", [value] {
        sdk::AndroidWindow::ClearSystemUiVisibilityListener();
        sdk::AndroidWindow::SetSystemUiVisibility(value);
        // Stores what the window reports, not what was asked; if the two differ, the next request
        // for this value is not skipped.
        lastSetUiVisibilityValue.store(sdk::AndroidWindow::GetSystemUiVisibility());
    }, [value, previous] {
        // Back to what the window holds, unless a newer request came meanwhile.
        int expected = value;
        // With 0 remembered and 12294 failing, the value returns to 0 and a repeated 12294 passes
        // the equality test. If 4102 was stored meanwhile, the exchange does nothing.
        lastSetUiVisibilityValue.compare_exchange_strong(expected, previous);
        reapply.store(true);
    });
}

void StatusBarAndroid::SetFlags(int value)
{
    const int previous = lastWindowSetFlags.load();
    if (value == previous) return;
    lastWindowSetFlags.store(value);
    RunOnUiThread("setting the window flags", [value] {
        // A mask of -1 has all bits set, so the window's flags are replaced as a whole and not
        // merged with the present ones.
        sdk::AndroidWindow::SetFlags(value, -1);
        lastWindowSetFlags.store(sdk::AndroidWindow::GetWindowFlags());
    }, [value, previous] {
        int expected = value;
        lastWindowSetFlags.compare_exchange_strong(expected, previous);
        reapply.store(true);
    });
}

void StatusBarAndroid::ResetForTests()
{
    statusBarVisible = false;
    statusBarTextColorBlack = false;
    lastSetUiVisibilityValue.store(0);
    lastWindowSetFlags.store(0);
    reapply.store(false);
}

} // namespace korvet
