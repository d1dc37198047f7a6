#pragma once

// One tab of the debug menu: a toggle with the page's title (or icon). Every change of the toggle,
// on or off, reports the tab's index.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Text;
class Toggle;
} // namespace engine

namespace korvet {

class DebugMenuTab : public engine::Component {
public:
    using ValueChangedCallback = std::function<void(int tabIndex)>;

    engine::Handle<engine::Toggle> Toggle;
    engine::Handle<engine::Text> Text;
    engine::Handle<engine::Image> Icon;
    bool IsAvailableInProduction = false;
    int tabIndex = 0;

    void Setup(const std::string& name, int index, bool isAvailableInProduction, ValueChangedCallback callback);
    bool IsShown() const;                   // the tab's object is active
    void SetShown(bool shown);
    std::string Title() const;

protected:
    void OnDestroy() override;

private:
    engine::EventToken toggleToken = 0;
};

} // namespace korvet
