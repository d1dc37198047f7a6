/*
 * Mirrors the simulator's state into UI objects by polling it. Update publishes the clock,
 * compares the full-screen owner and the panels' version with the last ones seen, and rebuilds the
 * whole set of panels when the version has moved. The countdown is refreshed after that, because a
 * rebuild replaces its label and its reward time. Input flows the other way: the buttons and the
 * back key report to the simulator and leave the panels alone, and the display follows once an
 * Update sees a new version.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsSimulator.h"

#include <cmath>
#include <string>

namespace sdk::ads {

namespace {

// Empty until Ensure creates the overlay; an empty handle is what Ensure takes as the sign that
// one is needed.
engine::Handle<AdOverlay>& Current()
{
    static engine::Handle<AdOverlay> overlay;
    return overlay;
}

// Keeps what follows the last dot, so "com.google.ads.mediation.admob.AdMobAdapter" becomes
// "AdMobAdapter". A name without a dot comes back whole.
std::string ShortAdapter(const std::string& adapter)
{
    const std::size_t dot = adapter.rfind('.');
    return dot == std::string::npos ? adapter : adapter.substr(dot + 1);
}

// A rectangle placed from the canvas's top-left corner, in pixels.
engine::RectTransform& Place(engine::GameObject& object, float x, float y, float width, float height)
{
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 1.0f});
    rect.SetAnchorMax({0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    // Offsets grow upwards from the anchor while `y` counts down from the top, so a panel 40
    // pixels down is stored at -40.
    rect.SetAnchoredPosition({x, -y});
    rect.SetSizeDelta({width, height});
    return rect;
}

engine::Text& AddLabel(engine::GameObject& parent, const std::string& name, const std::string& text, float size,
                       engine::TextAnchor alignment)
{
    engine::GameObject& object = engine::GameObject::Create(name, &parent.GetTransform());
    object.AddComponent<engine::RectTransform>().Stretch();
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
    // The label stretches over its whole parent, so it must let the pointer through to the image
    // or button that handles it.
    label.raycastTarget = false;
    // Unit ids and adapter names are printed literally, even if they hold characters that rich
    // text would read as markup.
    label.richText = false;
    return label;
}

} // namespace

void AdOverlay::Ensure()
{
    // The thread test comes first, so a call from another thread returns before it reaches the
    // shared handle.
    if (!Simulator::IsMainThread() || Current().Get()) return;
    engine::GameObject& object = engine::GameObject::Create(ObjectName);
    engine::DontDestroyOnLoad(&object);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SortingOrder;
    Current() = &object.AddComponent<AdOverlay>();
}

AdOverlay* AdOverlay::Instance() { return Current().Get(); }

engine::Button* AdOverlay::CloseButton() const { return closeButton.Get(); }

void AdOverlay::Awake()
{
    // The handler captures `this`, which is why OnDestroy has to remove it before the component
    // goes away.
    inputHandler = engine::FrameLoop::AddPhaseHandler(engine::Phase::Input, [this](engine::Phase) { OnInput(); }, 50);
}

void AdOverlay::OnDestroy()
{
    engine::FrameLoop::RemovePhaseHandler(inputHandler);
    for (auto& [id, panel] : panels)
        if (engine::GameObject* object = panel.Get()) engine::Destroy(object);
    panels.clear();
    // No later Update can notice the advert closing, so a pause that was already reported is ended
    // here; otherwise the app would stay paused.
    if (fullScreenOpen) engine::Application::NotifyPause(false);
}

// The back key belongs to an open full-screen advert: it closes the advert and nothing else sees it.
void AdOverlay::OnInput()
{
    // An owner of 0 means that no full-screen advert is open, and the key is then left for the
    // rest of the program.
    if (Simulator::FullScreenOwner() == 0 || !engine::Keyboard::GetKeyDown(engine::Key::Escape)) return;
    engine::Keyboard::ConsumeKeyDown(engine::Key::Escape);
    Simulator::CloseFullScreenByPlayer();
}

void AdOverlay::Update()
{
    Simulator::PublishClock();
    const bool open = Simulator::FullScreenOwner() != 0;
    // Only a change is reported: an advert open for 300 frames gives one pause and one resume. If
    // one advert closes and another opens between two updates, the app sees no resume in between.
    if (open != fullScreenOpen) {
        fullScreenOpen = open;
        engine::Application::NotifyPause(open);   // as a phone does around a full-screen advert
    }
    const std::uint64_t version = Simulator::PanelsVersion();
    // `shownVersion` starts at the largest 64-bit value, so a first version of 0 already counts as
    // a change and gets its panels built.
    if (version != shownVersion) {
        shownVersion = version;
        Rebuild();
    }
    UpdateCountdown();
}

void AdOverlay::Rebuild()
{
    for (auto& [id, panel] : panels)
        if (engine::GameObject* object = panel.Get()) engine::Destroy(object);
    panels.clear();
    // These four belong to the panels just destroyed. With `shownSeconds` at -1, which no computed
    // count can equal, a new countdown label gets its text on the next refresh even if the number
    // is the same as before.
    countdown.Reset();
    closeButton.Reset();
    rewardAt = -1.0;
    shownSeconds = -1;
    // Panels are laid out in dp: at 2 pixels per dp, a panel of 320 x 50 becomes 640 x 100 pixels.
    const float scale = Simulator::PixelsPerDp();
    for (const Panel& panel : Simulator::Panels()) {
        engine::GameObject& object = engine::GameObject::Create("Advert " + std::to_string(panel.id), &GetTransform());
        Place(object, panel.x * scale, panel.y * scale, panel.width * scale, panel.height * scale);
        auto& background = object.AddComponent<engine::Image>();
        background.color = panel.fullScreen ? engine::Color{0.93f, 0.93f, 0.88f, 1.0f} : engine::Color{0.98f, 0.86f, 0.45f, 1.0f};
        background.raycastTarget = true;   // the advert takes the pointer over its area
        const std::string title = std::string("Advert - ") + ToString(panel.format);
        const std::string details = ShortAdapter(panel.adapter) + "  " + panel.unitId;
        const float height = panel.height * scale;
        if (panel.fullScreen) {
            // One line each for the format, the adapter and the unit id, shrunk to the window's width.
            engine::Text& label = AddLabel(object, "Label", title + "\n" + ShortAdapter(panel.adapter) + "\n" + panel.unitId, 28.0f,
                                           engine::TextAnchor::MiddleCenter);
            label.wrap = false;
            label.autoSize = true;
            label.minFontSize = 10.0f;
            label.maxFontSize = 28.0f;
            engine::GameObject& close = engine::GameObject::Create("Close", &object.GetTransform());
            auto& rect = close.AddComponent<engine::RectTransform>();
            rect.SetAnchorMin({1.0f, 1.0f});
            rect.SetAnchorMax({1.0f, 1.0f});
            rect.SetPivot({1.0f, 1.0f});
            rect.SetAnchoredPosition({-16.0f, -16.0f});
            rect.SetSizeDelta({140.0f, 56.0f});
            auto& closeImage = close.AddComponent<engine::Image>();
            closeImage.color = engine::Color{0.2f, 0.2f, 0.2f, 1.0f};
            auto& button = close.AddComponent<engine::Button>();
            button.onClick.Add([] { Simulator::CloseFullScreenByPlayer(); });
            closeButton = &button;
            // AddLabel sets dark text, so the returned label is recoloured here to be readable on
            // the dark button.
            AddLabel(close, "Label", "Close", 24.0f, engine::TextAnchor::MiddleCenter).color = engine::Color::White();
            if (panel.format == AdFormat::Rewarded) {
                engine::GameObject& timer = engine::GameObject::Create("Countdown", &object.GetTransform());
                auto& timerRect = timer.AddComponent<engine::RectTransform>();
                timerRect.SetAnchorMin({0.0f, 1.0f});
                timerRect.SetAnchorMax({0.0f, 1.0f});
                timerRect.SetPivot({0.0f, 1.0f});
                timerRect.SetAnchoredPosition({16.0f, -16.0f});
                timerRect.SetSizeDelta({260.0f, 56.0f});
                auto& label = timer.AddComponent<engine::Text>();
                label.fontSize = 24.0f;
                label.alignment = engine::TextAnchor::MiddleLeft;
                label.color = engine::Color{0.1f, 0.1f, 0.1f, 1.0f};
                label.raycastTarget = false;
                // Only a rewarded advert fills in the label and its time. For other formats the
                // handle stays empty and UpdateCountdown returns at once.
                countdown = &label;
                rewardAt = panel.rewardAt;
            }
        } else {
            // The click comes after this loop has ended, so the lambda keeps its own copy of the
            // id instead of a reference to `panel`.
            const std::uint64_t id = panel.id;
            object.AddComponent<engine::Button>().onClick.Add([id] { Simulator::ClickPanel(id); });
            // Three tenths of the banner's height, kept between 10 and 18: a height of 50 gives
            // 15, 100 is held at 18 and 20 is raised to 10.
            const float size = std::max(10.0f, std::min(18.0f, height * 0.3f));
            AddLabel(object, "Label", title + "   " + details, size, engine::TextAnchor::MiddleCenter);
        }
        panels[panel.id] = &object;
    }
}

void AdOverlay::UpdateCountdown()
{
    engine::Text* label = countdown.Get();
    if (!label || rewardAt < 0) return;
    const double left = rewardAt - Simulator::Now();
    // Rounded up, so 4.2 seconds left shows 5 and the last fraction of a second still shows 1;
    // "Reward earned" appears only once the time is reached. The text is written again only when
    // this whole number changes.
    const int seconds = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    label->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned";
}

} // namespace sdk::ads
