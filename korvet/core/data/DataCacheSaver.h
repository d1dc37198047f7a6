#pragma once

#include "engine/core/Component.h"

namespace korvet {

// Writes the data cache's back-end to disk when the app loses focus, pauses or quits, so what was
// saved in memory is on disk before the app may be killed. Lives on the hidden object
// "DataCachePrefsSaver", kept across scene loads, created by the data cache's first use.
class DataCacheSaver : public engine::Component {
public:
    static constexpr const char* ObjectName = "DataCachePrefsSaver";

    // Creates the saver when none is alive.
    static void CreateOrIgnore();
    static DataCacheSaver* Instance();
    static void ResetForTests(); // forgets the saver (the engine reset destroys its object)

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

} // namespace korvet
