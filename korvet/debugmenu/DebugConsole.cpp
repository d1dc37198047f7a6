/*
 * Collects log messages into a bounded queue and turns them into one rich-text string for a label.
 * A log sink feeds the queue from whatever thread logs, while a main-thread routine rebuilds the
 * text once a second as long as the console is open. Opening, wiping and switching stack traces
 * rebuild at once. Commands live in a separate map: the panel shows their names as links, and a
 * clicked link travels from the click handler through the panel to the console, which looks the
 * name up and runs it.
 */
#include "korvet/debugmenu/DebugConsole.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/debugmenu/ExternalPage.h"

#include <nlohmann/json.hpp>

namespace korvet {

// The key written here must match the one from_json looks up, or a saved setting would load as its
// default.
void to_json(nlohmann::json& json, const DebugConsoleConfig& config) { json = {{"ShowStackTrace", config.ShowStackTrace}}; }

void from_json(const nlohmann::json& json, DebugConsoleConfig& config)
{
    // Starting from defaults keeps old values of the target from leaking through. A missing field,
    // or one that is not a boolean, then leaves ShowStackTrace false instead of throwing.
    config = DebugConsoleConfig{};
    if (const auto it = json.find("ShowStackTrace"); it != json.end() && it->is_boolean()) config.ShowStackTrace = it->get<bool>();
}

namespace {

// A "<" followed by a zero-width space is no tag, so markup inside a message stays text.
std::string Literal(const std::string& text)
{
    // The reserve covers the plain case; each "<" adds three more bytes, the UTF-8 form of the
    // zero-width space.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += "\xE2\x80\x8B";
    }
    return out;
}

} // namespace

// ---- Messages ---------------------------------------------------------------------------------------

std::string Log::Build(const DebugConsole& console) const
{
    // Escaping comes before the colour and size tags are added. Done afterwards, it would break
    // those tags too.
    const std::string text = Literal(Text);
    const bool plain = LogType == LogType::Log;
    // Error, Assert and Exception share the error colour; plain messages get no colour tag, so
    // they keep the label's own colour.
    const engine::Color color = LogType == LogType::Warning ? console.WarningColor : console.ErrorColor;
    std::string built = plain ? text : UiUtility::ColoredText(text, color);
    // This newline ends the message, and Rebuild puts another between messages. Without traces,
    // "a" and "b" become "a\n\nb\n", which leaves a blank line between them.
    built += "\n";
    if (console.Config().ShowStackTrace) {
        const std::string trace = UiUtility::SizedText(Literal(StackTrace), DebugConsole::stacktraceFontSizePercent);
        built += plain ? trace : UiUtility::ColoredText(trace, color);
    }
    return built;
}

// ---- Commands panel ----------------------------------------------------------------------------------

void DebugConsoleCommandsPanel::Awake()
{
    // The listener holds a handle instead of this, so a click arriving after the panel is gone
    // finds null and does nothing.
    engine::Handle<DebugConsoleCommandsPanel> self(this);
    if (engine::Button* close = Close.Get()) close->onClick.Add([self] {
            if (DebugConsoleCommandsPanel* panel = self.Get()) panel->OnClose();
        });
}

// Takes a snapshot of the names. Commands registered while the panel is open appear at the next
// Show.
void DebugConsoleCommandsPanel::Show(const std::vector<std::string>& commands)
{
    label.clear();
    for (const std::string& command : commands) {
        if (!label.empty()) label += "\n\n";
        // The name serves as both link id and visible text, so the clicked link is directly the
        // key RunCommand needs.
        label += UiUtility::Hyperlink(command, command);
    }
    if (engine::Text* text = Buttons.Get()) text->text = label;
    GetGameObject().SetActive(true);
}

void DebugConsoleCommandsPanel::OnClose() { GetGameObject().SetActive(false); }

void DebugConsoleCommandsPanel::OnClick(const std::string& command)
{
    // Closing first means a command that opens the panel again leaves it open.
    OnClose();
    if (DebugConsole* console = GetComponentInParent<DebugConsole>()) console->RunCommand(command);
}

std::string DebugConsoleCommandsPanel::LabelText() const { return label; }

void DebugConsoleClickHandler::OnPointerClick(engine::PointerEventData& eventData)
{
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    // Clicks between or beside the links yield no value and are ignored.
    const std::optional<std::string> link = text->FindIntersectingLink(eventData.position);
    if (!link) return;
    if (DebugConsoleCommandsPanel* panel = GetComponentInParent<DebugConsoleCommandsPanel>()) panel->OnClick(*link);
}

void OpenDebugConsole::Start()
{
    if (DebugConsole* console = DebugConsole::Instance()) console->Open();
}

// ---- Console ----------------------------------------------------------------------------------------------

void DebugConsole::OnCreate()
{
    // The base runs first because the check below relies on Instance(). An instance that did not
    // become the singleton is not destroyed here.
    SceneSingleton<DebugConsole>::OnCreate();
    if (removeItself && Instance() == this) engine::Destroy(&GetGameObject());
}

void DebugConsole::OnSingletonReady()
{
    LoadConfig();
    // A console about to be removed stops here, so it installs no sink and no listeners.
    if (removeItself) return;
    engine::Handle<DebugConsole> self(this);
    // The sink captures this directly, unlike the listeners below, which is why OnDestruction must
    // remove it.
    sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& message) {
        // Any thread: only the locked queue is touched.
        const LogType type = level == engine::LogLevel::Error     ? LogType::Error
                             : level == engine::LogLevel::Warning ? LogType::Warning
                                                                  : LogType::Log;
        // The sink supplies no stack trace, so messages captured this way carry an empty one.
        HandleLogCallback(message, {}, type);
    });
    if (engine::Button* wipe = Wipe.Get()) wipe->onClick.Add([self] { if (auto* c = self.Get()) c->OnWipe(); });
    if (engine::Button* show = ShowCommandsButton.Get()) show->onClick.Add([self] { if (auto* c = self.Get()) c->ShowCommands(); });
    if (engine::Button* close = CloseButton.Get()) close->onClick.Add([self] { if (auto* c = self.Get()) c->Close(); });
    if (engine::Toggle* track = Track.Get()) {
        // Takes over the toggle's initial state, since the listener reports later changes only.
        tracking.store(track->IsOn());
        track->onValueChanged.Add([self](bool value) { if (auto* c = self.Get()) c->SetTracking(value); });
    }
    if (engine::Toggle* stack = ShowStackTrace.Get()) {
        // Set without notification so that showing the loaded setting does not save it again.
        stack->SetIsOnWithoutNotify(config.ShowStackTrace);
        stack->onValueChanged.Add([self](bool value) { if (auto* c = self.Get()) c->OnShowStackTraceChanged(value); });
    }
}

void DebugConsole::OnDestruction()
{
    // Zero marks that no sink is installed, as for a console that removes itself.
    if (sink != 0) engine::Log::RemoveSink(sink);
    sink = 0;
}

void DebugConsole::Start()
{
    // Without a debug menu no page is made; the console can still be opened through Open.
    DebugMenuSystem* menu = DebugMenuSystem::Instance();
    if (!menu) return;
    if (ExternalPage* page = menu->CreateExternalPage("Console")) {
        engine::Handle<DebugConsole> self(this);
        page->AddButton("Open", [self] {
            if (DebugConsole* console = self.Get()) console->Open();
            if (DebugMenuSystem* system = DebugMenuSystem::Instance()) system->CloseMenu();
        }, "Open");
    }
}

void DebugConsole::OnEnable()
{
    if (!removeItself) StartRoutine(RefreshRoutine());
}

engine::Routine DebugConsole::RefreshRoutine()
{
    // The first rebuild waits a frame. After that the loop has no exit of its own and just skips
    // its work while the console is closed.
    co_await engine::NextFrame{};
    while (true) {
        if (IsOpen()) Rebuild();
        co_await engine::WaitForSeconds{rebuildInterval};
    }
}

void DebugConsole::Open()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    // Messages gathered while closed are not in the text yet, so it is rebuilt now instead of up
    // to a second later.
    Rebuild();
}

void DebugConsole::Close()
{
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
}

// Checks the whole hierarchy: content under an inactive parent counts as closed, which also pauses
// the periodic rebuild.
bool DebugConsole::IsOpen() const { return Content && Content->ActiveInHierarchy(); }

void DebugConsole::Rebuild()
{
    std::string text;
    {
        // Workers may push during a rebuild, so the lock covers the whole walk. The mutex is not
        // recursive: a Build that called AddMessage or MessageCount on this console would lock it
        // twice.
        std::lock_guard lock(messagesMutex);
        for (const auto& message : messages) {
            if (!text.empty()) text += "\n";
            text += message->Build(*this);
        }
    }
    // Stored even when there is no label, so BuiltText works without one. An empty queue gives an
    // empty text.
    builtText = text;
    if (engine::Text* label = LogText.Get()) label->text = builtText;
}

void DebugConsole::AddMessage(std::unique_ptr<IMessage> message)
{
    if (!message) return;
    // The null check needs no lock, but pushing and trimming share one, so other threads never see
    // more than the limit. With 50 messages queued, the 51st pushes out the oldest.
    std::lock_guard lock(messagesMutex);
    messages.push_back(std::move(message));
    while (messages.size() > static_cast<std::size_t>(messagesLimit)) messages.pop_front();
}

void DebugConsole::HandleLogCallback(const std::string& condition, const std::string& stackTrace, LogType type)
{
    // Messages arriving while tracking is off are dropped, not held back for later. AddMessage
    // itself does not check the flag.
    if (!tracking.load()) return;
    AddMessage(std::make_unique<Log>(condition, stackTrace, type));
}

void DebugConsole::OnWipe()
{
    {
        // The inner scope releases the lock before Rebuild takes the same mutex.
        std::lock_guard lock(messagesMutex);
        messages.clear();
    }
    Rebuild();
}

// When no stored data comes back, the defaults apply.
void DebugConsole::LoadConfig() { config = DataCache::LoadData<DebugConsoleConfig>(configId).value_or(DebugConsoleConfig{}); }

void DebugConsole::SaveConfig()
{
    // A failed save costs only persistence: the setting stays in effect for this run and a warning
    // is logged.
    try {
        DataCache::SaveData(configId, config, true);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("the console's configuration was not saved: ") + e.what());
    }
}

void DebugConsole::OnShowStackTraceChanged(bool value)
{
    // Build reads this setting each time, so the rebuild below adds or removes the traces of
    // messages already queued.
    config.ShowStackTrace = value;
    SaveConfig();
    Rebuild();
}

void DebugConsole::RegisterCommand(const std::string& command, std::function<void()> call)
{
    if (command.empty() || !call) return;
    // Registering a name again replaces its earlier call.
    commands[command] = std::move(call);
}

void DebugConsole::UnregisterCommnad(const std::string& command)
{
    if (command.empty()) return;
    commands.erase(command);
}

std::vector<std::string> DebugConsole::CommandNames() const
{
    // The map is ordered by name, so the panel lists commands alphabetically and not in order of
    // registration.
    std::vector<std::string> names;
    for (const auto& [name, call] : commands) names.push_back(name);
    return names;
}

void DebugConsole::ShowCommands()
{
    if (DebugConsoleCommandsPanel* panel = CommandsPanel.Get()) panel->Show(CommandNames());
}

void DebugConsole::RunCommand(const std::string& id)
{
    // The panel's list may be older than the map, so an id can be unknown by now; find then leads
    // to no action and inserts no empty entry.
    const auto it = commands.find(id);
    if (it != commands.end() && it->second) {
        const std::function<void()> call = it->second;   // the command may unregister itself
        call();
    }
}

std::size_t DebugConsole::MessageCount() const
{
    // Workers may be changing the queue, so even reading its size needs the lock.
    std::lock_guard lock(messagesMutex);
    return messages.size();
}

} // namespace korvet
