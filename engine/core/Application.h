#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/SystemLanguage.h"

namespace engine {

// Facts about the running program and the notifications the program loop raises.
class Application {
public:
    // ---- Platform ----
    static bool IsAndroid() { return false; }
    static bool IsIos() { return false; }
    static bool IsEditor() { return false; }
    static bool IsDesktop() { return true; }
    static bool IsMobilePlatform() { return false; }

    // ---- Build facts ----
    static const std::string& ProductName();       // from the build settings
    static const std::string& Version();           // the project version, e.g. "1.0.0"
    static const std::string& BuildNumber();

    // ---- System language ----
    // From LC_ALL, else LC_MESSAGES, else LANG ("de_DE.UTF-8" is German); Unknown when none says.
    static SystemLanguage GetSystemLanguage();
    static SystemLanguage LanguageFromLocale(std::string_view locale);   // "" or "C" give Unknown
    static void SetSystemLanguageForTests(SystemLanguage language);

    // ---- Data directory ----
    // Where the program keeps its files: set by the program at start-up (--data-dir, else
    // DefaultDataDirectory()). Empty until set.
    static const std::filesystem::path& PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    // $XDG_DATA_HOME/<product>/ when XDG_DATA_HOME is an absolute path, else ~/.local/share/<product>/
    // (empty when HOME is unset too).
    static std::filesystem::path DefaultDataDirectory();

    static int TargetFrameRate() { return targetFrameRate; }
    static void SetTargetFrameRate(int framesPerSecond);   // <= 0 means the default of 60

    // ---- Notifications ----
    // Raised by the program loop: each calls the matching callback of every active and enabled
    // component in the loaded scenes (OnApplicationFocus, OnApplicationPause), then the event.
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
    static Event<bool> focusChanged;
    static Event<bool> pauseChanged;
    static Event<> quitting;                        // raised once, when the quit sequence starts

    static bool IsFocused() { return focused; }
    static bool IsPaused() { return paused; }

    // Asks to quit; the frame loop carries it out at the end of the current frame: focus lost,
    // pause, the quitting event, then OnApplicationQuit of every active component.
    static void Quit();
    static bool QuitRequested() { return quitRequested; }
    static bool IsQuitting() { return quitStarted; }   // the quit sequence has begun
    static void RunQuitSequence();                  // called by the frame loop; runs once

    static void ResetForTests();

private:
    static inline int targetFrameRate = 60;
    static inline bool focused = true;
    static inline bool paused = false;
    static inline bool quitRequested = false;
    static inline bool quitStarted = false;
};

} // namespace engine
