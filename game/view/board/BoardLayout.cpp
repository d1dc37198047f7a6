#include "game/view/board/BoardLayout.h"

#include "game/logic/rules/StackUtility.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace solitaire {

BoardLayout::CameraSetup BoardLayout::CameraFor(engine::ScreenOrientation orientation, int screenWidth,
                                                int screenHeight, const engine::Vector3& landscapeGamePosition,
                                                float landscapeCameraSize)
{
    CameraSetup setup;
    if (orientation == engine::ScreenOrientation::Portrait && screenWidth > 0 && screenHeight > 0) {
        const float a = static_cast<float>(screenHeight) / static_cast<float>(screenWidth) * 9.0f;
        setup.orthographicSize = a / 3.6f;
        setup.position = {0.0f, (19.5f - a) * 0.15f, -1000.0f};
        return setup;
    }
    setup.position = {landscapeGamePosition.x, landscapeGamePosition.y, landscapeGamePosition.z - 1000.0f};
    setup.orthographicSize = landscapeCameraSize;
    // A window narrower than the landscape view was made for sees more of the table rather than
    // losing columns: the view keeps the widest band and a card's width on either side in sight.
    if (screenWidth > 0 && screenHeight > 0) {
        const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
        setup.orthographicSize = std::max(landscapeCameraSize, minimumVisibleWidth / (2.0f * aspect));
    }
    return setup;
}

float BoardLayout::PortraitSizeBelowBar(float size, float cameraY, float barBottom)
{
    // The bar's edge in the world is cameraY + size x (2 barBottom - 1); the row's top must stay below.
    const float k = 2.0f * barBottom - 1.0f;
    if (!(k > 0.05f) || !(barBottom <= 1.0f)) return size;
    return std::max(size, (portraitTopRowY + portraitTopRoom - cameraY) / k);
}

engine::Vector2 BoardLayout::WidenBand(float left, float right)
{
    // Bounded so a reversed or degenerate band cannot loop for long.
    for (int guard = 0; right - left < minimumSpan && guard < 100000; ++guard) {
        left -= widenStep;
        right += widenStep;
    }
    return {left, right};
}

std::array<float, BoardLayout::pileCount> BoardLayout::Columns(float left, float right)
{
    const engine::Vector2 band = WidenBand(left, right);
    std::array<float, pileCount> columns{};
    for (int i = 0; i < pileCount; ++i) columns[i] = band.x + (band.y - band.x) * static_cast<float>(i) / 6.0f;
    return columns;
}

float BoardLayout::PileX(StackType type, const std::array<float, pileCount>& columns, bool leftHanded)
{
    if (StackUtility::IsPile(type)) return columns[ToIndex(type) - ToIndex(StackType::S1)];
    if (StackUtility::IsFondation(type)) {
        int k = 0;
        for (int i = 0; i < 4; ++i) {
            if (StackUtility::Fondations[i] == type) k = i;
        }
        return leftHanded ? columns[6 - k] : columns[k];
    }
    if (type == StackType::Buy) return leftHanded ? columns[0] : columns[6];
    if (type == StackType::Discard) {
        return leftHanded ? columns[2] + (columns[1] - columns[2]) * 0.75f : columns[4] + (columns[5] - columns[4]) * 0.25f;
    }
    return 0.0f;
}

} // namespace solitaire
