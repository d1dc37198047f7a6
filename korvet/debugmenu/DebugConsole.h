#pragma once

// An in-app log viewer: the most recent 50 log messages as coloured rich text, optionally with
// their stack traces, and a panel of named commands other code registers.
//
// - The console removes itself at creation (the running program keeps none); callers must cope
//   with Instance() being null. Made with removeItselfAtCreation false it stays, captures the log
//   while its Track toggle is on and adds a "Console" page to the debug menu.
// - Messages may arrive from any thread (workers log): the queue is locked. Everything else is
//   main thread.
// - The configuration ("debug_console_data") is loaded at creation, before any message is built.
// - A message's own text is shown literally: markup in it is not interpreted.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/input/PointerHandlers.h"
#include "engine/math/Color.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
class Toggle;
} // namespace engine

namespace korvet {

class DebugConsole;

// The platform's kinds of log message.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::string Build(const DebugConsole& console) const = 0;
};

class Log : public IMessage {
public:
    Log(std::string text, std::string stackTrace, LogType type)
        : Text(std::move(text)), StackTrace(std::move(stackTrace)), LogType(type) {}
    std::string Build(const DebugConsole& console) const override;

    std::string Text;
    std::string StackTrace;
    korvet::LogType LogType;
};

struct DebugConsoleConfig {
    bool ShowStackTrace = false;
};
void to_json(nlohmann::json& json, const DebugConsoleConfig& config);
void from_json(const nlohmann::json& json, DebugConsoleConfig& config);   // a missing field keeps its default

class DebugConsoleCommandsPanel : public engine::Component {
public:
    engine::Handle<engine::Button> Close;
    engine::Handle<engine::Text> Buttons;

    void Show(const std::vector<std::string>& commands);
    void OnClose();
    void OnClick(const std::string& command);   // closes, then runs the command on the console above
    std::string LabelText() const;

protected:
    void Awake() override;

private:
    std::string label;
};

// On the commands label: a click on a link runs that command.
class DebugConsoleClickHandler : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Opens the console when it starts, when there is one.
class OpenDebugConsole : public engine::Component {
protected:
    void Start() override;
};

class DebugConsole : public SceneSingleton<DebugConsole> {
public:
    static constexpr int messagesLimit = 50;
    static constexpr float stacktraceFontSizePercent = 0.7f;
    static constexpr float rebuildInterval = 1.0f;
    static constexpr const char* configId = "debug_console_data";
    static constexpr engine::Color DefaultWarningColor{1.0f, 0.92f, 0.016f, 1.0f};   // yellow
    static constexpr engine::Color DefaultErrorColor{1.0f, 0.0f, 0.0f, 1.0f};        // red

    explicit DebugConsole(bool removeItselfAtCreation = true) : removeItself(removeItselfAtCreation) {}

    engine::Handle<engine::GameObject> Content;
    engine::Handle<DebugConsoleCommandsPanel> CommandsPanel;
    engine::Handle<engine::Text> LogText;
    engine::Handle<engine::Button> Wipe;
    engine::Handle<engine::Button> ShowCommandsButton;
    engine::Handle<engine::Button> CloseButton;
    engine::Handle<engine::Toggle> ShowStackTrace;
    engine::Handle<engine::Toggle> Track;
    engine::Color WarningColor = DefaultWarningColor;
    engine::Color ErrorColor = DefaultErrorColor;

    void Open();
    void Close();
    bool IsOpen() const;
    void Rebuild();
    std::string BuiltText() const { return builtText; }   // what Rebuild last produced
    void AddMessage(std::unique_ptr<IMessage> message);   // any thread
    void HandleLogCallback(const std::string& condition, const std::string& stackTrace, LogType type);   // any thread
    void OnWipe();
    void LoadConfig();
    void SaveConfig();
    void OnShowStackTraceChanged(bool value);
    const DebugConsoleConfig& Config() const { return config; }
    bool IsTracking() const { return tracking.load(); }
    void SetTracking(bool value) { tracking.store(value); }   // what the Track toggle does

    void RegisterCommand(const std::string& command, std::function<void()> call);
    void UnregisterCommnad(const std::string& command);
    void ShowCommands();
    void RunCommand(const std::string& id);
    std::vector<std::string> CommandNames() const;
    std::size_t MessageCount() const;

protected:
    void OnCreate() override;
    void OnSingletonReady() override;
    void OnDestruction() override;
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine RefreshRoutine();

    bool removeItself;
    DebugConsoleConfig config;
    mutable std::mutex messagesMutex;
    std::deque<std::unique_ptr<IMessage>> messages;
    std::map<std::string, std::function<void()>> commands;
    std::string builtText;
    engine::Log::SinkId sink = 0;
    std::atomic<bool> tracking{true};   // read by workers' log calls
};

} // namespace korvet
