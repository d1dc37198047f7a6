#pragma once

// The settings screen: a scrolling list of rows (headers, clickable rows, on/off toggles, theme
// switches) built from descriptors; a click runs the controller's action and the model's change
// event redraws the row.

#include "game/logic/ports/IScreenManager.h"
#include "game/logic/settings/SettingsItem.h"
#include "game/view/popups/BasePopup.h"
#include "game/view/popups/SettingField.h"
#include "korvet/localization/StringIds.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}

namespace solitaire {

struct SettingFieldUI {
    bool active = true;
    korvet::StringIds LocalizedString = korvet::StringIds::Settings;
    SettingFieldType fieldType = SettingFieldType::CLICK;
    SettingsItem itemType = SettingsItem::CONTACT;
};

class SettingsPopup : public BasePopup {
public:
    static constexpr float rowHeight = 64.0f;
    static constexpr float headerHeight = 50.0f;
    static constexpr float separatorHeight = 2.0f;
    std::vector<SettingFieldUI> fields;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Transform> scrollViewContent;
    std::vector<std::uint8_t> ShareImage;   // PNG shared by the SHARE row; empty: a picture of the screen
    std::vector<std::string> ganeIcons;   // app icons for the STORE row, one drawn at random

    std::function<void()> Initialize(const SettingsPopupSetup& setup);
    void UpdateToogle(SettingsItem item, bool value);
    void UpdateSwitch(SettingsItem item, int themeId);
    void OnVersionClicked();
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Close(); }
    void Close();
    SettingField* Field(SettingsItem item); // the built row of an item; null when it has none
    // The thumbnail of a theme id in a list of thumbnails: the id is clamped into the list; an
    // empty list (or an empty name) gives none.
    static std::string ThumbnailOf(const std::vector<std::string>& thumbnails, int themeId);
    // The thumbnails of a theme row's list in the current orientation; empty for other rows and
    // when the list is missing.
    static std::vector<std::string> Thumbnails(SettingsItem item);

protected:
    void OnDestroy() override;

private:
    SettingField& AddRow(const SettingFieldUI& field, const std::string& label, float& y);
    void AddSeparator(float& y);
    std::map<SettingsItem, engine::Handle<SettingField>> fieldDictionary;
    std::vector<std::pair<ToggleFieldChangeEvent*, engine::EventToken>> toggleTokens;
    std::vector<std::pair<SwitchFieldChangeEvent*, engine::EventToken>> switchTokens;
    engine::Event<>* closeSettingsEvent = nullptr;
};

} // namespace solitaire
