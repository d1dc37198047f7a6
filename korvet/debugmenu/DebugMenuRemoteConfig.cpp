/*
 * Decides whether this device may use the debug menu, through an installed gate or, failing that,
 * the local one. Both gates live in function-local statics, while the debug-build answer combines
 * a compile-time flag with one set at run time.
 */
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/core/config/BuildOptions.h"

namespace korvet {

namespace {

std::unique_ptr<IDebugMenuRemoteConfig>& Installed()
{
    static std::unique_ptr<IDebugMenuRemoteConfig> gate;
    return gate;
}

LocalDebugMenuRemoteConfig& Local()
{
    static LocalDebugMenuRemoteConfig gate;
    return gate;
}

bool debugDevice = false;
#ifndef NDEBUG
bool compiledAsDebug = true;
#else
bool compiledAsDebug = false;
#endif

} // namespace

IDebugMenuRemoteConfig& DebugMenuRemoteConfig::Instance()
{
    if (Installed()) return *Installed();
    return Local();
}

// The registry owns the gate, and installing another destroys the previous one, so a reference
// obtained from Instance must not be kept across this call.
void DebugMenuRemoteConfig::Install(std::unique_ptr<IDebugMenuRemoteConfig> gate) { Installed() = std::move(gate); }

void DebugMenuRemoteConfig::SetDebugDevice(bool value) { debugDevice = value; }

bool DebugMenuRemoteConfig::IsDebugBuild()
{
    return compiledAsDebug || debugDevice;
}

bool DebugMenuRemoteConfig::IsDebugDisabled()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    // A missing key, or a value other than 1, counts as not disabled.
    return store.HasKey(DebugDisabledKey) && store.GetInt(DebugDisabledKey, 0) == 1;
}

void DebugMenuRemoteConfig::ResetForTests()
{
    Installed().reset();
    debugDevice = false;
    compiledAsDebug = false;   // tests behave alike in every build type
}

bool LocalDebugMenuRemoteConfig::IsLocalDebugDevice()
{
    // Tested first so that the stored flag wins: with it at 1, even a debug build answers false.
    if (DebugMenuRemoteConfig::IsDebugDisabled()) return false;
    return BuildOptions::DebugMenuEnabled || DebugMenuRemoteConfig::IsDebugBuild();
}

} // namespace korvet
