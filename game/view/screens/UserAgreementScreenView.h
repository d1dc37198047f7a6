#pragma once

#include "game/logic/ports/IUserAgreementScreen.h"
#include "engine/core/Event.h"
#include "korvet/core/modules/SceneSingleton.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Text;
enum class ScreenOrientation;
}

namespace solitaire {

// The user-agreement screen: the terms announcement with the app's name and its two legal links,
// and the accept button whose press the consent state waits for. The agreement scene's singleton;
// while it lives it is the IUserAgreementScreen of its service slot. Main thread only.
class UserAgreementScreenView : public korvet::SceneSingleton<UserAgreementScreenView>, public IUserAgreementScreen {
public:
    using AcceptClicked = std::function<void()>;
    // Raised when the accept button is pressed; shared by every copy of the screen.
    static engine::Event<>& StaticClickAcceptEvent();
    engine::Event<>& ClickAcceptEvent() override { return StaticClickAcceptEvent(); }

    // Binds the button, fits the canvas to the orientation and fills the announcement.
    void Initialize() override;
    // Matches the canvas to the width in portrait and to the height in landscape; the argument is
    // not used (the orientation manager decides).
    void SelectOrientation(engine::ScreenOrientation deviceOrientation);
    void OnAcceptClicked();
    // The support gesture: every tenth use shares the analytics instance token.
    void LogFirebaseId();

    // Where a shared message goes: the share sheet. Replaced by tests.
    static std::function<void(const std::string&)>& ShareMessage();

    engine::Button* m_ButtonAccept = nullptr;
    engine::Text* Content = nullptr; // optional
    int logRequestCount = 0;

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;
};

} // namespace solitaire
