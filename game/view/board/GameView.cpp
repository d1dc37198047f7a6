/*
 * Carries out the game controller's requests on the card objects, such as moves, flips, previews
 * and the end-of-game show, and tells it which pile a click or drop hit. Layout runs in a fixed
 * order: the camera is set, the pile columns are derived from what it sees, then the controller
 * rearranges the cards on the moved piles. Start, a resize and a change of hand go through that
 * same sequence. Cards are reached by id through CardManager, and piles through the map filled by
 * AddStackView.
 */
#include "game/view/board/GameView.h"

#include "korvet/crosspromo/FeaturedIcon.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/board/AnimationController.h"
#include "game/view/board/BoardLayout.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/HintMoveRenderer.h"
#include "game/view/board/StackView.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/popups/EndGamePopup.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "game/view/win/WinAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/apprating/IAppRating.h"

#include <algorithm>
#include <memory>

namespace solitaire {

// The camera looks along +Z, so a negative offset brings the card nearer to it: z 0 becomes z -50.
engine::Vector3 GameView::FrontScreenPosition(const engine::Vector3& p)
{
    return p + engine::Vector3::Forward() * BoardLayout::frontScreenZOffset;
}

// A second view for the same type replaces the first in the map. A pile added after a layout keeps
// its own x until the next layout.
void GameView::AddStackView(StackType type, StackView& view)
{
    stackViews[type] = &view;
    view.stackType = type;
    view.ClicEventHandler.Add(this, &GameView::OnStackClicked);
}

void GameView::OnSingletonReady()
{
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    leftHandToken = settings.LeftHandChange.Add([this](SettingsItem item, bool value) { OnLeftHandChanged(item, value); });
    GameController& controller = GameController::Instance();
    controller.SetBoardView(this);
    controller.SetGameView(this);
}

void GameView::Start()
{
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    backThemeToken = settings.CardBackThemeChanged.Add([this](SettingsItem i, int t) { UpdateCardBackTheme(i, t); });
    frontThemeToken = settings.CardFrontThemeChanged.Add([this](SettingsItem i, int t) { UpdateCardFrontTheme(i, t); });
    // The camera and columns are right from the first frame; the routine sets them again once the
    // screen has settled.
    const engine::ScreenOrientation orientation = OrientationManager::CurrentOrientation();
    // Must come before the columns, which UpdateStackPositions reads off this camera's view.
    SetupCamera(orientation);
    UpdateStackPositions(orientation, settings.LeftHanded());
    // Recording the size keeps LateUpdate from repeating the layout while the screen stays as it
    // is.
    laidOutWidth = engine::Screen::Width();
    laidOutHeight = engine::Screen::Height();
    StartRoutine(ReorganiseGameViewIE(orientation));
    // The flow deals or restores the game once the scene has loaded; without it the table does.
    if (!GameController::Instance().IsInitialized()) GameController::Instance().Initialize();
}

// The settings handlers capture this, so they have to go with it; otherwise a later settings
// change would call into a destroyed object.
void GameView::OnDestruction()
{
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    settings.LeftHandChange.Remove(leftHandToken);
    settings.CardBackThemeChanged.Remove(backThemeToken);
    settings.CardFrontThemeChanged.Remove(frontThemeToken);
    GameController& controller = GameController::Instance();
    controller.SetBoardView(nullptr);
    controller.SetGameView(nullptr);
}

void GameView::InitializeBoard()
{
    CardManager* cards = CardManager::Instance();
    if (!cards) return;
    const engine::Vector3 stock = GetStackPosition(StackType::Buy);
    // Stays below ViewCount, so GetView returns existing cards and creates none.
    for (int id = 0; id < cards->ViewCount(); ++id) {
        if (CardView3D* view = cards->GetView(id)) {
            AnimationController::Instance().StopAllAnimations(*view);
            view->UpdatePosition(stock);
            // Stopping the tweens also stops a flip the deal has just started: every card lies
            // back up at the stock and a card the model shows face up turns over again.
            view->UpdateOrientation(true);
            CardModel* model = cards->GetModel(id);
            if (model && !model->IsFacedDown) AnimationController::Instance().AnimateCardFlipToOrientation(*view, false);
        }
    }
}

// Replaces the picture without turning the card. A face-down card has its back on both sides, so
// this must run before the flip, or the turned card would show its back again.
void GameView::RevealCard(int cardID)
{
    CardManager* cards = CardManager::Instance();
    if (!cards) return;
    CardView3D* view = cards->GetView(cardID);
    CardModel* model = cards->GetModel(cardID);
    if (!view || !model) return;
    view->UpdateFrontSprite(CardManager::GetFrontFaceSpriteForCard(*model));
    view->SetName(model->Name());
}

void GameView::RotateCardToOrientation(int cardID, bool faceDown)
{
    CardManager* cards = CardManager::Instance();
    if (CardView3D* view = cards ? cards->GetView(cardID) : nullptr) {
        AnimationController::Instance().AnimateCardFlipToOrientation(*view, faceDown);
    }
}

// Pass the id of a card that already has a view: for an id equal to ViewCount, GetView would
// create a new card and animate that.
void GameView::MoveCardToPosition(int cardID, const engine::Vector3& position)
{
    CardManager* cards = CardManager::Instance();
    if (cardID < 0 || !cards) return;
    if (CardView3D* view = cards->GetView(cardID)) AnimationController::Instance().AnimateMoveCardToPosition(*view, position);
}

void GameView::UpdateCardPosition(int cardID, const engine::Vector3& position, bool pushToFrontScreen)
{
    CardManager* cards = CardManager::Instance();
    CardView3D* view = cards ? cards->GetView(cardID) : nullptr;
    if (!view) return;
    // A move still running would overwrite the position set below on its next step. A flip or
    // shake is not stopped here.
    AnimationController::Instance().StopMoveAnimation(*view, false);
    view->UpdatePosition(pushToFrontScreen ? FrontScreenPosition(position) : position);
}

void GameView::ShakeCard(int cardID)
{
    CardManager* cards = CardManager::Instance();
    if (CardView3D* view = cards ? cards->GetView(cardID) : nullptr) {
        // Ends the earlier shake first, so that repeated calls do not leave two of them turning
        // the same visual.
        AnimationController::Instance().StopShakeAnimation(*view);
        AnimationController::Instance().AnimateShake(*view);
    }
}

void GameView::StopAnimations(const std::vector<int>& cardIDs)
{
    CardManager* cards = CardManager::Instance();
    if (!cards) return;
    for (int id : cardIDs) {
        if (CardView3D* view = cards->GetView(id)) AnimationController::Instance().StopAllAnimations(*view);
    }
}

// A pile without an area is logged and yields the origin, which a caller cannot tell from a pile
// that really lies there.
engine::Vector3 GameView::GetStackPosition(StackType type)
{
    auto it = stackViews.find(type);
    if (it == stackViews.end() || !it->second) {
        engine::Log::Error("GameView: no pile area for stack " + std::string(StackTypeName(type)));
        return {};
    }
    return it->second->GetTransform().Position();
}

float GameView::GetHudBottomLineInStack(StackType type)
{
    UIManager* ui = UIManager::Instance();
    if (!ui) return StackUtility::NoHudLine;
    const engine::Vector3 bottom = ui->BottomViewWorldPosition();
    // The line is measured from the pile, not from the world's origin: a HUD line at y -4 and a
    // pile at y 2 give -6.
    return bottom.y - GetStackPosition(type).y;
}

void GameView::SetBuyStackAvailable(bool available)
{
    if (engine::GameObject* flag = buyStackAvailableFlag.Get()) flag->SetActive(!available);
}

engine::Vector3 GameView::ScreenToWorldPoint(const engine::Vector2& screenPosition)
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {screenPosition.x, screenPosition.y, 0.0f};
    // The depth of 1000 reaches z 0 from a camera at z -1000. The landscape camera may stand
    // elsewhere, so z is then forced to 0; under an orthographic view the depth does not change x
    // and y. Without a camera the screen point comes back unconverted.
    engine::Vector3 world = camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 1000.0f});
    world.z = 0.0f;
    return world;
}

std::optional<StackType> GameView::TryDropCardOnStack(int /*cardID*/, const engine::Vector2& screenPosition)
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Ray ray = camera->ScreenPointToRay({screenPosition.x, screenPosition.y, 0.0f});
    // The mask limits the ray to the piles' layer. Cards lie on another one, so the card being
    // dragged cannot block the pile beneath it.
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({ray.origin.x, ray.origin.y},
                                                                {ray.direction.x, ray.direction.y}, 100.0f, 1 << stackLayer);
    if (!hit) return std::nullopt;
    StackView* view = hit.collider->GetComponent<StackView>();
    if (!view) return std::nullopt;
    // The answer is the map's key for the view that was hit, so a pile area not registered through
    // AddStackView counts as a miss. Whether the card may go there is not decided here.
    for (const auto& [type, entry] : stackViews) {
        if (entry.Get() == view) return type;
    }
    return std::nullopt;
}

void GameView::ShowHint(int cardID, StackType target)
{
    GameModel* game = GameController::Instance().GameData();
    if (!game) return;
    HintMoveRenderer(*game).Show(game->CardById(cardID), target);
}

void GameView::SetForceFullAnimation(bool force)
{
    AnimationController::Instance().ForceFullAnimation = force;
}

void GameView::StartNewGameEvent(const GameModel& game)
{
    StartRoutine(IEAnalytics(game.Date));
}

// Takes the date by value because the wait can last many frames, and the game handed to
// StartNewGameEvent may be gone by then.
engine::Routine GameView::IEAnalytics(std::optional<std::string> date)
{
    while (!korvet::Analytics::ManagerExists()) co_await engine::NextFrame{};
    if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) analytics->EventGameStart(date);
}

void GameView::PreviewMove(const std::vector<int>& cardsToMove, const std::vector<engine::Vector3>& cardPosition,
                           StackType /*target*/)
{
    UIManager* ui = UIManager::Instance();
    // Cards and targets are paired by index, so the shorter list sets the count: 3 cards with 2
    // positions preview 2 moves. With nothing to preview, the HUD is unlocked at once.
    const std::size_t count = std::min(cardsToMove.size(), cardPosition.size());
    if (count == 0) {
        if (ui) ui->SetHUDInteractable(true);
        return;
    }
    if (ui) ui->SetHUDInteractable(false);
    korvet::UiCrossPromoBannerController::EnableHandlerIfPresent(false);
    CardManager* cards = CardManager::Instance();
    int started = 0;
    for (std::size_t i = 0; i < count && cards; ++i) {
        CardView3D* original = cards->GetView(cardsToMove[i]);
        CardView3D* copy = original ? cards->DuplicateCardView(cardsToMove[i]) : nullptr;
        if (!copy) continue;
        // The copy starts where the original lies but 50 units nearer the camera, so it passes in
        // front of the table while the original stays put.
        copy->UpdatePosition(FrontScreenPosition(original->CurrentPosition()));
        // Captures nothing and looks the UI up again, because the animation may end after this
        // call's pointers have become stale.
        AnimationController::Instance().AnimatePreviewMoveCardToPosition(*copy, cardPosition[i], [](bool finished) {
            if (finished) korvet::UiCrossPromoBannerController::EnableHandlerIfPresent(true);
            if (UIManager* manager = UIManager::Instance()) manager->SetHUDInteractable(true);
        });
        ++started;
    }
    // With no animation started, no callback will come to unlock the HUD.
    if (started == 0 && ui) ui->SetHUDInteractable(true);
}

void GameView::SetupCamera(engine::ScreenOrientation orientation)
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    BoardLayout::CameraSetup setup = BoardLayout::CameraFor(orientation, engine::Screen::Width(), engine::Screen::Height(),
                                                            landscapeGamePosition, landscapeCameraSize);
    // The top row keeps clear of the HUD's top bar, however wide the window.
    UIManager* ui = UIManager::Instance();
    HUDManager* hud = ui ? ui->portraitHUD.Get() : nullptr;
    engine::RectTransform* bar = hud ? hud->topHUD.Get() : nullptr;
    if (orientation == engine::ScreenOrientation::Portrait && bar && engine::Screen::Height() > 0) {
        // Turns the bar's lower edge into a fraction of the screen's height. An edge at 1800 of
        // 2000 pixels gives 0.9; with the camera at y 0, the size then becomes at least 4.034 /
        // 0.8, about 5.04. Without a HUD the size from CameraFor stands.
        const float barBottom = bar->ScreenBounds().y / static_cast<float>(engine::Screen::Height());
        setup.orthographicSize = BoardLayout::PortraitSizeBelowBar(setup.orthographicSize, setup.position.y, barBottom);
    }
    camera->GetTransform().SetPosition(setup.position);
    camera->orthographicSize = setup.orthographicSize;
}

void GameView::UpdateStackPositions(engine::ScreenOrientation orientation, bool isLeftHanded)
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Vector2 clamp =
        orientation == engine::ScreenOrientation::Portrait ? portraitWidthScreenGameClamp : landscapeWidthScreenGameClamp;
    // Converts the clamp's viewport edges to world x and keeps the inset free on both sides. Edges
    // at -2.5 and 2.5 leave a band from -2.1 to 2.1, which puts the seven columns about 0.7 apart.
    const float left = camera->ViewportToWorldPoint({clamp.x, 0.0f, 0.0f}).x + BoardLayout::bandInset;
    const float right = camera->ViewportToWorldPoint({clamp.y, 0.0f, 0.0f}).x - BoardLayout::bandInset;
    const auto columns = BoardLayout::Columns(left, right);
    for (auto& [type, view] : stackViews) {
        if (!view) continue;
        // The layout decides x alone; y and z stay as the pile was placed.
        engine::Vector3 p = view->GetTransform().Position();
        p.x = BoardLayout::PileX(type, columns, isLeftHanded);
        view->GetTransform().SetPosition(p);
    }
}

// Compares sizes instead of waiting for an event, so a turned device is caught as well once its
// width and height change. The new size is stored before the layout, which then runs once per
// change.
void GameView::LateUpdate()
{
    if (engine::Screen::Width() == laidOutWidth && engine::Screen::Height() == laidOutHeight) return;
    laidOutWidth = engine::Screen::Width();
    laidOutHeight = engine::Screen::Height();
    ReorganiseGameView(OrientationManager::CurrentOrientation());
}

void GameView::ReorganiseGameView(engine::ScreenOrientation orientation)
{
    SetupCamera(orientation);
    UpdateStackPositions(orientation, SettingsController::Instance().SettingsData().LeftHanded());
    // Comes last because the cards are placed from the piles' new positions. Before a game exists
    // there is nothing to rearrange.
    if (GameController::Instance().GameData()) GameController::Instance().RearrangeAllStacks();
}

engine::Routine GameView::ReorganiseGameViewIE(engine::ScreenOrientation orientation)
{
    co_await engine::EndOfFrame{};
    SetupCamera(orientation);
    co_await engine::EndOfFrame{};
    co_await engine::NextFrame{};
    // The hand is read after the waits, so a change made meanwhile counts, whereas the orientation
    // is the one passed in when the routine started.
    UpdateStackPositions(orientation, SettingsController::Instance().SettingsData().LeftHanded());
    if (GameController::Instance().GameData()) GameController::Instance().RearrangeAllStacks();
}

// Translates the clicked view back to its pile type; a view that is not in the map raises no
// event.
void GameView::OnStackClicked(StackView* stackView)
{
    if (stackClickEventHandler.IsEmpty()) return;
    for (const auto& [type, view] : stackViews) {
        if (view.Get() == stackView) {
            stackClickEventHandler.Invoke(type);
            return;
        }
    }
}

// Ignores the event's value and lays the table out from the stored setting, which must therefore
// already be updated when the event is raised.
void GameView::OnLeftHandChanged(SettingsItem /*item*/, bool /*leftHanded*/)
{
    ReorganiseGameView(OrientationManager::CurrentOrientation());
}

void GameView::UpdateCardBackTheme(SettingsItem /*item*/, int /*themeID*/)
{
    CardManager* cards = CardManager::Instance();
    if (!cards) return;
    const engine::Sprite back = CardManager::GetBackFaceSpriteForCard();
    for (int id = 0; id < cards->ViewCount(); ++id) {
        CardView3D* view = cards->GetView(id);
        CardModel* model = cards->GetModel(id);
        if (!view) continue;
        view->UpdateBackSprite(back);
        // A face-down card has the back picture on its front side too, so both sides have to
        // change together, or a flip would briefly show the old theme.
        if (model && model->IsFacedDown) view->UpdateFrontSprite(back);
    }
}

void GameView::UpdateCardFrontTheme(SettingsItem /*item*/, int /*themeID*/)
{
    CardManager* cards = CardManager::Instance();
    if (!cards) return;
    for (int id = 0; id < cards->ViewCount(); ++id) {
        CardView3D* view = cards->GetView(id);
        CardModel* model = cards->GetModel(id);
        // Face-down cards are passed over because a face here would expose them. They get the new
        // theme's face from RevealCard when they turn up.
        if (view && model && !model->IsFacedDown) view->UpdateFrontSprite(CardManager::GetFrontFaceSpriteForCard(*model));
    }
}

void GameView::EndGame(float /*delay*/)
{
    // The challenge flag is read now and carried through the animations and the interstitial, so
    // the result still belongs to the game that has just ended.
    StartRoutine(CDelayedDisplayGameResult(GameController::Instance().IsCurrentGameDailyChallenge()));
}

engine::Routine GameView::CDelayedDisplayGameResult(bool isChallenge)
{
    GameModel* game = GameController::Instance().GameData();
    CardManager* cards = CardManager::Instance();
    if (!game || !cards) co_return;
    // The key picks both the pile to show and its shape: 3 shows pile 3 as clubs. A key outside 1
    // to 4 falls back to EXPLODE.
    const int key = UseDebugAnimatedStack ? ToIndex(DebugAnimatedStack) : engine::Random::Range(1, 5);
    static constexpr AnimationType shapes[4] = {AnimationType::SHAPE_HEART, AnimationType::SHAPE_SPADES,
                                                AnimationType::SHAPE_CLUBS, AnimationType::SHAPE_DIAMOND};
    const AnimationType animation = key >= 1 && key <= 4 ? shapes[key - 1] : AnimationType::EXPLODE;
    auto viewsOf = [&](StackType type) {
        CardList list;
        for (CardModel* card : game->GetStack(type).Cards) list.emplace_back(cards->GetView(card->Id));
        // Reversed so that the last card of the pile leads the list.
        std::reverse(list.begin(), list.end());
        return list;
    };
    std::vector<CardList> hidden;
    // Runs over pile numbers 1 to 13 and leaves out the chosen one, whose cards form the shape.
    for (int value = 1; value <= 13; ++value) {
        if (value != key) hidden.push_back(viewsOf(static_cast<StackType>(value)));
    }
    BaseAnimation::HideCards(hidden, animation);
    const CardList shown = IsValidStackType(key) ? viewsOf(static_cast<StackType>(key)) : CardList{};
    // PlayAnimation returns its length in seconds, and waiting that long keeps the closing
    // explosion from starting over the shape.
    co_await engine::WaitForSeconds{BaseAnimation::PlayAnimation(shown, animation)};
    CardList all;
    // Gathers the cards by id instead of by pile, so those hidden above take part again.
    for (int id = 0; id < cards->ViewCount(); ++id) all.emplace_back(cards->GetView(id));
    co_await engine::WaitForSeconds{BaseAnimation::PlayAnimation(all, AnimationType::EXPLODE)};
    // The result waits for the interstitial offered before it (or follows at once without one).
    korvet::KorvetAdsWrapper::ShowEndGameInterstitial([isChallenge] { DisplayGameResult(isChallenge); });
}

// Runs from the interstitial's callback without needing this object, which may be gone by then.
// That is why the game and the UI are looked up afresh.
void GameView::DisplayGameResult(bool isChallenge)
{
    GameModel* game = GameController::Instance().GameData();
    // The rating event comes when the interstitial has closed (or at once without one).
    if (korvet::IAppRating* rating = korvet::AppRating::Instance()) rating->RegisterEventAndTryToShowPopup();
    if (isChallenge || !game) {
        // Nothing is shown, but whoever waits for the end popup to close must still hear of it.
        EndGamePopup::CloseEvent().Invoke();
        return;
    }
    UIManager* ui = UIManager::Instance();
    BasePopup* popup = ui ? ui->OpenPopup(PopupType::END_GAME, true) : nullptr;
    // The cast of a null popup is null as well, so one branch covers a missing UI, a popup that
    // did not open and one of another type. The close event is raised there too, or its listeners
    // would wait for a popup that never appeared.
    if (auto* end = dynamic_cast<EndGamePopup*>(popup)) {
        end->Initialize(game->gameSettings);
    } else {
        engine::Log::Warning("GameView: the end-of-game popup could not be opened");
        EndGamePopup::CloseEvent().Invoke();
    }
}

void GameView::DelayedWizardMove(float delay)
{
    StartRoutine(WizardAfter(delay));
}

engine::Routine GameView::WizardAfter(float delay)
{
    co_await engine::WaitForSeconds{delay};
    // Called after the wait, so the controller acts on the board as it stands then, not as it was
    // when the delay began.
    GameController::Instance().TryMoveWizard();
}

} // namespace solitaire
