/*
 * Fills the end-of-game popup with the finished game's score, time and moves beside the best
 * values, then reveals it line by line. Initialize writes the texts, makes the labels transparent
 * and locks the buttons, so it has to run before the reveal, which fades them from 0 to 1. Start
 * leads through StartUp and Appear to OnPopupAppeared, which runs Reveal; that awaits the results
 * table's own animation and finally unlocks the buttons. New game and restart go through an
 * interstitial call and then Close, which raises CloseEvent before hiding the popup, while sharing
 * leaves it open.
 */
#include "game/view/popups/EndGamePopup.h"

#include "game/view/ads/PopupAds.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"

#include "game/logic/flow/EndGamePopupEvents.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/sharing/SharingManager.h"
#include "game/view/ui/TextFormat.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureCache.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/native/Native.h"
#include "korvet/notifications/LocalNotifications.h"

#include <vector>

namespace solitaire {

namespace {

// The order of the arguments matters: colour hex, size, then text fill the placeholders of
// FORMAT_INFO.
std::string Format(const engine::Color& color, int size, const std::string& text)
{
    return FormatText(GameResults::FORMAT_INFO, {color.ToHex(), std::to_string(size), text});
}

void SetAlpha(engine::Graphic* graphic, float alpha)
{
    if (graphic) graphic->SetAlpha(alpha);
}

// The graphic an item fades: its label when it has one, else its image.
engine::Graphic* FadedGraphic(engine::GameObject& item)
{
    if (auto* text = item.GetComponent<engine::Text>()) return text;
    return item.GetComponent<engine::Image>();
}

// Fades the item's own graphic from 0 to 1. Without a text or image it does nothing, so a bare
// container still scales but has nothing to fade. The tween holds a handle, not a pointer, and
// skips its step once the graphic is gone.
void Fade(engine::GameObject& item, float duration)
{
    engine::Graphic* graphic = FadedGraphic(item);
    if (!graphic) return;
    engine::Handle<engine::Graphic> target(graphic);
    engine::Tween::Value(item, 0.0f, 1.0f, duration, [target](float a) {
        if (engine::Graphic* g = target.Get()) g->SetAlpha(a);
    });
}

} // namespace

// ---- GameResults --------------------------------------------------------------------------------------

engine::Handle<engine::GameObject> GameResults::Badge(engine::Handle<engine::GameObject>& cell, float scale)
{
    // Swaps a best-value cell for a "new record" badge and points the cell's handle at it, so
    // C_Animate later animates the badge. With no cell object or no template the cell stays as it
    // was.
    engine::GameObject* old = cell.Get();
    if (!old || !NewRecordTemplate) return cell;
    engine::GameObject& badge = engine::CreateUiObject("NewRecord", old->GetTransform().Parent());
    NewRecordTemplate(badge);
    // Both objects share a parent, so copying the local position puts the badge exactly where the
    // number stood.
    badge.GetTransform().SetLocalPosition(old->GetTransform().LocalPosition());
    badge.GetTransform().SetLocalScale({scale, scale, scale});
    // The badge starts transparent like the other cells; AnimateTree fades it in together with its
    // children.
    for (engine::Transform* child : badge.GetTransform().Children()) SetAlpha(FadedGraphic(child->GetGameObject()), 0.0f);
    SetAlpha(badge.GetComponent<engine::Image>(), 0.0f);
    old->SetActive(false); // gone from this frame on; the object itself goes at the frame end
    engine::Destroy(old);
    cell = &badge;
    return cell;
}

void GameResults::Initialize(const GameSettingsModel& settings, float bestScoreScale)
{
    using korvet::StringIds;
    auto head = [](engine::Handle<engine::Text>& label, const engine::Color& color, int size, const std::string& text) {
        if (engine::Text* t = label.Get()) {
            t->text = Format(color, size, text);
            t->SetAlpha(0.0f);
        }
    };
    // Row titles are upper-cased as UTF-8 because they are localised: "Score" becomes "SCORE:".
    auto rowTitle = [](StringIds id) { return engine::utf8::ToUpper(GameTexts::Get(id)) + ":"; };
    head(gameColHeader, headerColsColor, headerColsSize, GameTexts::Get(StringIds::ThisGame));
    head(bestColHeader, headerColsColor, headerColsSize, GameTexts::Get(StringIds::BestScores));
    head(scoreRowHeader, headerRowsColor, headerRowsSize, rowTitle(StringIds::Score));
    head(timeRowHeader, headerRowsColor, headerRowsSize, rowTitle(StringIds::Time));
    head(moveRowHeader, headerRowsColor, headerRowsSize, rowTitle(StringIds::Moves));

    GameController& controller = GameController::Instance();
    const int score = controller.Score().ScoreData().Value();
    // The fraction is cut off, so 83.9 seconds counts as 83. The same whole number is displayed
    // and compared with the record.
    const int seconds = static_cast<int>(controller.Time().TimeData().GameTime());
    const int moves = controller.Commands().MoveData().MoveCount();
    auto value = [this](engine::Handle<engine::GameObject>& cell, const std::string& text) {
        engine::GameObject* object = cell.Get();
        engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
        if (!label) return;
        label->text = Format(valuesColor, valuesSize, text);
        label->SetAlpha(0.0f);
    };
    value(gameScore, std::to_string(score));
    value(gameTime, TimeUtility::FormatTime(static_cast<float>(seconds)));
    value(gameMoves, std::to_string(moves));

    const StatisticsModel& stats = StatisticsController::Instance().StatisticsData();
    const StatisticsModel::NewRecord record = stats.CheckNewRecord(settings, score, seconds, moves);
    isNewBestScore = record.bestScore;
    isNewBestTime = record.bestTime;
    isNewBestMoves = record.bestMoves;
    // A new record shows the badge instead of the number; otherwise the stored best is written
    // into the cell.
    auto best = [&](engine::Handle<engine::GameObject>& cell, bool isNew, const std::string& text) {
        if (isNew) {
            Badge(cell, bestScoreScale);
        } else {
            value(cell, text);
        }
    };
    best(bestScore, isNewBestScore, std::to_string(stats.GetBestScore(settings)));
    best(bestTime, isNewBestTime, TimeUtility::FormatTime(static_cast<float>(stats.GetBestTime(settings))));
    best(bestMoves, isNewBestMoves, std::to_string(stats.GetBestMoves(settings)));
}

engine::Routine GameResults::C_Animate(float duration)
{
    // A quarter of the duration is one row's animation time. Reveal passes d * 4, so s equals its
    // d again.
    const float s = duration / 4.0f;
    auto object = [](engine::Handle<engine::Text>& label) -> engine::GameObject* {
        return label ? &label->GetGameObject() : nullptr;
    };
    // Has to be collected after Initialize, because a best cell may by then refer to a badge
    // instead of its original label.
    const std::vector<std::vector<engine::GameObject*>> rows = {
        {object(gameColHeader), object(bestColHeader)},
        {object(scoreRowHeader), gameScore.Get(), bestScore.Get()},
        {object(timeRowHeader), gameTime.Get(), bestTime.Get()},
        {object(moveRowHeader), gameMoves.Get(), bestMoves.Get()},
    };
    for (const auto& row : rows) {
        for (engine::GameObject* item : row) {
            if (item) EndGamePopup::AnimateTree(*item, s, 2.0f);
        }
        // Waits half a row's time, so each row starts while the one before is halfway through.
        // With s = 0.4 the rows start at 0, 0.2, 0.4 and 0.6 seconds, and the routine returns at
        // 0.8, when the last row is still moving.
        co_await engine::WaitForSeconds{s * 0.5f};
    }
}

// ---- EndGamePopup -------------------------------------------------------------------------------------

engine::Event<>& EndGamePopup::CloseEvent()
{
    // The flow's own notification: the result state waits for it to return to play.
    return EndGamePopupEvents::CloseEvent();
}

// Always ends at scale 1, whatever scale the item had before; AnimateTree is the variant that
// keeps it.
void EndGamePopup::AnimateItem(engine::GameObject& item, float duration, float scale)
{
    item.GetTransform().SetLocalScale({scale, scale, scale});
    engine::Tween::Scale(item, {1.0f, 1.0f, 1.0f}, duration);
    Fade(item, duration);
}

// Returns each object to its own scale: a badge set to 0.9 starts at 1.8 with scale 2 and settles
// at 0.9. Children are enlarged as well, and since scales multiply down the hierarchy, a direct
// child first appears four times its final size.
void EndGamePopup::AnimateTree(engine::GameObject& item, float duration, float scale)
{
    const engine::Vector3 own = item.GetTransform().LocalScale();
    item.GetTransform().SetLocalScale(own * scale);
    engine::Tween::Scale(item, own, duration);
    Fade(item, duration);
    for (engine::Transform* child : item.GetTransform().Children()) AnimateTree(child->GetGameObject(), duration, scale);
}

void EndGamePopup::Initialize(const GameSettingsModel& settings)
{
    if (auto* r = results.Get()) r->Initialize(settings, 0.9f);
    if (auto* h = header.Get()) h->SetAlpha(0.0f);
    // Only the labels are made transparent; the button objects themselves are left as they are.
    for (engine::Button* b : {newGameButton.Get(), restartButton.Get(), friendButton.Get()}) {
        engine::Text* label = b ? b->GetGameObject().GetComponentInChildren<engine::Text>() : nullptr;
        if (label) label->SetAlpha(0.0f);
    }
    if (engine::Button* b = restartButton.Get()) {
        if (auto* label = b->GetGameObject().GetComponentInChildren<engine::Text>()) {
            label->text = FormatText(FORMAT_INFO, {buttonsColor.ToHex(), std::to_string(static_cast<int>(label->fontSize)),
                                                   GameTexts::Get(korvet::StringIds::ReplayThisGame)});
        }
    }
    if (auto* b = newGameButton.Get()) b->onClick.Add([this] { OnNewGameButtonClicked(); });
    if (auto* b = friendButton.Get()) b->onClick.Add([this] { OnShareButtonClicked(); });
    if (auto* b = restartButton.Get()) b->onClick.Add([this] {
        // The callback captures nothing, so it does not depend on the popup that Close is about to
        // dismiss.
        korvet::KorvetAdsWrapper::ShowEndGameContinueInterstitial([] { GameController::Instance().RestartGame(0.0f); });
        Close();
    });
    SetButtonsInteractable(false);
}

void EndGamePopup::Start()
{
    // Set before StartUp begins, since that routine calls Appear and OnPopupAppeared then reads
    // mrecRoom.
    mrecRoom = PopupAds::MakeRoomForMrec(*this);
    StartRoutine(StartUp());
}

engine::Routine EndGamePopup::StartUp()
{
    Appear();
    co_await engine::WaitForSeconds{permissionQuestionDelay};
    // The reminders' permission question (iOS only); a challenge taken up there deals a new game.
    engine::Handle<EndGamePopup> self(this);
    if (korvet::LocalNotifications* reminders = korvet::LocalNotifications::UnsafeInstance())
        reminders->RegisterRoundAndTryToRequestPermission([self] {
            if (EndGamePopup* popup = self.Get()) popup->OnNewGameButtonClicked();
        });
    // Then the strip of the studio's other games, once it is built.
    co_await engine::WaitUntil{[this] {
        // A missing initializer ends the wait at once, otherwise the routine would never get past
        // this point.
        const korvet::UiMoreGamesIconsPanelInitializer* initializer = iconsPanelInitializer.Get();
        return !initializer || initializer->IsInitialized;
    }};
    if (korvet::UiMoreGamesIconsPanel* strip = iconsPanel.Get()) strip->Open(true);
}

// Reached from the button and also from the reminders' callback, which does not depend on the
// buttons being unlocked.
void EndGamePopup::OnNewGameButtonClicked()
{
    korvet::KorvetAdsWrapper::ShowEndGameContinueInterstitial([] { GameController::Instance().StartDefaultGame(std::nullopt); });
    Close();
}

void EndGamePopup::OnShareButtonClicked()
{
    SharingUtility::ShareNotification(ShareImage);   // the popup stays
}

// Picks the share button's icon from the first entry of the priority list only. If that entry
// contains "facebook" but just WhatsApp is installed, the WhatsApp icon is used, and the reverse
// holds too. With neither app installed, or another name in first place, the current sprite stays.
void EndGamePopup::SetCorrectAppIcon()
{
    const SharingManager& sharing = SharingManager::Instance();
    if (!sharing.IsAvailable()) return;
    const std::vector<std::string> list = sharing.AppPriority();
    korvet::IDeviceApps* apps = korvet::DeviceApps::Instance();
    engine::Image* icon = appIcon.Get();
    if (list.empty() || !apps || !icon) return;
    // iOS looks apps up by URL scheme, Android by package name.
    const bool ios = korvet::Native::IsIos();
    const bool messenger = apps->IsExternalAppInstalled(ios ? "fb-messenger" : "com.facebook.orca");
    const bool whatsapp = apps->IsExternalAppInstalled(ios ? "whatsapp" : "com.whatsapp");
    const std::string& first = list.front();
    std::string chosen;
    if (first.find("facebook") != std::string::npos) chosen = messenger ? facebookIcon : whatsapp ? whatsappIcon : "";
    else if (first.find("whatsapp") != std::string::npos) chosen = whatsapp ? whatsappIcon : messenger ? facebookIcon : "";
    if (!chosen.empty()) icon->sprite = engine::TextureCache::Instance().GetSprite(chosen);
}

void EndGamePopup::Appear()
{
    BasePopup::Appear();
    engine::Handle<EndGamePopup> self(this);
    ShowSelf([self] {
        if (EndGamePopup* popup = self.Get()) popup->OnPopupAppeared();
    });
}

void EndGamePopup::OnPopupAppeared()
{
    // The ad is offered only when Start managed to make room for it.
    if (mrecRoom) PopupAds::OfferMrec(*this);
    StartRoutine(Reveal(lineDuration));
    SetCorrectAppIcon();
}

void EndGamePopup::SetButtonsInteractable(bool value)
{
    for (engine::Button* b : {newGameButton.Get(), restartButton.Get(), friendButton.Get()}) {
        if (b) b->SetInteractable(value);
    }
}

// Brings in the header, the table, the new game label and then the other two labels, overlapping
// by half steps. With d = 0.4 the waits are 0.2 + 0.8 + 0.2 + 0.2, so the buttons unlock after
// about 1.4 seconds, while the last labels are still halfway through their fade.
engine::Routine EndGamePopup::Reveal(float d)
{
    const float wait = d * 0.5f;
    SetButtonsInteractable(false);
    if (auto* h = header.Get()) AnimateItem(h->GetGameObject(), d, 2.0f);
    co_await engine::WaitForSeconds{wait};
    if (auto* r = results.Get()) co_await r->C_Animate(d * 4.0f);
    auto label = [](engine::Handle<engine::Button>& button) -> engine::GameObject* {
        engine::Text* text = button ? button->GetGameObject().GetComponentInChildren<engine::Text>() : nullptr;
        return text ? &text->GetGameObject() : nullptr;
    };
    if (engine::GameObject* l = label(newGameButton)) AnimateItem(*l, d, 2.0f);
    co_await engine::WaitForSeconds{wait};
    if (engine::GameObject* l = label(restartButton)) AnimateItem(*l, d, 2.0f);
    if (engine::GameObject* l = label(friendButton)) AnimateItem(*l, d, 2.0f);
    SetCorrectAppIcon();
    co_await engine::WaitForSeconds{wait};
    SetButtonsInteractable(true);
    revealed = true;
}

void EndGamePopup::Disappear()
{
    // Does nothing before the popup has appeared or after it has disappeared, so the ad and the
    // popup are not hidden twice. It raises no CloseEvent; code that must let the flow continue
    // calls Close.
    if (HasDisappeared() || !HasAppeared()) return;
    BasePopup::Disappear();
    PopupAds::HideMrec(*this);
    HideSelf();
}

void EndGamePopup::Close()
{
    // Keeps the flow from being notified again once the popup has disappeared, for example when
    // the reminders' callback arrives after a button click.
    if (HasDisappeared()) return;
    CloseEvent().Invoke();
    Disappear();
}

} // namespace solitaire
