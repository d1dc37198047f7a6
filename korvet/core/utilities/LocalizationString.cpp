/*
 * Turns a text key into text through one process-wide resolver, which SetResolver replaces and
 * ToString consults at each call.
 */
#include "korvet/core/utilities/LocalizationString.h"

namespace korvet {

namespace {
LocalizationString::Resolver& CurrentResolver()
{
    // A function-local static is constructed on first use, so calls made during static
    // initialization find it ready.
    static LocalizationString::Resolver resolver;
    return resolver;
}
} // namespace

std::string LocalizationString::ToString() const
{
    const auto& resolver = CurrentResolver();
    return resolver ? resolver(LocalizationId) : LocalizationId;
}

void LocalizationString::SetResolver(Resolver resolver)
{
    CurrentResolver() = std::move(resolver);
}

bool LocalizationString::HasResolver()
{
    return static_cast<bool>(CurrentResolver());
}

} // namespace korvet
