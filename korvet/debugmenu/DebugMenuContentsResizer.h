#pragma once

// Keeps the menu's content clear of the screen's cut-outs: at its first frame, with a top or a
// bottom notch, the content's lower edge rises by the bottom notch and its upper edge drops by the
// top notch (converted from pixels to the canvas's units).

#include "engine/core/Component.h"

namespace korvet {

class DebugMenuContentsResizer : public engine::Component {
protected:
    void Start() override;
};

} // namespace korvet
