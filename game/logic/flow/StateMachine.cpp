/*
 * Keeps the states in two lists: `states` owns them for the machine's life, while statesStack
 * holds plain pointers whose last entry is the current state. Transitions only rearrange those
 * pointers and call OnExit and OnEnter on the spot, so the same object is entered repeatedly and
 * keeps its fields in between.
 */
#include "game/logic/flow/StateMachine.h"

#include "game/logic/flow/ConsentState.h"
#include "game/logic/flow/GameResultState.h"
#include "game/logic/flow/PlayState.h"
#include "game/logic/flow/PreloaderState.h"
#include "game/logic/flow/SettingsState.h"
#include "game/logic/flow/SplashScreenState.h"
#include "engine/core/Application.h"
#include "korvet/core/logging/Logger.h"

namespace solitaire {

StateMachine::StateMachine() : SceneSingleton(true)
{
    RegisterState(std::make_unique<PreloaderState>(*this));
    RegisterState(std::make_unique<ConsentState>(*this));
    RegisterState(std::make_unique<SplashScreenState>(*this));
    RegisterState(std::make_unique<SettingsState>(*this));
    RegisterState(std::make_unique<PlayState>(*this));
    RegisterState(std::make_unique<GameResultState>(*this));
}

StateMachine::~StateMachine() = default;

void StateMachine::RegisterState(std::unique_ptr<State> state)
{
    // A refused state is destroyed when this returns, since the parameter owns it.
    if (!state || Find(state->Name())) return;
    states.push_back(std::move(state));
}

State* StateMachine::Find(const std::string& className) const
{
    for (const auto& state : states) {
        if (className == state->Name()) return state.get();
    }
    return nullptr;
}

void StateMachine::PushState(State& state)
{
    if (State* current = CurrentState()) current->OnExit();
    statesStack.push_back(&state);
    // Entry comes last because it may switch again: PreloaderState, pushed at the start, swaps
    // itself for ConsentState before this call returns.
    state.OnEnter();
}

void StateMachine::SwitchTo(State& state)
{
    if (State* current = CurrentState()) {
        // Popped before its exit, so CurrentState() no longer gives the leaving state while its
        // OnExit runs. The state below, if there is one, is not entered in between.
        statesStack.pop_back();
        current->OnExit();
    }
    statesStack.push_back(&state);
    state.OnEnter();
}

void StateMachine::PopState()
{
    State* current = CurrentState();
    if (!current) return;
    statesStack.pop_back();
    current->OnExit();
    if (State* below = CurrentState()) below->OnEnter();
}

std::vector<std::string> StateMachine::StackNames() const
{
    std::vector<std::string> names;
    for (const State* state : statesStack) names.emplace_back(state->Name());
    return names;
}

void StateMachine::Start()
{
    if (!engine::Application::IsEditor()) {
        PushState<PreloaderState>();
    } else if (!DebugStartupState.StateType.empty()) {
        if (State* state = Find(DebugStartupState.StateType)) PushState(*state);
    }
}

void StateMachine::Update()
{
    if (State* current = CurrentState()) current->Update();
}

void StateMachine::OnDestruction()
{
    // The states unsubscribe what they hold; the machine goes with the program.
    while (State* current = CurrentState()) {
        // Unlike PopState, this does not enter the state below. With PlayState under
        // SettingsState, PlayState has already exited once and exits again here, so an OnExit must
        // stand being repeated.
        statesStack.pop_back();
        current->OnExit();
    }
}

} // namespace solitaire
