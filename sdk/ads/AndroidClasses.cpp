/*
 * Imitates calling Java classes from C++: a mutex-guarded registry holds the class names that
 * exist and a text line for each call that got through. CallStatic and Construct first check the
 * registry, then append their line and pass the same call to Simulator::Record. Register and
 * Remove decide which classes later calls can find.
 */
#include "sdk/ads/AndroidClasses.h"

#include "sdk/ads/AdsSimulator.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <set>
#include <stdexcept>

namespace sdk::ads {

namespace {

struct Registry {
    std::mutex mutex;
    std::set<std::string> classes{AndroidClasses::AdsPluginClass};
    std::vector<std::string> calls;
};

Registry& R()
{
    static Registry registry;
    return registry;
}

// Strings get quotes, so the text "1" and the number 1 look different in Calls().
std::string Text(const JavaValue& value)
{
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return "\"" + std::get<std::string>(value) + "\"";
}

nlohmann::json Json(const JavaValue& value)
{
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int* i = std::get_if<int>(&value)) return *i;
    return std::get<std::string>(value);
}

// Has locks the registry, so call this before taking its mutex.
void RequireClass(const std::string& className)
{
    if (!AndroidClasses::Has(className)) throw std::runtime_error("java.lang.ClassNotFoundException: " + className);
}

} // namespace

void AndroidClasses::CallStatic(const std::string& className, const std::string& method, const std::vector<JavaValue>& args)
{
    RequireClass(className);
    // The class check comes first, so a missing class wins over an injected failure; either one
    // throws before the call is recorded.
    Simulator::MaybeThrow(className + "." + method);
    std::string call = className + "." + method + "(";
    nlohmann::json values = nlohmann::json::array();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The separator is skipped before the first argument: true, 3 and the string x give
        // A.f(true, 3, "x") for class A, method f.
        call += (i ? ", " : "") + Text(args[i]);
        values.push_back(Json(args[i]));
    }
    call += ")";
    {
        Registry& r = R();
        std::lock_guard lock(r.mutex);
        r.calls.push_back(call);
    }
    Simulator::Record("plugin_call", {{"class", className}, {"method", method}, {"args", values}});
}

void AndroidClasses::Construct(const std::string& className)
{
    RequireClass(className);
    {
        Registry& r = R();
        std::lock_guard lock(r.mutex);
        r.calls.push_back("new " + className);
    }
    Simulator::Record("plugin_object", {{"class", className}});
}

void AndroidClasses::Register(const std::string& className)
{
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.classes.insert(className);
}

void AndroidClasses::Remove(const std::string& className)
{
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    r.classes.erase(className);
}

bool AndroidClasses::Has(const std::string& className)
{
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.classes.count(className) != 0;
}

std::vector<std::string> AndroidClasses::Calls()
{
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return r.calls;
}

void AndroidClasses::ResetForTests()
{
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    // Back to the one class known at the start, undoing Register and Remove.
    r.classes = {AdsPluginClass};
    r.calls.clear();
}

} // namespace sdk::ads
