#pragma once

// The exceptions of the module start-up.

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace korvet {

// Carries only its message; made for crash reporting ("<module> initialization").
class InitializeModuleException : public std::runtime_error {
public:
    explicit InitializeModuleException(const std::string& message) : std::runtime_error(message) {}
};

// Thrown by an initialization action to mark its module Disabled.
class DisableModuleException : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

// "<type>: isn't initialized!" with the module object's full type name.
class ModuleNotInitializedException : public std::runtime_error {
public:
    explicit ModuleNotInitializedException(const std::string& typeName);
    static std::string TypeNameOf(const std::type_info& type);   // demangled
};

} // namespace korvet
