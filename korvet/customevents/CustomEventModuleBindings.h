#pragma once

// Puts the social SDK's manager, the custom-events bridge and the custom-events engine in place of
// their start-up stand-ins. Called once at start-up, before the library collects its modules.

namespace korvet {

class CustomEventModuleBindings {
public:
    static void Install();
};

} // namespace korvet
