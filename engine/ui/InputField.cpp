/*
 * Turns typed characters into filtered text, shows it and reports changes. Update hands the
 * frame's keys to ProcessKeyboard, which goes through SetText, where Filter runs before the text
 * is compared and stored. Being focused goes with being the event system's selection: activation
 * sets both, and Update ends the edit once the selection has moved.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string InputField::Filter(std::string_view value) const
{
    std::string out;
    int count = 0;
    size_t i = 0;
    while (i < value.size()) {
        size_t n = 1;
        while (i + n < value.size() && IsContinuation(value[i + n]))
            ++n;
        const std::string_view glyph = value.substr(i, n);
        i += n;
        const char c = glyph[0];
        if (c == '\n' || c == '\r' || c == '\t')
            continue;
        bool accept = true;
        switch (contentType) {
        case ContentType::Standard: break;
        case ContentType::IntegerNumber: accept = (c >= '0' && c <= '9') || (c == '-' && out.empty()); break;
        case ContentType::DecimalNumber:
            accept = (c >= '0' && c <= '9') || (c == '-' && out.empty()) ||
                     (c == '.' && out.find('.') == std::string::npos);
            break;
        case ContentType::Alphanumeric:
            accept = n == 1 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
            break;
        }
        if (!accept)
            continue;
        // Tested after acceptance, so refused characters use up none of the limit.
        if (characterLimit > 0 && count >= characterLimit)
            break;
        out += glyph;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& value)
{
    const std::string filtered = Filter(value);
    // A typed letter in an integer field is filtered out, so the text is equal and no event is
    // sent.
    if (filtered == text)
        return;
    text = filtered;
    Show();
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& value)
{
    text = Filter(value);
    Show();
}

void InputField::ActivateInputField()
{
    if (!IsInteractable())
        return;
    focused = true;
    EventSystem::Instance().SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField()
{
    if (!focused)
        return;
    // Cleared before the event, so a listener that deactivates the field again returns at once
    // instead of ending the edit twice.
    focused = false;
    // A selection already moved to another control is left alone.
    if (EventSystem::Instance().CurrentSelectedGameObject() == &GetGameObject())
        EventSystem::Instance().SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::ProcessKeyboard(std::string_view typed, bool backspace, bool submit)
{
    if (!focused)
        return;
    std::string next = text;
    if (backspace && !next.empty()) {
        // Steps back over continuation bytes: for "aé", three bytes, cut goes from 2 to 1 and only
        // "a" stays.
        size_t cut = next.size() - 1;
        while (cut > 0 && IsContinuation(next[cut]))
            --cut;
        next.erase(cut);
    }
    next += typed;
    SetText(next);
    // Comes after SetText, so the end event carries what was typed in the same frame.
    if (submit)
        DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable()
{
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable()
{
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update()
{
    Selectable::Update();
    if (!focused)
        return;
    if (EventSystem::Instance().CurrentSelectedGameObject() != &GetGameObject() || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    ProcessKeyboard(Keyboard::InputString(), Keyboard::GetKeyDown(Key::Backspace), Keyboard::GetKeyDown(Key::Return));
}

void InputField::Show()
{
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        label->text = text;
    }
    if (Graphic* hint = placeholder.Get())
        hint->SetEnabled(text.empty());
}

} // namespace engine
