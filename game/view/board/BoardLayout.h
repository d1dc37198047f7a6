#pragma once

// The table's layout maths: the camera for an orientation and the seven pile columns for either
// hand. World units; x to the right, y up; the camera looks along +Z from z = -1000.

#include "game/logic/model/StackType.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine {
enum class ScreenOrientation;
}

namespace solitaire {

struct BoardLayout {
    static constexpr float frontScreenZOffset = -50.0f; // a card brought to the front, along forward
    static constexpr int pileCount = 7;
    static constexpr float stackWidth = 0.7f;
    static constexpr float minimumSpan = 4.2f;           // six column gaps of stackWidth
    static constexpr float widenStep = 0.0105f;          // per side and step
    static constexpr float bandInset = 0.4f;             // kept free at each band edge
    // The landscape view is never narrower than the widest band with a card's width beside it.
    static constexpr float minimumVisibleWidth = minimumSpan + 3.0f * stackWidth;

    // Portrait: the y of the top row (foundations, waste, stock) and how far its cards reach above it
    // (half a card and a small gap).
    static constexpr float portraitTopRowY = 3.55f;
    static constexpr float portraitTopRoom = 0.434f + 0.05f;

    struct CameraSetup {
        engine::Vector3 position;
        float orthographicSize = 5.0f;
    };
    // Portrait: size a / 3.6 and y (19.5 - a) x 0.15 with a = height / width x 9; otherwise the
    // landscape point moved 1000 back and the landscape size, grown when the screen is too narrow
    // to show minimumVisibleWidth. A screen without width keeps the landscape set-up.
    static CameraSetup CameraFor(engine::ScreenOrientation orientation, int screenWidth, int screenHeight,
                                 const engine::Vector3& landscapeGamePosition, float landscapeCameraSize);
    // The portrait size that shows the top row's cards below a top bar whose lower edge lies at
    // `barBottom` of the screen's height (0 bottom, 1 top): `size` when it already does (a phone's
    // screen), larger for a window wider than a phone's, where the bar grows with the width.
    static float PortraitSizeBelowBar(float size, float cameraY, float barBottom);

    // Widens [left, right] symmetrically in widenStep steps until it spans minimumSpan.
    static engine::Vector2 WidenBand(float left, float right);
    // Seven evenly spread column centres over the (widened) band.
    static std::array<float, pileCount> Columns(float left, float right);
    // The x of a pile's area over the columns, for the hand.
    static float PileX(StackType type, const std::array<float, pileCount>& columns, bool leftHanded);
};

} // namespace solitaire
