#pragma once

// The popup templates of one screen orientation, indexed by popup type value. Each entry is the
// name of a registered template; the list is checked when it is made, and a missing or short
// list answers no template instead of reading past its end.

#include "game/logic/flow/PopupType.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
enum class ScreenOrientation;
}

namespace solitaire {

class PopupTemplateProvider {
public:
    PopupTemplateProvider() = default;
    explicit PopupTemplateProvider(std::vector<std::string> setup); // logs a list too short

    std::vector<std::string> _TemplateSetup;
    bool IsComplete() const { return _TemplateSetup.size() >= static_cast<std::size_t>(PopupType::COUNT); }
    // The template of a defined popup type; none for undefined values and missing entries.
    std::optional<std::string> Template(PopupType type) const;

    // The provider of the orientation: portrait for Portrait, landscape for every other value.
    static const PopupTemplateProvider& Resource(engine::ScreenOrientation orientation);
    static const PopupTemplateProvider& CurrentResource();
    // Installs the lists (the game scene's templates register them).
    static void SetProviders(PopupTemplateProvider portrait, PopupTemplateProvider landscape);
    static bool IsDefined(PopupType type);
};

} // namespace solitaire
