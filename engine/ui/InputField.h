#pragma once

// A one-line text entry. A click focuses it (it becomes the event system's selection); while
// focused it takes the text typed on the keyboard, Backspace removes the last character and
// Return ends the edit, as does a press anywhere else. The text is shown by `textComponent`, the
// `placeholder` while the text is empty.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;                 // characters (code points); 0 for no limit

    Event<std::string> onValueChanged;      // every change of the text
    Event<std::string> onEndEdit;           // the edit ended (Return, focus lost)

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);               // filtered and limited; reports a change
    void SetTextWithoutNotify(const std::string& value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();            // ends the edit when focused

    // One frame of keyboard input while focused: typed text, Backspace, Return.
    void ProcessKeyboard(std::string_view typed, bool backspace, bool submit);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string Filter(std::string_view value) const;
    void Show();

    std::string text;
    bool focused = false;
};

} // namespace engine
