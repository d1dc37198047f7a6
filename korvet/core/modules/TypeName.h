#pragma once

#include <string>
#include <typeinfo>

namespace korvet {

// The namespace-qualified name of a type as written in C++ ("korvet::ThreadManager").
std::string QualifiedTypeName(const std::type_info& type);

} // namespace korvet
