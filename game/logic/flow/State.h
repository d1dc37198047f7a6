#pragma once

namespace solitaire {

class StateMachine;

// One state of the application's state machine. A state is entered and left many times; whatever
// its OnEnter subscribes, its OnExit unsubscribes. Each concrete state names itself with
// `static constexpr const char* ClassName`, the key it is registered under.
class State {
public:
    explicit State(StateMachine& machine) : stateMachine(machine) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual const char* Name() const = 0; // the class name
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Update() {}

protected:
    StateMachine& stateMachine;
};

} // namespace solitaire
