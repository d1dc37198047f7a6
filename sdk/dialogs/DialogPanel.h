#pragma once

// A modal panel drawn by a stand-in where the phone would show a native dialog or sheet: a dimmer
// that takes the pointer, a title, a message, an optional row of stars and a column of buttons.
// The back key presses the last button. It sits on a canvas of its own above the game (below the
// adverts). Main thread only; the panel destroys itself when a button closes it.

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}

namespace sdk {

struct DialogSpec {
    std::string name;                  // the panel's object name
    std::string title;
    std::string message;
    int stars = 0;                     // star buttons, 0 for none
    std::vector<std::string> buttons;  // top to bottom
};

class DialogPanel : public engine::Component {
public:
    static constexpr int SortingOrder = 31000;

    // `onButton` gets the pressed button's index (the panel closes first); `onStar` the stars
    // chosen (1 to `stars`).
    static DialogPanel& Open(const DialogSpec& spec, std::function<void(int button)> onButton,
                             std::function<void(int stars)> onStar = {});
    static DialogPanel* Find(const std::string& name);   // the open panel of that name, or null

    void Press(int button);   // as a click on it
    void PickStars(int stars);
    int SelectedStars() const { return selectedStars; }
    engine::Button* ButtonAt(int index) const;
    engine::Button* StarAt(int index) const;   // 0-based
    const DialogSpec& Spec() const { return spec; }
    void Close();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    void OnInput();

    DialogSpec spec;
    std::function<void(int)> onButton;
    std::function<void(int)> onStar;
    std::vector<engine::Handle<engine::Button>> buttons;
    std::vector<engine::Handle<engine::Text>> starLabels;
    int selectedStars = 0;
    bool closed = false;
    engine::PhaseHandlerId inputHandler = 0;
};

} // namespace sdk
