#pragma once

// Keeps the editor's mock medium rectangle where and as large as it was laid out, whatever scaling
// the canvas on the same object applies: once, before the first frame, the dummy image's anchored
// position is divided by the canvas's scale factor and its scale set to that factor.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
}

namespace korvet {

class AdmobMrecEditorMockPositionFixer : public engine::Component {
public:
    engine::Handle<engine::RectTransform> RectTransformDummyImage;

protected:
    void Start() override;
};

// A component with no members and no user.
class DummyComponent : public engine::Component {};

} // namespace korvet
