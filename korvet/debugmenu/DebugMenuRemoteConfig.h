#pragma once

// The debug-menu access gate: whether this device counts as a debug device. Asked anew on every
// call, so a change of "DEBUG_DISABLED" takes effect at once.
//
// The gate is an interface so that the remote-configuration layer can install its own (which also
// reads the testers' token list); until one is installed the local gate answers:
//   - "DEBUG_DISABLED" = 1 in the preference store: never a debug device;
//   - a debug build (the CMake Debug type, or a run marked with SetDebugDevice): a debug device;
//   - the build option DebugMenuEnabled: a debug device;
//   - otherwise not.
// Main thread only.

#include <memory>

namespace korvet {

class IDebugMenuRemoteConfig {
public:
    virtual ~IDebugMenuRemoteConfig() = default;
    virtual bool IsLocalDebugDevice() = 0;
    virtual void UpdateConfigs() = 0;          // re-reads the remote record (when there is one)
};

class DebugMenuRemoteConfig {
public:
    static constexpr const char* DebugDisabledKey = "DEBUG_DISABLED";

    static IDebugMenuRemoteConfig& Instance();                       // the installed gate, else the local one
    static void Install(std::unique_ptr<IDebugMenuRemoteConfig> gate);  // null: back to the local gate

    static bool IsLocalDebugDevice() { return Instance().IsLocalDebugDevice(); }
    static void UpdateConfigs() { Instance().UpdateConfigs(); }

    // A run started as a debug device (the command line's --debug-device) counts as a debug build.
    static void SetDebugDevice(bool value);
    static bool IsDebugBuild();
    static bool IsDebugDisabled();             // "DEBUG_DISABLED" holds 1

    static void ResetForTests();               // the local gate, not a debug device, whatever the build type
};

// The local gate described above.
class LocalDebugMenuRemoteConfig : public IDebugMenuRemoteConfig {
public:
    bool IsLocalDebugDevice() override;
    void UpdateConfigs() override {}
};

} // namespace korvet
