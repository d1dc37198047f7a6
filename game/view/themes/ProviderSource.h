#pragma once
// Where the provider assets are read from: the JSON assets of the resource folders, by name (a
// name is the path below a resource root without ".json"). Tests point it at text of their own.

#include "game/view/themes/ProviderAssets.h"

namespace solitaire {

class ProviderSource {
public:
    static ProviderAssets::TextSource Text();
    static void SetForTests(ProviderAssets::TextSource source);   // empty: the resource folders again
    static void LogProblems(const ProviderAssets& assets);         // one warning per problem

private:
    static inline ProviderAssets::TextSource override;
};

} // namespace solitaire
