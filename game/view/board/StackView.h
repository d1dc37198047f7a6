#pragma once

// One pile area of the table: reports taps (and drags) of its area with itself as the argument.
// Its collider and layer are set by the scene.

#include "game/logic/model/StackType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace solitaire {

class InputProvider3D;

class StackView : public engine::Component {
public:
    engine::Event<StackView*> ClicEventHandler;
    engine::Event<StackView*, engine::Vector3> DragBeginEventHandler;
    engine::Event<StackView*, engine::Vector3> DraggingEventHandler;
    engine::Event<StackView*, engine::Vector3> DropEventHandler;
    StackType stackType = StackType::None; // the pile this area stands for

protected:
    void Awake() override;

private:
    engine::Handle<InputProvider3D> inputProvider;
};

} // namespace solitaire
