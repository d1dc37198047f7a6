/*
 * Answers which template name a popup type has in the current or a given orientation. Two
 * function-local providers hold the portrait and landscape lists and stay empty until SetProviders
 * fills them, so lookups made before that give no template. Template then filters out undefined
 * types, short lists and blank entries.
 */
#include "game/view/popups/PopupTemplateProvider.h"

#include "game/view/orientation/OrientationManager.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace solitaire {

namespace {
PopupTemplateProvider& Portrait()
{
    static PopupTemplateProvider provider;
    return provider;
}
PopupTemplateProvider& Landscape()
{
    static PopupTemplateProvider provider;
    return provider;
}
} // namespace

PopupTemplateProvider::PopupTemplateProvider(std::vector<std::string> setup) : _TemplateSetup(std::move(setup))
{
    // A short list is reported but still kept, so the entries it has remain usable.
    if (!IsComplete()) {
        engine::Log::Error("popup templates: " + std::to_string(_TemplateSetup.size()) + " entries, " +
                           std::to_string(static_cast<int>(PopupType::COUNT)) + " expected; the missing ones open nothing");
    }
}

bool PopupTemplateProvider::IsDefined(PopupType type)
{
    switch (type) {
    case PopupType::SETTINGS: case PopupType::NOTIFICATION: case PopupType::RULES: case PopupType::END_GAME:
    case PopupType::STATISTICS: case PopupType::GAME_BLOCKED: case PopupType::NEW_GAME_ANDROID:
    case PopupType::NEW_GAME_IOS: case PopupType::PRIVACY: case PopupType::QUIT_GAME_ANDROID:
    case PopupType::QUIT_GAME_IOS: case PopupType::CALIFORNIA: case PopupType::ALLOW_SEND_DATA:
        return true;
    default:
        return false;
    }
}

std::optional<std::string> PopupTemplateProvider::Template(PopupType type) const
{
    if (!IsDefined(type)) return std::nullopt;
    const auto index = static_cast<std::size_t>(type);
    // With 5 entries, a type of value 5 or more gets nullopt here instead of an out-of-range read.
    if (index >= _TemplateSetup.size() || _TemplateSetup[index].empty()) return std::nullopt;
    return _TemplateSetup[index];
}

const PopupTemplateProvider& PopupTemplateProvider::Resource(engine::ScreenOrientation orientation)
{
    return orientation == engine::ScreenOrientation::Portrait ? Portrait() : Landscape();
}

const PopupTemplateProvider& PopupTemplateProvider::CurrentResource()
{
    return Resource(OrientationManager::CurrentOrientation());
}

void PopupTemplateProvider::SetProviders(PopupTemplateProvider portrait, PopupTemplateProvider landscape)
{
    // Assigns into the existing objects, so references handed out earlier by Resource stay valid
    // and see the new lists.
    Portrait() = std::move(portrait);
    Landscape() = std::move(landscape);
}

} // namespace solitaire
