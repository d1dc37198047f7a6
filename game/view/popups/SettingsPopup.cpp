/*
 * Builds the settings list from descriptors and keeps its rows in step with the model. Initialize
 * stacks one row per active descriptor along a running y, connects each row's event to the
 * matching action and subscribes to the setup's change events. Those events come back through
 * UpdateToogle and UpdateSwitch, which find their row in fieldDictionary. The subscriptions last
 * until OnDestroy removes them. Close hides the popup and raises the close event, while the
 * callback returned by Initialize only hides it.
 */
#include "game/view/popups/SettingsPopup.h"

#include "engine/core/Random.h"

#include "game/logic/controller/GameTexts.h"
#include "game/logic/settings/SettingsModel.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/themes/ThemeProvider.h"
#include "game/view/ui/UiKit.h"
#include "korvet/debugmenu/DebugMenuAccess.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace solitaire {

namespace {

constexpr float kSideMargin = 8.0f;
constexpr float kLabelIndent = 20.0f;

// A band of the list `height` high whose top edge is `top` below the content's top.
engine::GameObject& Band(const std::string& name, engine::Transform* content, float top, float height)
{
    engine::GameObject& object = engine::CreateUiObject(name, content);
    engine::RectTransform& rect = engine::EnsureRectTransform(object);
    // Both anchors lie on the parent's top edge and span its width, so the size delta's x is
    // relative to that width: -16 leaves 8 free on each side. The y axis points up, hence a band
    // 64 below the top sits at -64.
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({-2.0f * kSideMargin, height});
    rect.SetAnchoredPosition({0.0f, -top});
    return object;
}

// The row's label from its left edge to `rightReserve` before its right edge, shrinking to fit.
engine::Text& RowLabel(engine::GameObject& row, const std::string& text, float rightReserve, float fontSize,
                       const engine::Color& color = ui::Look::Text())
{
    // The rectangle fills the row, then is shifted and narrowed. With a reserve of 120 the centre
    // moves by -50 and the width shrinks by 140, which leaves 20 free on the left and 120 on the
    // right.
    engine::GameObject& object = ui::Rect("Label", &row.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f},
                                          {(kLabelIndent - rightReserve) * 0.5f, 0.0f}, {-(kLabelIndent + rightReserve), -4.0f});
    engine::Text& label = ui::Label(object, text, fontSize, color);
    label.alignment = engine::TextAnchor::MiddleLeft;
    label.wrap = true;
    label.autoSize = true;
    label.maxFontSize = fontSize;
    label.minFontSize = 13.0f;
    return label;
}

ToogleButton& BuildSwitch(engine::GameObject& row, engine::Toggle& control)
{
    // The centre lies 58 from the row's right edge and the track is 80 wide, so it covers 18 to 98
    // from that edge and stays inside the 120 that the label leaves free.
    engine::GameObject& track = ui::Rect("Toogle", &row.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-58.0f, 0.0f}, {80.0f, 42.0f});
    auto& toogle = track.AddComponent<ToogleButton>();
    engine::Image& background = ui::Panel(track, ToogleButton::unactiveColor(), "UI/toggle_background");
    // Track and handle ignore taps, which leaves the row's own face as the surface that receives
    // them.
    background.raycastTarget = false;
    // Starts at the off position, matching the off colour above; InitializeToggle later moves it
    // if the setting is on.
    engine::GameObject& handle = ui::Rect("Handle", &track.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {toogle.handlePosition.x, 0.0f}, {36.0f, 36.0f});
    engine::Image& circle = ui::Panel(handle, engine::Color::White(), "UI/toggle_handle");
    circle.raycastTarget = false;
    toogle.background = &background;
    toogle.toggleCircle = &circle;
    toogle.toggleClickableArea = &control;
    return toogle;
}

} // namespace

std::string SettingsPopup::ThumbnailOf(const std::vector<std::string>& thumbnails, int themeId)
{
    // Must come before the clamp: an empty list would make `last` -1, and std::clamp needs its
    // upper bound not to be below the lower one.
    if (thumbnails.empty()) return "";
    const int last = static_cast<int>(thumbnails.size()) - 1;
    // With 4 thumbnails, id 9 gives the entry at index 3 and id -1 the one at index 0.
    return thumbnails[static_cast<std::size_t>(std::clamp(themeId, 0, last))];
}

std::vector<std::string> SettingsPopup::Thumbnails(SettingsItem item)
{
    // Read on each call, so a thumbnail updated after a rotation comes from the new orientation's
    // list.
    const engine::ScreenOrientation o = OrientationManager::CurrentOrientation();
    std::vector<std::string> names;
    // Generic because the three theme providers are separate types; it needs only `Themes` with a
    // `thumbnail` in each entry.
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

// Builds the controls of one row and stores their handles in its SettingField. It sets no state
// and adds no listeners, which is left to Initialize and the field's own Start. `y` is both the
// row's top on entry and its bottom on return.
SettingField& SettingsPopup::AddRow(const SettingFieldUI& field, const std::string& label, float& y)
{
    engine::Transform* content = scrollViewContent.Get();
    const bool header = field.fieldType == SettingFieldType::HEADER;
    const float height = header ? headerHeight : rowHeight;
    engine::GameObject& row = Band(header ? "Header" : "Row", content, y, height);
    y += height;
    auto& result = row.AddComponent<SettingField>();
    result.type = field.fieldType;
    switch (field.fieldType) {
    case SettingFieldType::HEADER:
        RowLabel(row, "<b>" + label + "</b>", 0.0f, 26.0f, ui::Look::Accent());
        break;
    case SettingFieldType::CLICK:
    case SettingFieldType::SWITCH: {
        // The panel is the row's background and also the graphic that the button tints for its
        // states.
        engine::Image& face = ui::Panel(row, ui::Look::Neutral());
        auto& button = row.AddComponent<engine::Button>();
        button.targetGraphic = &face;
        result.button = &button;
        const bool theme = field.fieldType == SettingFieldType::SWITCH;
        // A theme row keeps 120 free for the thumbnail, which covers 18 to 98 from the right edge;
        // a plain row needs only a margin.
        RowLabel(row, label, theme ? 120.0f : 16.0f, 24.0f);
        if (theme) {
            // The current theme's thumbnail at the row's right end.
            engine::GameObject& picture = ui::Rect("Thumbnail", &row.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                                   {-58.0f, 0.0f}, {80.0f, rowHeight - 12.0f});
            engine::Image& image = ui::Panel(picture, engine::Color::White());
            image.raycastTarget = false;
            // Hidden until InitializeSwitch gets a valid sprite; otherwise a plain white panel
            // would show when the theme has no thumbnail.
            picture.SetActive(false);
            result.thumbnail = &image;
        }
        break;
    }
    case SettingFieldType::TOOGLE: {
        engine::Image& face = ui::Panel(row, ui::Look::Neutral());
        auto& control = row.AddComponent<engine::Toggle>();
        control.targetGraphic = &face;
        result.toggle = &control;
        RowLabel(row, label, 120.0f, 24.0f);
        result.toogleButton = &BuildSwitch(row, control);
        break;
    }
    }
    return result;
}

// Leaves 2 units above the line and 2 below it, so with its own height of 2 it moves `y` by 6. A
// normal row and its separator together take 70.
void SettingsPopup::AddSeparator(float& y)
{
    engine::GameObject& line = Band("Separator", scrollViewContent.Get(), y + 2.0f, separatorHeight);
    ui::Panel(line, {1.0f, 1.0f, 1.0f, 0.10f}).raycastTarget = false;
    y += separatorHeight + 4.0f;
}

std::function<void()> SettingsPopup::Initialize(const SettingsPopupSetup& setup)
{
    // Not owned: the event has to stay alive for as long as Close can be called.
    closeSettingsEvent = setup.closeEvent;
    if (auto* b = closeButton.Get()) b->onClick.Add([this] { Close(); });
    float y = 0.0f;
    for (const SettingFieldUI& field : fields) {
        // An inactive descriptor is skipped before `y` moves, so it leaves no gap in the list.
        if (!field.active || !scrollViewContent) continue;
        std::string label = GameTexts::Get(field.LocalizedString);
        // A header may carry the VERSION item too, but only the row itself gets the number.
        if (field.itemType == SettingsItem::VERSION && field.fieldType != SettingFieldType::HEADER) {
            label += " " + engine::Application::Version();
        }
        SettingField& row = AddRow(field, label, y);
        // Headers are not entered in the dictionary and get no listeners. A header whose itemType
        // was left at its default would otherwise replace the CONTACT row's entry. If two ordinary
        // rows share an item, the later one receives the updates.
        if (field.fieldType != SettingFieldType::HEADER) {
            fieldDictionary[field.itemType] = &row;
            // An empty std::function is left out, because calling one throws.
            if (auto action = setup.actions.find(field.itemType); action != setup.actions.end() && action->second) {
                row.onValueChange.Add(action->second);
            }
            if (auto e = setup.switchEvents.find(field.itemType); e != setup.switchEvents.end() && e->second) {
                // The callback holds a raw `this`, so the event and its token are stored for
                // OnDestroy to unsubscribe.
                switchTokens.emplace_back(e->second, e->second->Add([this](SettingsItem i, int v) { UpdateSwitch(i, v); }));
            }
            if (auto e = setup.toggleEvents.find(field.itemType); e != setup.toggleEvents.end() && e->second) {
                toggleTokens.emplace_back(e->second, e->second->Add([this](SettingsItem i, bool v) { UpdateToogle(i, v); }));
            }
            const SettingsModel* m = setup.model;
            // Both helpers capture variables of this loop pass by reference. They may be called
            // here but must not be stored in an event, where they would outlive `row` and `field`.
            auto toggleWith = [&row](bool on) { row.InitializeToggle(on, true); };
            auto switchWith = [&row, &field](int id) {
                const std::string name = ThumbnailOf(Thumbnails(field.itemType), id);
                row.InitializeSwitch(name.empty() ? engine::Sprite{} : engine::TextureCache::Instance().GetSprite(name));
            };
            // Sets the first state from the model; later changes arrive through the events
            // subscribed above. Without a model, a toggle keeps its off look and a theme row its
            // hidden thumbnail.
            switch (field.itemType) {
            case SettingsItem::SOUND: if (m) toggleWith(m->SoundOn()); break;
            case SettingsItem::CARD_DRAWED: if (m) toggleWith(m->GameSettings().Draw3()); break;
            case SettingsItem::LEFT_HAND: if (m) toggleWith(m->LeftHanded()); break;
            case SettingsItem::HINTS_JOKER: if (m) toggleWith(m->HintsOrJoker()); break;
            case SettingsItem::TIME_MOVES: if (m) toggleWith(m->TimeOrMoves()); break;
            case SettingsItem::VEGAS_SCORE: if (m) toggleWith(m->GameSettings().VegasScore()); break;
            case SettingsItem::VEGAS_CUMULATIVE: if (m) toggleWith(m->VegasCumulative()); break;
            case SettingsItem::WINNING_DEALS: if (m) toggleWith(m->WinningDeals()); break;
            case SettingsItem::BOARD_THEME: if (m) switchWith(m->BoardThemeID()); break;
            case SettingsItem::CARD_BACK_THEME: if (m) switchWith(m->CardBackThemeID()); break;
            case SettingsItem::CARD_FRONT_THEME: if (m) switchWith(m->CardFrontThemeID()); break;
            case SettingsItem::VERSION: {
                // Plain text that still takes taps: no tint, no images; the label catches the taps.
                row.onValueChange.Add([this] { OnVersionClicked(); });
                if (auto* b = row.button.Get()) b->transition = engine::Selectable::Transition::None;
                for (engine::Image* image : row.GetGameObject().GetComponentsInChildren<engine::Image>(true)) image->SetEnabled(false);
                for (engine::Text* text : row.GetGameObject().GetComponentsInChildren<engine::Text>(true)) {
                    text->raycastTarget = true;
                    text->alignment = engine::TextAnchor::MiddleCenter;
                    text->color = {1.0f, 1.0f, 1.0f, 0.6f};
                }
                break;
            }
            case SettingsItem::STORE:
                // An empty list must skip the draw, as no index would be valid.
                if (!ganeIcons.empty()) {
                    // One of the studio's games at the row's right end.
                    const std::string& icon = ganeIcons[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ganeIcons.size())))];
                    engine::GameObject& picture = ui::Rect("GameIcon", &row.GetTransform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                                           {-40.0f, 0.0f}, {rowHeight - 8.0f, rowHeight - 8.0f});
                    engine::Image& image = ui::Panel(picture, engine::Color::White(), icon);
                    image.preserveAspect = true;
                    image.raycastTarget = false;
                }
                break;
            default: break;
            }
        }
        // The version row is the one kind without a line after it; a header with the same item
        // still gets one.
        if (field.itemType != SettingsItem::VERSION || field.fieldType == SettingFieldType::HEADER) AddSeparator(y);
    }
    // Gives the content the height of everything stacked, so the list can scroll to its end. One
    // header and one ordinary row with their separators give 50 + 6 + 64 + 6 = 126.
    if (auto* content = dynamic_cast<engine::RectTransform*>(scrollViewContent.Get())) {
        content->SetSizeDelta({content->SizeDelta().x, y});
    }
    // Cleared only after the loop, which holds references into the vector. A second Initialize
    // would find no descriptors and would set the content height to 0.
    fields.clear();
    // The caller may keep the callback longer than the popup lives; the handle then turns it into
    // a no-op.
    engine::Handle<SettingsPopup> self(this);
    return [self] {
        if (SettingsPopup* popup = self.Get()) popup->Disappear();
    };
}

SettingField* SettingsPopup::Field(SettingsItem item)
{
    auto it = fieldDictionary.find(item);
    // The stored handle can also resolve to null once its row is destroyed, so callers check the
    // result in either case.
    return it == fieldDictionary.end() ? nullptr : it->second.Get();
}

void SettingsPopup::UpdateToogle(SettingsItem item, bool value)
{
    if (SettingField* row = Field(item)) row->UpdateToogle(value);
}

void SettingsPopup::UpdateSwitch(SettingsItem item, int themeId)
{
    SettingField* row = Field(item);
    if (!row) return;
    const std::string name = ThumbnailOf(Thumbnails(item), themeId);
    // A theme without a thumbnail passes an invalid sprite, which hides the picture. The `true`
    // also makes the row usable again after a change.
    row->UpdateSwitch(name.empty() ? engine::Sprite{} : engine::TextureCache::Instance().GetSprite(name), true);
}

void SettingsPopup::OnVersionClicked()
{
    korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
}

void SettingsPopup::Appear()
{
    BasePopup::Appear();
    ShowSelf();
}

void SettingsPopup::Disappear()
{
    // Lets the hiding run once, and only for a popup that has appeared.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    HideSelf();
}

void SettingsPopup::Close()
{
    // Keeps a second tap or back key from raising the close event again while the popup is already
    // leaving.
    if (HasDisappeared()) return;
    Disappear();
    if (closeSettingsEvent) closeSettingsEvent->Invoke();
}

void SettingsPopup::OnDestroy()
{
    // The events belong to the setup's owner and can outlive this popup, so a callback left behind
    // would run on a destroyed object. Removal needs both parts of each pair, the event and its
    // token.
    for (auto& [event, token] : toggleTokens) event->Remove(token);
    for (auto& [event, token] : switchTokens) event->Remove(token);
    toggleTokens.clear();
    switchTokens.clear();
    BasePopup::OnDestroy();
}

} // namespace solitaire
