/*
 * Keeps program-wide state: focus, pause, quitting, language, data folder and frame rate. Focus
 * and pause changes follow one path: the flag changes first, then the running components get their
 * callback, then the event reaches its listeners. Quit only sets a request; RunQuitSequence does
 * the work, sending focus loss and pause through the same notification methods before the quitting
 * event and the quit callbacks. The state is static, so tests put it back with ResetForTests.
 */
#include "engine/core/Application.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"

#ifndef KV_PRODUCT_NAME
// These fallbacks apply when the build defines no values; the product name also names the data
// folder.
#define KV_PRODUCT_NAME "Solitaire"
#endif
#ifndef KV_PROJECT_VERSION
#define KV_PROJECT_VERSION "0.0.0"
#endif
#ifndef KV_BUILD_NUMBER
#define KV_BUILD_NUMBER "0"
#endif

namespace engine {

Event<bool> Application::focusChanged;
Event<bool> Application::pauseChanged;
Event<> Application::quitting;

namespace {

struct AppState {
    std::filesystem::path dataPath;
    std::optional<SystemLanguage> languageOverride;
    // Set before the first quit notification, whereas `quitStarted` follows only after focus and
    // pause.
    bool quitSequenceBegun = false;
};

AppState& State()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static AppState state;
    return state;
}

// Calls f on every component that is running (enabled, on an active object) now.
template <class F>
void ForEachRunning(F&& f)
{
    // The loop walks a copy of the ids, so callbacks may add or remove components. Each id is
    // looked up again and its state checked just before its turn: one that no longer resolves or
    // has stopped running is skipped, and one added meanwhile is not visited.
    std::vector<ObjectId> ids = detail::GetWorld().componentOrder;
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Find(id));
        if (c != nullptr && EngineAccess::IsRunning(*c)) f(*c);
    }
}

std::string Lower(std::string_view text)
{
    std::string out;
    // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char c : text) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

} // namespace

const std::string& Application::ProductName()
{
    static const std::string name = KV_PRODUCT_NAME;
    return name;
}

const std::string& Application::Version()
{
    static const std::string version = KV_PROJECT_VERSION;
    return version;
}

const std::string& Application::BuildNumber()
{
    static const std::string number = KV_BUILD_NUMBER;
    return number;
}

SystemLanguage Application::LanguageFromLocale(std::string_view locale)
{
    // "ll_CC.codeset@modifier": the language, then the country for the Chinese scripts.
    const std::size_t end = locale.find_first_of("_-.@");
    // With no separator `end` is npos and substr takes the whole text, so "de" works as well as
    // "de_DE".
    const std::string language = Lower(locale.substr(0, end));
    std::string region;
    // Only "_" or "-" introduces a region: "zh_TW.UTF-8" gives "tw", while "zh.UTF-8" leaves it
    // empty and ends up as simplified Chinese.
    if (end != std::string_view::npos && (locale[end] == '_' || locale[end] == '-')) {
        const std::string_view rest = locale.substr(end + 1);
        region = Lower(rest.substr(0, rest.find_first_of(".@")));
    }
    struct Entry {
        const char* code;
        SystemLanguage language;
    };
    // Older codes sit beside newer ones: "iw" and "he" both give Hebrew.
    static const Entry table[] = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish}, {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian}, {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French}, {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew}, {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian}, {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    if (language == "zh") {
        const bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant";
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const Entry& e : table) {
        if (language == e.code) return e.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage Application::GetSystemLanguage()
{
    if (State().languageOverride) return *State().languageOverride;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides, even if its value maps to Unknown: LC_ALL=C hides
        // LANG=de_DE.
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

void Application::SetSystemLanguageForTests(SystemLanguage language) { State().languageOverride = language; }

const std::filesystem::path& Application::PersistentDataPath() { return State().dataPath; }

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

std::filesystem::path Application::DefaultDataDirectory()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / ProductName();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / ProductName();
    return {};
}

void Application::SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60; }

void Application::NotifyFocus(bool hasFocus)
{
    // Stored before the callbacks, so IsFocused() already gives the new value inside them.
    focused = hasFocus;
    ForEachRunning([hasFocus](Component& c) { EngineAccess::RunFocus(c, hasFocus); });
    focusChanged.Invoke(hasFocus);
}

void Application::NotifyPause(bool isPaused)
{
    paused = isPaused;
    ForEachRunning([isPaused](Component& c) { EngineAccess::RunPause(c, isPaused); });
    pauseChanged.Invoke(isPaused);
}

void Application::Quit() { quitRequested = true; }

void Application::RunQuitSequence()
{
    if (State().quitSequenceBegun) return;
    // Set before anything is notified, so a callback that calls this method again returns at once.
    State().quitSequenceBegun = true;
    quitRequested = true;
    // Skipped when focus is already lost or the program already paused, so components don't hear
    // the same change twice. IsQuitting() is still false during these callbacks.
    if (focused) NotifyFocus(false);
    if (!paused) NotifyPause(true);
    // The quitting flag and event come before the quit callbacks, so nothing created on demand
    // during them is created anew.
    quitStarted = true;
    quitting.Invoke();
    ForEachRunning([](Component& c) { EngineAccess::RunQuit(c); });
}

void Application::ResetForTests()
{
    // Also forgets the data path and language override, and lets the quit sequence run again.
    State() = AppState{};
    targetFrameRate = 60;
    focused = true;
    paused = false;
    quitRequested = false;
    quitStarted = false;
    focusChanged.Clear();
    pauseChanged.Clear();
    quitting.Clear();
}

} // namespace engine
