#pragma once

// A self-creating immediate-mode alert: a title, a message and a row or column of buttons in a
// window over the whole screen, above a dimmed background that catches every touch. The native
// dialogs use it on the desktop and in the editing environment.
//
// - `Alert` shows the dialog. An alert that arrives while another is shown waits and is shown
//   when the first closes, so no caller's answer is lost.
// - A click on a button runs the action of the same index (when there is one) and closes the
//   dialog, also for a button without an action.
// - Drawn through the ImGui bridge during the render phase; actions run there, on the main thread.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace korvet {

using DialogAction = std::function<void()>;   // an empty action does nothing

// The dialog's look: the font sizes of its styles (pixels) and the window's colours.
struct GuiSkin {
    int boxFontSize = 14;
    int buttonFontSize = 14;
    int labelFontSize = 14;
    int toggleFontSize = 14;
    float windowAlpha = 0.94f;
};

class EditorUiDialog : public engine::Component {
public:
    static constexpr const char* kObjectName = "ROZudGUIDialog";
    static constexpr const char* kBackgroundName = "ROZudGUIDialogBackground";
    static constexpr const char* kSkinResource = "EditorUiSkin";

    static EditorUiDialog& Instance();     // the existing dialog, else a new one from Create
    static EditorUiDialog& Create();
    static void Alert(const std::string& title, const std::string& message, std::vector<std::string> buttonList,
                      std::vector<DialogAction> actionList);

    GuiSkin& GetGUISkin();                  // loaded from "EditorUiSkin" on first use
    float GetWindowWidth() const { return windowRect.width; }
    float GetWindowHeight() const { return windowRect.height; }

    void DrawTitle(float widthFactor, float maxWidth);
    void DrawMessage(float widthFactor, float maxWidth);
    void DrawButtons(float widthFactor, float maxWidth);
    void Close();                          // hides the dialog (or shows the next waiting alert)
    bool IsShown() const;

    std::string Title;
    std::string Message;
    std::vector<std::string> ButtonList;
    std::vector<DialogAction> ActionList;   // parallel to ButtonList; may be shorter

    engine::Rect windowRect;                // pixels from the top-left; the full screen

    // What the last pass drew: the buttons in drawing order with their screen rectangles
    // (pixels, origin bottom-left), and whether they stood in a column.
    struct DrawnButton {
        std::string label;
        std::size_t index;
        engine::Rect screenRect;
    };
    const std::vector<DrawnButton>& LastButtons() const { return lastButtons; }
    bool LastButtonsInColumn() const { return lastColumn; }

    static std::string ToUpperText(const std::string& text);   // UTF-8: Latin, Greek, Cyrillic

    static void ResetForTests();

protected:
    virtual void OnGUIWindow();             // the window's inside: title, message, buttons
    virtual void AdjustFontBasedOnScreen(); // every style's font size: screen width x 0.03
    virtual void AdjustWindowBasedOnScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct PendingAlert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        std::vector<DialogAction> actions;
    };

    void OnGUI();
    void Show(PendingAlert alert);

    GuiSkin guiSkin;
    bool skinLoaded = false;
    engine::EventToken guiToken = 0;
    std::deque<PendingAlert> waiting;
    std::vector<DrawnButton> lastButtons;
    bool lastColumn = false;
    bool clickedThisPass = false;

    static inline engine::Handle<EditorUiDialog> instance;
};

}  // namespace korvet
