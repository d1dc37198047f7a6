/*
 * Gives module statuses their printable and coloured names, and guards code that needs a ready
 * module. AssertReadyStatus builds its exception text from the object's run-time type, which
 * TypeNameOf demangles.
 */
#include "korvet/core/modules/ModuleStatus.h"

#include "korvet/core/modules/ModuleExceptions.h"
#include "korvet/core/utilities/UiUtility.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace korvet {

const char* ToString(ModuleStatus status)
{
    switch (status) {
    case ModuleStatus::WaitingInitialization: return "WaitingInitialization";
    case ModuleStatus::Initializing: return "Initializing";
    case ModuleStatus::Ready: return "Ready";
    case ModuleStatus::Error: return "Error";
    case ModuleStatus::Warning: return "Warning";
    case ModuleStatus::Disabled: return "Disabled";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

void ModuleStatusHelper::AssertReadyStatus(const IModuleStatus& module)
{
    // typeid on a reference to a polymorphic type yields the most derived class, so the message
    // names the concrete module, not IModuleStatus.
    if (module.Status() != ModuleStatus::Ready)
        throw ModuleNotInitializedException(ModuleNotInitializedException::TypeNameOf(typeid(module)));
}

std::string ModuleStatusHelper::ToStringColored(ModuleStatus status)
{
    const std::string name = ToString(status);
    switch (status) {
    case ModuleStatus::WaitingInitialization:
    case ModuleStatus::Warning: return UiUtility::ColoredText(name, DebugPalette::Yellow);
    case ModuleStatus::Initializing: return UiUtility::ColoredText(name, DebugPalette::Cyan);
    case ModuleStatus::Ready: return UiUtility::ColoredText(name, DebugPalette::Green);
    case ModuleStatus::Error: return UiUtility::ColoredText(name, DebugPalette::Red);
    case ModuleStatus::Disabled: return name;
    }
    return name;
}

ModuleNotInitializedException::ModuleNotInitializedException(const std::string& typeName)
    : std::runtime_error(typeName + ": isn't initialized!")
{
}

std::string ModuleNotInitializedException::TypeNameOf(const std::type_info& type)
{
    int status = 0;
    // Given a null buffer, __cxa_demangle allocates the result with malloc, so the unique_ptr has
    // to release it with free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name is returned instead.
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace korvet
