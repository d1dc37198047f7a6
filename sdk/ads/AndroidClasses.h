#pragma once

// The simulated Android call bridge: Android-side classes by name, their static methods and
// objects made with a public no-argument constructor. A class that is not in the registry raises
// the bridge's class-not-found error, as on a device whose build lacks the plugin. The registry
// starts with the ads plugin class; tests may remove it. Every call is recorded in the "ads" outbox.

#include <string>
#include <variant>
#include <vector>

namespace sdk::ads {

using JavaValue = std::variant<bool, int, std::string>;

class AndroidClasses {
public:
    static constexpr const char* AdsPluginClass = "com.rozud.KVAdMobMediationInit";

    // Throws std::runtime_error for a class the registry lacks (or a call the faults name).
    static void CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args);
    static void Construct(const std::string& className);

    static void Register(const std::string& className);
    static void Remove(const std::string& className);
    static bool Has(const std::string& className);
    // "class.method(arg, ...)" for each call, in order; "new class" for each construction.
    static std::vector<std::string> Calls();
    static void ResetForTests();   // only the ads plugin class, no calls
};

} // namespace sdk::ads
