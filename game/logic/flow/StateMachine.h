#pragma once

#include "game/logic/flow/State.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace solitaire {

// The application as a stack of states: preloader, consent, splash and play, with the settings
// and the end-of-game results pushed over play. The top state is the current one; it alone gets
// Update. Lives on the first scene's object and survives every scene load. Main thread only;
// transitions run the exit and entry work at once.
class StateMachine : public korvet::SceneSingleton<StateMachine> {
public:
    // The editor's start state: a state's class name, or empty for the normal start.
    struct StartupState {
        std::string StateType;
    };

    StateMachine(); // registers the six states
    ~StateMachine() override;

    void RegisterState(std::unique_ptr<State> state); // a second state of one class is ignored
    void PushState(State& state);  // the current state exits (and stays below), the new one enters
    void SwitchTo(State& state);   // the current state is popped and exits, the new one enters
    void PopState();               // the current state exits; the one below enters again
    template <class T> void PushState()
    {
        if (State* state = Find(T::ClassName)) PushState(*state);
    }
    template <class T> void SwitchTo()
    {
        if (State* state = Find(T::ClassName)) SwitchTo(*state);
    }
    template <class T> T* Get() const { return dynamic_cast<T*>(Find(T::ClassName)); }
    // The registered states derived from T, T itself excluded.
    template <class T> std::vector<T*> FindDerivedTypes() const
    {
        std::vector<T*> found;
        for (const auto& state : states) {
            if (auto* derived = dynamic_cast<T*>(state.get()); derived && typeid(*derived) != typeid(T)) {
                found.push_back(derived);
            }
        }
        return found;
    }

    State* Find(const std::string& className) const;
    State* CurrentState() const { return statesStack.empty() ? nullptr : statesStack.back(); }
    std::vector<std::string> StackNames() const; // bottom first

    StartupState DebugStartupState;

protected:
    void Start() override;
    void Update() override;
    void OnDestruction() override;

private:
    std::vector<std::unique_ptr<State>> states; // registration order; the registry by class name
    std::vector<State*> statesStack;
};

} // namespace solitaire
