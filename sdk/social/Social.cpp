/*
 * Plays the life cycle of a social SDK: Init marks itself pending and registers an update handler,
 * which later settles the outcome and runs the completion. LogAppEvent depends on the initialized
 * flag this leaves behind. State is shared by the methods without a lock, except for the auto-log
 * switch, which lives in SocialSdk.
 */
#include "sdk/social/Social.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "sdk/common/OutboxLog.h"
#include "sdk/social/SocialSdk.h"

#include <stdexcept>

namespace sdk {

namespace {

struct State {
    Script script;
    bool pending = false;
    bool initialized = false;
    int inits = 0;
    // 0 means that no handler is registered.
    engine::PhaseHandlerId handler = 0;
    std::function<void()> completion;
    std::vector<Social::AppEvent> events;
    std::optional<bool> advertiserTracking;
    std::string failingEvent;
};

State& S()
{
    static State state;
    return state;
}

// Clearing the id makes a repeated call harmless.
void RemoveHandler()
{
    if (S().handler) engine::FrameLoop::RemovePhaseHandler(S().handler);
    S().handler = 0;
}

} // namespace

void Social::Init(const SocialSettings& settings, std::function<void()> onInitComplete)
{
    State& s = S();
    // After a scripted failure both flags are false, so a further Init starts over and is counted
    // again.
    if (s.pending || s.initialized) return;
    ++s.inits;
    s.pending = true;
    s.completion = std::move(onInitComplete);
    OutboxLog::Write("social", "init", {{"appId", settings.appId}, {"locale", settings.locale}, {"logging", settings.logging}});
    // The pending flag stays set, so later Init calls are ignored until ResetForTests.
    if (s.script.outcome == Outcome::Hang) return;
    // A handler added now first runs at the next update phase: a later frame even when Init is
    // called from an update.
    s.handler = engine::FrameLoop::AddPhaseHandler(engine::Phase::Update, [](engine::Phase) {
        State& state = S();
        // Removing itself makes the handler run once instead of on each update.
        RemoveHandler();
        state.pending = false;
        // The script is read now, not in Init, so a change made between the two still counts.
        state.initialized = state.script.outcome == Outcome::Succeed;
        OutboxLog::Write("social", "initComplete", {{"initialized", state.initialized}});
        // The completion is moved out before it runs, so it may call Init or ResetForTests without
        // replacing the function being executed. It also runs after a failure; IsInitialized tells
        // the difference.
        std::function<void()> completion = std::move(state.completion);
        state.completion = nullptr;
        if (completion) engine::Log::Guarded("social SDK init completion", completion);
    }, -100);
}

bool Social::IsInitialized() { return S().initialized; }

void Social::ActivateApp() { OutboxLog::Write("social", "activateApp", nlohmann::json::object()); }

void Social::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::json& parameters)
{
    // Both checks throw before anything is stored, so a refused event appears neither in Events
    // nor in the outbox.
    if (!S().initialized) throw std::logic_error("the social SDK is not initialized; the event '" + name + "' is refused");
    if (!S().failingEvent.empty() && name == S().failingEvent) throw std::runtime_error("the social SDK failed to log '" + name + "'");
    S().events.push_back({name, valueToSum, parameters});
    nlohmann::json fields{{"name", name}, {"parameters", parameters}};
    if (valueToSum) fields["valueToSum"] = *valueToSum;
    OutboxLog::Write("social", "logAppEvent", fields);
}

// The switch is the one SocialSdk keeps (and writes to the outbox).
void Social::SetAutoLogAppEventsEnabled(bool enabled) { SocialSdk::SetAutoLogAppEventsEnabled(enabled); }

void Social::SetAdvertiserTrackingEnabled(bool enabled)
{
    S().advertiserTracking = enabled;
    OutboxLog::Write("social", "setAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

void Social::SetScript(Script script) { S().script = script; }
void Social::SetFailingEventForTests(std::string name) { S().failingEvent = std::move(name); }
void Social::SetInitializedForTests(bool initialized) { S().initialized = initialized; }
std::vector<Social::AppEvent> Social::Events() { return S().events; }
std::optional<bool> Social::AutoLogAppEvents()
{
    // The switch itself is a plain bool, so an empty change history is what shows that it was
    // never set.
    if (SocialSdk::Changes().empty()) return std::nullopt;
    return SocialSdk::AutoLogAppEventsEnabled();
}
std::optional<bool> Social::AdvertiserTracking() { return S().advertiserTracking; }
int Social::InitCount() { return S().inits; }

void Social::ResetForTests()
{
    // Must precede the new State: the id would be lost with the old one, and the handler would
    // later complete an Init on the fresh state.
    RemoveHandler();
    S() = State();
    SocialSdk::ResetForTests();
}

} // namespace sdk
