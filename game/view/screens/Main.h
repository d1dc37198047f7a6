#pragma once

#include "korvet/core/modules/SceneSingleton.h"

namespace solitaire {

// The first scene's entry object: when it starts, sets up the log system, single touch, 60 frames
// per second and the screen orientation of the device class.
class Main : public korvet::SceneSingleton<Main> {
public:
    static constexpr int TargetFrameRate = 60;

protected:
    void Start() override;
};

} // namespace solitaire
