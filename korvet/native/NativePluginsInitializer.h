#pragma once

// The library module "NativeLoggers": starts the native-services plugin once per run (its logger on
// Android, its application hooks on iOS; nothing to start on the desktop).

#include "korvet/core/modules/Module.h"

namespace korvet {

class NativePluginsInitializer : public Module<NativePluginsInitializer> {
public:
    static constexpr const char* ClassName = "NativePluginsInitializer";

    void Initialize();   // only the first call on an instance does anything
    bool IsInitialized() const { return nativePluginInitialized; }

private:
    bool nativePluginInitialized = false;
};

} // namespace korvet
