#pragma once

// Components that fit the grid layout group of their own object to the screen, once per frame and
// only when their input changed:
// - `NarrowScreenGridLayoutAdapter` switches between two cell and spacing settings when the screen
//   is very narrow (width / height at or below 9/17);
// - `FlexibleColumnsGridLayoutAdapter` picks the number of columns that fit the grid's width.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {
class GridLayoutGroup;
}

namespace korvet {

class NarrowScreenGridLayoutAdapter : public engine::Component {
public:
    static constexpr float NarrowAspectEdge = 9.0f / 17.0f;

    struct Config {
        engine::Vector2 CellSize;
        engine::Vector2 Spacing;
    };

    Config Normal;
    Config Narrow;

    static float Aspect();                  // screen width / height in pixels
    static bool IsScreenNarrow() { return Aspect() <= NarrowAspectEdge; }
    void ApplyConfig(const Config* config); // null changes nothing

protected:
    void Update() override;

private:
    engine::Handle<engine::GridLayoutGroup> grid;
    float lastAspect = 0.0f;
};

class FlexibleColumnsGridLayoutAdapter : public engine::Component {
public:
    int MinColumnsCount = 0;
    int MaxColumnsCount = 0;

    // Whole cells (with their spacing) across the grid's width inside its padding; 0 when the grid
    // is missing or a cell with its spacing takes no width.
    int CalcColumnsCount();

protected:
    void Update() override;

private:
    engine::GridLayoutGroup* Grid();

    engine::Handle<engine::GridLayoutGroup> grid;
    float lastColumnsCount = 0.0f;
};

} // namespace korvet
