#pragma once

// The settings screen: a list of rows (headers, clickable rows, on/off toggles, theme switches)
// built from descriptors; a click runs the controller's action and the model's change event
// redraws the row.

#include "game/logic/ports/IScreenManager.h"
#include "game/logic/settings/SettingsItem.h"
#include "game/view/popups/BasePopup.h"
#include "korvet/localization/StringIds.h"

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

enum class SettingFieldType : std::int32_t { CLICK = 0, TOOGLE = 1, SWITCH = 2, HEADER = 3 };

struct SettingFieldUI {
    bool active = true;
    korvet::StringIds LocalizedString = korvet::StringIds::Settings;
    SettingFieldType fieldType = SettingFieldType::CLICK;
    SettingsItem itemType = SettingsItem::CONTACT;
};

class SettingsPopup : public BasePopup {
public:
    static constexpr float maxRowHeight = 52.0f;
    std::vector<SettingFieldUI> fields;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Transform> scrollViewContent;

    std::function<void()> Initialize(const SettingsPopupSetup& setup);
    void UpdateToogle(SettingsItem item, bool value);
    void UpdateSwitch(SettingsItem item, int themeId);
    void Appear() override;
    void Disappear() override;
    void OnBackButtonPressed() override { Close(); }
    void Close();
    // The text a toggle row shows.
    static std::string ToggleText(const std::string& label, bool on);
    // The thumbnail of a theme id in a list of thumbnails: the id is clamped into the list; an
    // empty list (or an empty name) gives none.
    static std::string ThumbnailOf(const std::vector<std::string>& thumbnails, int themeId);
    // The thumbnails of a theme row's list in the current orientation; empty for other rows and
    // when the list is missing.
    static std::vector<std::string> Thumbnails(SettingsItem item);

protected:
    void OnDestroy() override;

private:
    struct Row {
        engine::Handle<engine::Text> label;
        std::string text;
        engine::Handle<engine::Image> thumbnail; // theme rows only
    };
    std::map<SettingsItem, Row> fieldDictionary;
    std::vector<std::pair<ToggleFieldChangeEvent*, engine::EventToken>> toggleTokens;
    std::vector<std::pair<SwitchFieldChangeEvent*, engine::EventToken>> switchTokens;
    engine::Event<>* closeSettingsEvent = nullptr;
};

} // namespace solitaire
