#include "korvet/native/NativePluginsInitializer.h"

namespace korvet {

void NativePluginsInitializer::Initialize()
{
    if (nativePluginInitialized) return;
    nativePluginInitialized = true;
    // The plugin package exists only on the phones: on other platforms there is nothing to start.
}

} // namespace korvet
