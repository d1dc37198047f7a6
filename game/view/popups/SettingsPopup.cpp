#include "game/view/popups/SettingsPopup.h"

#include "game/logic/controller/GameTexts.h"
#include "game/logic/settings/SettingsModel.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/themes/ThemeProvider.h"
#include "game/view/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace solitaire {

std::string SettingsPopup::ToggleText(const std::string& label, bool on)
{
    return label + (on ? "   <color=#68DD51FF><b>ON</b></color>" : "   <color=#D7D7D7FF>OFF</color>");
}

std::string SettingsPopup::ThumbnailOf(const std::vector<std::string>& thumbnails, int themeId)
{
    if (thumbnails.empty()) return "";
    const int last = static_cast<int>(thumbnails.size()) - 1;
    return thumbnails[static_cast<std::size_t>(std::clamp(themeId, 0, last))];
}

std::vector<std::string> SettingsPopup::Thumbnails(SettingsItem item)
{
    const engine::ScreenOrientation o = OrientationManager::CurrentOrientation();
    std::vector<std::string> names;
    auto collect = [&names](const auto* provider) {
        if (!provider) return;
        for (const auto& theme : provider->Themes) names.push_back(theme.thumbnail);
    };
    switch (item) {
    case SettingsItem::BOARD_THEME: collect(BackgroundThemeProvider::Resource(o)); break;
    case SettingsItem::CARD_BACK_THEME: collect(CardBackThemeProvider::Resource(o)); break;
    case SettingsItem::CARD_FRONT_THEME: collect(CardFaceThemeProvider::Resource(o)); break;
    default: break;
    }
    return names;
}

std::function<void()> SettingsPopup::Initialize(const SettingsPopupSetup& setup)
{
    closeSettingsEvent = setup.closeEvent;
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Close(); });
    engine::Transform* content = scrollViewContent.Get();
    // The rows share the room above the close button; they shrink rather than run under it.
    const int count = static_cast<int>(std::count_if(fields.begin(), fields.end(), [](const SettingFieldUI& f) { return f.active; }));
    const float room = ui::ListRoom(content, closeButton ? &closeButton->GetTransform() : nullptr);
    const float rowHeight = count > 0 && room > 0.0f ? std::min(maxRowHeight, room / static_cast<float>(count)) : maxRowHeight;
    const float fontScale = rowHeight / maxRowHeight;
    int index = 0;
    for (const SettingFieldUI& field : fields) {
        if (!field.active || !content) continue;
        const float y = -rowHeight * (static_cast<float>(index++) + 0.5f);
        const std::string text = GameTexts::Get(field.LocalizedString);
        if (field.fieldType == SettingFieldType::HEADER) {
            engine::GameObject& header = ui::Rect("Header", content, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {560.0f, rowHeight - 6.0f});
            ui::Label(header, "<b>" + text + "</b>", 26.0f * fontScale, ui::Look::Accent());
            continue;
        }
        engine::Button& row = ui::TextButton("Row", content, {0.5f, 1.0f}, {0.0f, y}, {560.0f, rowHeight - 6.0f}, text,
                                             ui::Look::Neutral(), 24.0f * fontScale);
        Row entry{ui::ButtonLabel(row), text, {}};
        if (field.fieldType == SettingFieldType::SWITCH) {
            // The current theme's thumbnail at the row's right end.
            const float side = rowHeight - 12.0f;
            engine::GameObject& picture = ui::Rect("Thumbnail", &row.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                                   {-side * 0.5f - 8.0f, 0.0f}, {side * 1.5f, side});
            engine::Image& image = ui::Panel(picture, engine::Color::White());
            image.raycastTarget = false;
            picture.SetActive(false);
            entry.thumbnail = &image;
        }
        fieldDictionary[field.itemType] = entry;
        auto action = setup.actions.find(field.itemType);
        if (action != setup.actions.end() && action->second) row.onClick.Add(action->second);
        if (auto e = setup.toggleEvents.find(field.itemType); e != setup.toggleEvents.end() && e->second) {
            toggleTokens.emplace_back(e->second, e->second->Add([this](SettingsItem i, bool v) { UpdateToogle(i, v); }));
        }
        if (auto e = setup.switchEvents.find(field.itemType); e != setup.switchEvents.end() && e->second) {
            switchTokens.emplace_back(e->second, e->second->Add([this](SettingsItem i, int v) { UpdateSwitch(i, v); }));
        }
        if (setup.model) {
            const SettingsModel& m = *setup.model;
            switch (field.itemType) {
            case SettingsItem::SOUND: UpdateToogle(field.itemType, m.SoundOn()); break;
            case SettingsItem::CARD_DRAWED: UpdateToogle(field.itemType, m.GameSettings().Draw3()); break;
            case SettingsItem::LEFT_HAND: UpdateToogle(field.itemType, m.LeftHanded()); break;
            case SettingsItem::HINTS_JOKER: UpdateToogle(field.itemType, m.HintsOrJoker()); break;
            case SettingsItem::TIME_MOVES: UpdateToogle(field.itemType, m.TimeOrMoves()); break;
            case SettingsItem::VEGAS_SCORE: UpdateToogle(field.itemType, m.GameSettings().VegasScore()); break;
            case SettingsItem::VEGAS_CUMULATIVE: UpdateToogle(field.itemType, m.VegasCumulative()); break;
            case SettingsItem::WINNING_DEALS: UpdateToogle(field.itemType, m.WinningDeals()); break;
            case SettingsItem::BOARD_THEME: UpdateSwitch(field.itemType, m.BoardThemeID()); break;
            case SettingsItem::CARD_BACK_THEME: UpdateSwitch(field.itemType, m.CardBackThemeID()); break;
            case SettingsItem::CARD_FRONT_THEME: UpdateSwitch(field.itemType, m.CardFrontThemeID()); break;
            default: break;
            }
        }
    }
    fields.clear();
    engine::Handle<SettingsPopup> self(this);
    return [self] {
        if (SettingsPopup* popup = self.Get()) popup->Disappear();
    };
}

void SettingsPopup::UpdateToogle(SettingsItem item, bool value)
{
    auto it = fieldDictionary.find(item);
    if (it == fieldDictionary.end()) return;
    if (auto* label = it->second.label.Get()) label->text = ToggleText(it->second.text, value);
}

void SettingsPopup::UpdateSwitch(SettingsItem item, int themeId)
{
    auto it = fieldDictionary.find(item);
    if (it == fieldDictionary.end()) return;
    const std::string name = ThumbnailOf(Thumbnails(item), themeId);
    engine::Image* image = it->second.thumbnail.Get();
    const engine::Sprite sprite = image && !name.empty() ? engine::TextureCache::Instance().GetSprite(name) : engine::Sprite{};
    if (image) {
        image->sprite = sprite;
        image->GetGameObject().SetActive(sprite.IsValid());
    }
    // Without a picture the row names the theme by its number.
    if (auto* label = it->second.label.Get()) {
        label->text = sprite.IsValid() ? it->second.text : it->second.text + "   <b>" + std::to_string(themeId + 1) + "</b>";
    }
}

void SettingsPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void SettingsPopup::Disappear()
{
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void SettingsPopup::Close()
{
    if (HasDisappeared()) return;
    Disappear();
    if (closeSettingsEvent) closeSettingsEvent->Invoke();
}

void SettingsPopup::OnDestroy()
{
    for (auto& [event, token] : toggleTokens) event->Remove(token);
    for (auto& [event, token] : switchTokens) event->Remove(token);
    toggleTokens.clear();
    switchTokens.clear();
    BasePopup::OnDestroy();
}

} // namespace solitaire
