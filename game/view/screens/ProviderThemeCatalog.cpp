/*
 * Answers both theme questions through Read, which looks up the orientation and its provider again
 * on every call. Nothing is cached, so a change of orientation counts from the next question.
 */
#include "game/view/screens/ProviderThemeCatalog.h"

#include "game/view/orientation/OrientationManager.h"
#include "game/view/themes/ThemeProvider.h"

namespace solitaire {

namespace {

struct Facts {
    int count = 0;
    int defaultTheme = 0;
};

Facts Read(ThemeKind kind)
{
    const engine::ScreenOrientation orientation = OrientationManager::CurrentOrientation();
    auto facts = [](const auto* provider) {
        // Without a provider both numbers are 0, so a default theme of 0 proves nothing unless the
        // count is above 0.
        return provider ? Facts{provider->ThemeCount(), provider->defaultTheme} : Facts{};
    };
    switch (kind) {
    case ThemeKind::Board: return facts(BackgroundThemeProvider::Resource(orientation));
    case ThemeKind::CardBack: return facts(CardBackThemeProvider::Resource(orientation));
    case ThemeKind::CardFront: return facts(CardFaceThemeProvider::Resource(orientation));
    }
    return {};
}

} // namespace

int ProviderThemeCatalog::ThemeCount(ThemeKind kind) const { return Read(kind).count; }

int ProviderThemeCatalog::DefaultTheme(ThemeKind kind) const { return Read(kind).defaultTheme; }

} // namespace solitaire
