/*
 * Builds the game scene and its popups in code instead of loading them from scene files. Register
 * comes first: it registers a builder for each popup in both orientations, sets the handler for
 * failed mail links and hands the scene's builder to the scene manager. Build then creates the
 * camera, the stacks of the board, the managers, both HUDs and the popup canvas, and connects them
 * through the fields of the view and manager components. The popup builders are only stored at
 * registration, so their texts are looked up when a builder runs.
 */
#include "game/view/GameScene.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/board/BackgroundView.h"
#include "game/view/board/BoardLayout.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/view/board/InputProvider3D.h"
#include "game/view/board/ScreenDarker.h"
#include "game/view/board/StackView.h"
#include "game/view/board/SwipeProvider.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/themes/AudioManager.h"
#include "game/view/themes/SpriteLocalization.h"
#include "game/view/popups/CaliforniaPopups.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/PopupTemplateProvider.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/popups/StatisticsPopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "game/view/ui/UiKit.h"
#include "korvet/adsmodule/MediumBannerDisplayer.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/crosspromo/FeaturedIcon.h"
#include "korvet/crosspromo/MiniStore.h"
#include "korvet/crosspromo/MoreGamesStrip.h"
#include "korvet/native/NativePopups.h"
#include "korvet/utilities/safearea/SafeAreaRectTransformResizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Collider2D.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace solitaire {

namespace {

using korvet::StringIds;
using engine::Vector2;

std::string T(StringIds id) { return GameTexts::Get(id); }

// Every orientation value other than Portrait takes the landscape branch.
bool Portrait() { return OrientationManager::CurrentOrientation() == engine::ScreenOrientation::Portrait; }

// A centred dialog panel with a title; the popup component goes on the root.
engine::GameObject& Dialog(engine::GameObject& root, Vector2 size, const std::string& title)
{
    // Both anchors lie on the parent's centre, so the size delta is the panel's full size and the
    // panel stays centred whatever the screen's shape.
    engine::RectTransform& rect = engine::EnsureRectTransform(root);
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    ui::Panel(root, ui::Look::Panel());
    // Without a title no "Title" child exists, so a builder that looks it up by name must pass a
    // text.
    if (title.empty()) return root;
    // Hung from the panel's top edge, so it stays there when the height differs. It is 40 units
    // narrower than the panel: 480 wide on a panel of 520.
    engine::GameObject& titleObject = ui::Rect("Title", &root.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {size.x - 40.0f, 60.0f});
    // One line: a long title (German) takes a smaller size rather than a second line.
    engine::Text& label = ui::Label(titleObject, "<b>" + title + "</b>", 34.0f);
    label.wrap = false;
    label.autoSize = true;
    label.maxFontSize = 34.0f;
    label.minFontSize = 20.0f;
    return root;
}

// The position counts from the panel's centre, with y upwards. The label is returned so that the
// caller can keep it or change its font limits; several builders pass an empty text and store the
// label in their popup.
engine::Text& Body(engine::GameObject& root, Vector2 position, Vector2 size, const std::string& text, float fontSize)
{
    engine::GameObject& body = ui::Rect("Body", &root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return ui::Label(body, text, fontSize);
}

// The picture of an empty pile: a card outline, with its suit on a foundation and the recycle
// arrow on the stock.
std::string EmptyMarkSprite(StackType type)
{
    // The default covers the waste and the tableau piles, which share the plain outline.
    switch (type) {
    case StackType::Buy: return "Board/stock_recycle";
    case StackType::Hearts: return "Board/foundation_hearts";
    case StackType::Spades: return "Board/foundation_spades";
    case StackType::Clubs: return "Board/foundation_clubs";
    case StackType::Diamonds: return "Board/foundation_diamonds";
    default: return "Board/pile_empty";
    }
}

// Registers the builder under a path such as "Popups/Portrait/RulesPopup" and notes that path in
// the slot of its popup type. The list must already have PopupType::COUNT entries, since the slot
// is indexed directly and the list is not grown here.
void RegisterPopup(const std::string& orientation, PopupType type, const char* name, engine::PrefabBuilder builder,
                   std::vector<std::string>& list)
{
    const std::string resource = "Popups/" + orientation + "/" + name;
    engine::Prefabs::Register(resource, std::move(builder));
    list[static_cast<std::size_t>(type)] = resource;
}

// Registers the full set of popups for one orientation and returns their resource paths, indexed
// by popup type. The argument is both a part of the path and the switch for the taller lists;
// apart from that height the two orientations share the same layouts.
std::vector<std::string> RegisterOrientation(const std::string& o)
{
    // The list popups are as tall as the screen lets them be: more rows show at once on a phone.
    const float listExtra = o == "Portrait" ? 220.0f : 0.0f;
    // A type that is not registered below keeps an empty path.
    std::vector<std::string> list(static_cast<std::size_t>(PopupType::COUNT));
    RegisterPopup(o, PopupType::NEW_GAME_ANDROID, "NewGamePopup", [](engine::GameObject& root) {
        // Half of the 360 height is 180. The lowest button is centred at -140 and 60 high, so it
        // ends at -170, inside the panel by 10.
        Dialog(root, {520.0f, 360.0f}, T(StringIds::NewGameTitle));
        auto& popup = root.AddComponent<NewGamePopup>();
        root.AddComponent<korvet::MediumBannerDisplayer>();
        popup.popupHeightWithoutBanner = 360.0f;
        popup.popupHeightWithBanner = 800.0f;   // the advert below the buttons
        popup.newGameButton = &ui::TextButton("NewGame", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, 30.0f}, {380.0f, 70.0f}, T(StringIds::StartNewGame));
        popup.restartButton = &ui::TextButton("Replay", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, -55.0f}, {380.0f, 70.0f}, T(StringIds::ReplayGame), ui::Look::Neutral());
        popup.cancelButton = &ui::TextButton("Cancel", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, -140.0f}, {380.0f, 60.0f}, T(StringIds::Close), ui::Look::Neutral(), 26.0f);
    }, list);
    RegisterPopup(o, PopupType::QUIT_GAME_ANDROID, "QuitGamePopup", [](engine::GameObject& root) {
        // No title of its own: the question's text opens with it.
        Dialog(root, {520.0f, 380.0f}, "");
        auto& popup = root.AddComponent<QuitGamePopup>();
        root.AddComponent<korvet::MediumBannerDisplayer>();
        popup.popupHeightWithoutBanner = 380.0f;
        popup.popupHeightWithBanner = 820.0f;
        popup.infoPanel = &Body(root, {0.0f, 45.0f}, {470.0f, 230.0f}, "", 28.0f);
        popup.infoPanel->autoSize = true;   // a long question (German) takes a smaller size
        popup.infoPanel->maxFontSize = 28.0f;
        popup.infoPanel->minFontSize = 16.0f;
        // The two buttons are 220 wide and centred 117 to either side, which leaves a gap of 14
        // between them and puts their outer edges at 227, inside the half width of 260.
        popup.quitGameButton = &ui::TextButton("Quit", &root.GetTransform(), {0.5f, 0.5f}, {-117.0f, -120.0f}, {220.0f, 70.0f}, T(StringIds::QuitGame));
        popup.cancelButton = &ui::TextButton("Cancel", &root.GetTransform(), {0.5f, 0.5f}, {117.0f, -120.0f}, {220.0f, 70.0f}, T(StringIds::Close), ui::Look::Neutral());
        // Side by side they are narrow: a long word takes a smaller size, not a broken line.
        for (engine::Button* button : {popup.quitGameButton.Get(), popup.cancelButton.Get()})
            if (engine::Text* label = ui::ButtonLabel(*button)) label->wrap = false;
    }, list);
    RegisterPopup(o, PopupType::NOTIFICATION, "NotificationPopup", [](engine::GameObject& root) {
        Dialog(root, {520.0f, 160.0f}, "");
        auto& popup = root.AddComponent<NotificationPopup>();
        // One assignment sets both animations, so the popup leaves the way it came.
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::FADE;
        popup.notificationLocalisedContent = &Body(root, {0.0f, -10.0f}, {480.0f, 100.0f}, "", 30.0f);
    }, list);
    // The extra height is captured by value because the stored builder runs after
    // RegisterOrientation has returned; a reference would dangle by then. The settings and
    // statistics builders do the same.
    RegisterPopup(o, PopupType::RULES, "RulesPopup", [listExtra](engine::GameObject& root) {
        Dialog(root, {620.0f, 780.0f + listExtra}, T(StringIds::Rules));
        auto& popup = root.AddComponent<RulesPopup>();
        popup.loadFromFile = true;
        popup.textSize = 20;
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
        // The text area grows by the same amount as the panel, so the room for title and button
        // stays fixed. Without the extra the panel reaches from -390 to 390 and the text from -290
        // to 310: 80 units remain above for the title and 100 below for the close button.
        popup.textDisplayer = &Body(root, {0.0f, 10.0f}, {570.0f, 600.0f + listExtra}, "", 20.0f);
        popup.closeButton = &ui::TextButton("Close", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 44.0f}, {240.0f, 56.0f}, T(StringIds::Close), ui::Look::Neutral());
    }, list);
    RegisterPopup(o, PopupType::GAME_BLOCKED, "GameBlockedPopup", [](engine::GameObject& root) {
        Dialog(root, {520.0f, 460.0f}, T(StringIds::NoMoreMoves));
        auto& popup = root.AddComponent<GameBlockedPopup>();
        root.AddComponent<korvet::MediumBannerDisplayer>();
        // Four buttons, 80 apart from 80 down to -160. The last is 60 high and ends at -190,
        // inside the half height of 230.
        popup.newGameButton = &ui::TextButton("NewGame", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, 80.0f}, {380.0f, 66.0f}, T(StringIds::StartNewGame));
        popup.restartButton = &ui::TextButton("Replay", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {380.0f, 66.0f}, T(StringIds::ReplayGame), ui::Look::Neutral());
        popup.wizardButton = &ui::TextButton("Magic", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, -80.0f}, {380.0f, 66.0f}, T(StringIds::Magic), ui::Look::Neutral());
        popup.closeButton = &ui::TextButton("Close", &root.GetTransform(), {0.5f, 0.5f}, {0.0f, -160.0f}, {380.0f, 60.0f}, T(StringIds::Close), ui::Look::Neutral(), 26.0f);
    }, list);
    RegisterPopup(o, PopupType::END_GAME, "EndGamePopup", [](engine::GameObject& root) {
        Dialog(root, {600.0f, 720.0f}, T(StringIds::YouWin));
        auto& popup = root.AddComponent<EndGamePopup>();
        root.AddComponent<korvet::MediumBannerDisplayer>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_BOTTOM;
        // Dialog names its title object "Title". The result of Find is used at once, so this
        // builder depends on that name and on a title text that is not empty.
        popup.header = root.GetTransform().Find("Title")->GetGameObject().GetComponent<engine::Text>();
        // Centred at 130 and 240 high, the table takes 10 to 250. The icon strip below it takes
        // -140 to -20, and the buttons hang from the panel's bottom edge, the upper one reaching
        // -187.
        engine::GameObject& table = ui::Rect("Results", &root.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 130.0f}, {560.0f, 240.0f});
        auto& results = table.AddComponent<GameResults>();
        // Three columns (row names, this game, the best) over four lines (headers, score, time, moves).
        const float xs[3] = {-180.0f, 10.0f, 180.0f};
        // The lines are 60 apart and the cells 54 high, which leaves 6 between them. The columns
        // fit the 560 width as well: the row names take -275 to -85, this game -75 to 95 and the
        // best 95 to 265.
        const float ys[4] = {90.0f, 30.0f, -30.0f, -90.0f};
        // Makes one empty label cell at a grid position. It returns the object rather than the
        // label because the results component holds its value cells as objects and its headers as
        // texts. The table is captured by reference, which holds because the cells are all made
        // before this builder ends.
        auto cell = [&table](const char* name, float x, float y, float width) -> engine::GameObject& {
            engine::GameObject& object = ui::Rect(name, &table.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {width, 54.0f});
            engine::Text& label = ui::Label(object, "", 26.0f);
            label.autoSize = true;
            label.maxFontSize = 30.0f;
            label.minFontSize = 12.0f;
            label.wrap = true;
            return object;
        };
        auto text = [](engine::GameObject& object) { return object.GetComponent<engine::Text>(); };
        results.gameColHeader = text(cell("ThisGame", xs[1], ys[0], 170.0f));
        results.bestColHeader = text(cell("Best", xs[2], ys[0], 170.0f));
        results.scoreRowHeader = text(cell("ScoreHeader", xs[0], ys[1], 190.0f));
        results.timeRowHeader = text(cell("TimeHeader", xs[0], ys[2], 190.0f));
        results.moveRowHeader = text(cell("MovesHeader", xs[0], ys[3], 190.0f));
        // The row names line up on the left; the headers and values keep the alignment their label
        // was made with.
        for (engine::Text* t : {results.scoreRowHeader.Get(), results.timeRowHeader.Get(), results.moveRowHeader.Get()}) {
            t->alignment = engine::TextAnchor::MiddleLeft;
        }
        results.gameScore = &cell("GameScore", xs[1], ys[1], 170.0f);
        results.gameTime = &cell("GameTime", xs[1], ys[2], 170.0f);
        results.gameMoves = &cell("GameMoves", xs[1], ys[3], 170.0f);
        results.bestScore = &cell("BestScore", xs[2], ys[1], 170.0f);
        results.bestTime = &cell("BestTime", xs[2], ys[2], 170.0f);
        results.bestMoves = &cell("BestMoves", xs[2], ys[3], 170.0f);
        // The badge: the ribbon icon and the new-record words on a gold band.
        results.NewRecordTemplate = [](engine::GameObject& badge) {
            engine::RectTransform& rect = engine::EnsureRectTransform(badge);
            rect.SetAnchorMin({0.5f, 0.5f});
            rect.SetAnchorMax({0.5f, 0.5f});
            rect.SetSizeDelta({180.0f, 56.0f});
            ui::Panel(badge, {0.55f, 0.40f, 0.05f, 1.0f}).raycastTarget = false;
            engine::GameObject& icon = ui::Rect("Icon", &badge.GetTransform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {26.0f, 0.0f}, {48.0f, 48.0f});
            ui::Panel(icon, engine::Color::White(), "UI/badge_record").raycastTarget = false;
            // Stretched over the badge, less 56 in width, and moved 24 to the right: on a badge of
            // 180 the words take 52 to 176. The icon is 48 wide around 26 and ends at 50, so the
            // two do not overlap.
            engine::GameObject& words = ui::Rect("Text", &badge.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {24.0f, 0.0f}, {-56.0f, -4.0f});
            engine::Text& label = ui::Label(words, "<b>" + T(StringIds::NewRecord) + "</b>", 22.0f, {1.0f, 0.87f, 0.35f, 1.0f});
            label.wrap = true;
            label.autoSize = true;
            label.maxFontSize = 22.0f;
            label.minFontSize = 11.0f;
        };
        popup.results = &results;
        // The studio's other games between the results and the buttons.
        korvet::UiMoreGamesIconsPanel& strip = korvet::UiMoreGamesIconsPanel::BuildInScene(root.GetTransform(), 560.0f, 120.0f);
        engine::EnsureRectTransform(strip.GetGameObject()).SetAnchoredPosition({0.0f, -80.0f});
        popup.iconsPanel = &strip;
        popup.iconsPanelInitializer = strip.GetComponent<korvet::UiMoreGamesIconsPanelInitializer>();
        popup.newGameButton = &ui::TextButton("NewGame", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 140.0f}, {380.0f, 66.0f}, T(StringIds::NewGame));
        popup.restartButton = &ui::TextButton("Replay", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 60.0f}, {380.0f, 66.0f}, T(StringIds::ReplayThisGame), ui::Look::Neutral());
        // The share button beside them: the app's share picture, or the messaging app it goes to.
        engine::Button& share = ui::TextButton("Share", &root.GetTransform(), {0.5f, 0.0f}, {245.0f, 100.0f}, {84.0f, 146.0f}, T(StringIds::Share), ui::Look::Neutral(), 18.0f);
        // The caption moves to the foot of the button to free the room above for the picture: 6
        // above the bottom edge, 30 high and 8 narrower than the button. The button itself is 146
        // high around 100, so it spans 27 to 173, exactly the height of the two buttons beside it.
        if (engine::Text* label = ui::ButtonLabel(share)) {
            engine::RectTransform& rect = engine::EnsureRectTransform(label->GetGameObject());
            rect.SetAnchorMin({0.0f, 0.0f});
            rect.SetAnchorMax({1.0f, 0.0f});
            rect.SetPivot({0.5f, 0.0f});
            rect.SetAnchoredPosition({0.0f, 6.0f});
            rect.SetSizeDelta({-8.0f, 30.0f});
        }
        // Hung from the button's top, the picture takes 14 to 78 below it. The caption's upper
        // edge lies 110 below the top, so picture and words stay apart.
        engine::GameObject& icon = ui::Rect("Icon", &share.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -46.0f}, {64.0f, 64.0f});
        popup.appIcon = &ui::Panel(icon, engine::Color::White(), "UI/share");
        // The picture lies over the button, so it must let the press through.
        popup.appIcon.Get()->raycastTarget = false;
        popup.friendButton = &share;
    }, list);
    RegisterPopup(o, PopupType::SETTINGS, "SettingsPopup", [listExtra](engine::GameObject& root) {
        Dialog(root, {620.0f, 780.0f + listExtra}, T(StringIds::Settings));
        auto& popup = root.AddComponent<SettingsPopup>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
        // The same room as the rules text: the list grows with the panel and keeps clear of the
        // title and the close button.
        popup.scrollViewContent = &ui::ScrollList(&root.GetTransform(), {0.0f, 10.0f}, {600.0f, 600.0f + listExtra});
        popup.closeButton = &ui::TextButton("Close", &root.GetTransform(), {0.5f, 0.0f}, {0.0f, 44.0f}, {240.0f, 56.0f}, T(StringIds::Close), ui::Look::Neutral());
        using S = SettingsItem;
        using F = SettingFieldType;
        // The rows the desktop can act on, with the icons of the store row.
        for (const char* game : {"freecell", "sudoku", "mahjong", "wordlantern", "spider", "pyramid", "chess", "jigsaw"}) {
            // Gives names such as "CrossPromo/Icons/icon_chess", in the order of the list above.
            popup.ganeIcons.push_back(std::string("CrossPromo/Icons/icon_") + game);
        }
        // One entry per row, grouped under header rows. The headers carry the contact item too, so
        // code that looks at a row must test its field type before its item; otherwise a header
        // would pass for the contact row.
        popup.fields = {
            {true, StringIds::GameStyle, F::HEADER, S::CONTACT},
            {true, StringIds::Sound, F::TOOGLE, S::SOUND},
            {true, StringIds::Draw3Cards, F::TOOGLE, S::CARD_DRAWED},
            {true, StringIds::LeftHanded, F::TOOGLE, S::LEFT_HAND},
            {true, StringIds::HintMagic, F::TOOGLE, S::HINTS_JOKER},
            {true, StringIds::TimeMoves, F::TOOGLE, S::TIME_MOVES},
            {true, StringIds::VegasScore, F::TOOGLE, S::VEGAS_SCORE},
            {true, StringIds::VegasCumulative, F::TOOGLE, S::VEGAS_CUMULATIVE},
            {true, StringIds::WinningDeal, F::TOOGLE, S::WINNING_DEALS},
            {true, StringIds::Theme, F::HEADER, S::CONTACT},
            {true, StringIds::Background, F::SWITCH, S::BOARD_THEME},
            {true, StringIds::CardBack, F::SWITCH, S::CARD_BACK_THEME},
            {true, StringIds::CardFront, F::SWITCH, S::CARD_FRONT_THEME},
            {true, StringIds::Information, F::HEADER, S::CONTACT},
            {true, StringIds::Statistics, F::CLICK, S::STATISTICS},
            {true, StringIds::Rules, F::CLICK, S::RULES},
            {true, StringIds::ContactUs, F::CLICK, S::CONTACT},
            {true, StringIds::Share, F::CLICK, S::SHARE},
            {true, StringIds::ConsentAndPrivacy, F::CLICK, S::PRIVACY},
            {true, StringIds::CPMoreGames, F::CLICK, S::STORE},
            {true, StringIds::Version, F::CLICK, S::VERSION},
        };
    }, list);
    RegisterPopup(o, PopupType::STATISTICS, "StatisticsPopup", [listExtra](engine::GameObject& root) {
        Dialog(root, {620.0f, 780.0f + listExtra}, T(StringIds::Statistics));
        auto& popup = root.AddComponent<StatisticsPopup>();
        popup.appearAnimType = popup.disappearAnimType = PopupAnimationType::SWIPE_LEFT;
        popup.scrollViewContent = &ui::ScrollList(&root.GetTransform(), {0.0f, 10.0f}, {600.0f, 600.0f + listExtra});
        // Close and clear are 230 wide and centred 130 to either side, which leaves 30 between
        // them.
        popup.closeButton = &ui::TextButton("Close", &root.GetTransform(), {0.5f, 0.0f}, {-130.0f, 44.0f}, {230.0f, 56.0f}, T(StringIds::Close), ui::Look::Neutral());
        popup.clearButton = &ui::TextButton("Clear", &root.GetTransform(), {0.5f, 0.0f}, {130.0f, 44.0f}, {230.0f, 56.0f}, T(StringIds::ResetStatistics));
        using F = StatisticsPopup::StatisticFieldType;
        using C = StatisticsPopup::StatisticCategoryType;
        // Gives 28 entries, 14 for each draw mode. The category entry comes first in each group,
        // so it heads the figures that follow it.
        for (C c : {C::DRAW_1, C::DRAW_3}) {
            for (F f : {F::CATEGORY, F::GAME_COUNT, F::GAME_WON_COUNT, F::BEST_TIME, F::WORST_TIME, F::AVERAGE_TIME,
                        F::BEST_MOVES, F::WORST_MOVE, F::WIN_NO_UNDO, F::WIN_NO_MAGIC, F::BEST_STANDARD_SCORE,
                        F::BEST_VEGAS_SCORE, F::CURRENT_WINNING_STREAK, F::BEST_WINNING_STREAK}) {
                popup.Items.push_back({true, f, c});
            }
        }
    }, list);
    // These three popups bring their own template functions. The same function is registered under
    // both orientation paths, so their layout does not depend on the argument of this function.
    RegisterPopup(o, PopupType::PRIVACY, "PrivacyPopup", CCPAPanelControllerAlternative::BuildTemplate, list);
    RegisterPopup(o, PopupType::CALIFORNIA, "CaliforniaPopup", CCPAZipViewController::BuildTemplate, list);
    RegisterPopup(o, PopupType::ALLOW_SEND_DATA, "SellDataPopup", CCPASellDataViewController::BuildTemplate, list);
    return list;
}

// Builds the bars and buttons of one HUD under the given parent and stores them in the manager's
// fields. The parent is the canvas itself in portrait and the safe area panel in landscape; the
// flag chooses the text sizes, the way values are shown and the place of the more-games button.
void BuildHud(HUDManager& hud, engine::Transform& canvas, bool portrait)
{
    // Anchored along the parent's whole top edge, 80 high and centred 40 below it, so the bar
    // touches the edge exactly.
    engine::GameObject& top = ui::Rect("TopHUD", &canvas, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -40.0f}, {0.0f, 80.0f});
    ui::Panel(top, {0.0f, 0.0f, 0.0f, 0.35f});
    hud.topHUD = &engine::EnsureRectTransform(top);
    hud.topHUDHeaderSize = portrait ? 20 : 22;
    hud.topHUDValueSize = portrait ? 28 : 30;
    hud.valueInline = !portrait;
    const char* names[3] = {"Score", "Time", "Moves"};
    // Points at the manager's own handles so that the loop can fill them. The order must match the
    // names above, or a label would show another figure.
    engine::Handle<engine::Text>* labels[3] = {&hud.scoreUI, &hud.timeUI, &hud.movesUI};
    for (int i = 0; i < 3; ++i) {
        // Each label fills a third of the bar through its anchors: for i = 1 they run from 1/3 to
        // 2/3. The zero size adds no margin, so the thirds follow any screen width.
        engine::GameObject& line = ui::Rect(names[i], &top.GetTransform(), {(i + 0.0f) / 3.0f, 0.0f}, {(i + 1.0f) / 3.0f, 1.0f}, {}, {});
        *labels[i] = &ui::Label(line, "", 26.0f);
    }
    engine::GameObject& ribbonObject = ui::Rect("Ribbon", &canvas, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 110.0f});
    // With the pivot on its lower edge the ribbon stands on the bottom of its parent and grows
    // upwards. A centred pivot would put half of its height below the screen.
    engine::EnsureRectTransform(ribbonObject).SetPivot({0.5f, 0.0f});
    engine::Image& background = ui::Panel(ribbonObject, {1.0f, 1.0f, 1.0f, 1.0f});
    auto& ribbon = ribbonObject.AddComponent<HUDButtonsNormal>();
    ribbon.Background = &background;
    // Ties a button's name, picture and caption to the ribbon field that receives it, so one loop
    // can build all five.
    struct Entry { const char* name; const char* icon; StringIds label; engine::Handle<engine::Button>* slot; };
    const Entry entries[5] = {
        {"Settings", "HUD/settings", StringIds::Settings, &ribbon.settingsButton},
        {"NewGame", "HUD/new_game", StringIds::NewGame, &ribbon.newGameButton},
        {"Magic", "HUD/magic", StringIds::Magic, &ribbon.jokerButton},
        {"Hint", "HUD/hint", StringIds::Hint, &ribbon.hintButton},
        {"Undo", "HUD/undo", StringIds::Undo, &ribbon.undoButton},
    };
    for (int i = 0; i < 5; ++i) {
        // The centres of five equal columns, from 0.1 to 0.9. On the portrait reference width of
        // 540 they are 108 apart, which leaves 24 between buttons 84 wide.
        const float x = (static_cast<float>(i) + 0.5f) / 5.0f;
        // Hung from the ribbon's top: a ribbon grown over a bottom cut-out keeps them above it.
        engine::GameObject& button = ui::Rect(entries[i].name, &ribbonObject.GetTransform(), {x, 1.0f}, {x, 1.0f}, {0.0f, -54.0f}, {84.0f, 96.0f});
        // An invisible panel over the whole 84 by 96 button takes the presses, so the player need
        // not hit the picture itself. The icon takes no raycasts but is the button's target
        // graphic, so the pressed state shows on what can be seen.
        engine::Image& hit = ui::Panel(button, engine::Color::Clear());
        auto& b = button.AddComponent<engine::Button>();
        engine::GameObject& icon = ui::Rect("Icon", &button.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -32.0f}, {60.0f, 60.0f});
        engine::Image& iconImage = ui::Panel(icon, engine::Color::White(), entries[i].icon);
        iconImage.raycastTarget = false;
        b.targetGraphic = &iconImage;
        (void)hit;
        engine::GameObject& label = ui::Rect("Label", &button.GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {110.0f, 28.0f});
        // Long words ("Einstellungen") shrink rather than break across two lines.
        engine::Text& caption = ui::Label(label, T(entries[i].label), 18.0f);
        caption.autoSize = true;
        caption.maxFontSize = 18.0f;
        caption.minFontSize = 10.0f;
        *entries[i].slot = &b;
    }
    hud.HUDNormal = &ribbon;
    // The more-games button: the featured app's icon above its caption, hidden until the
    // cross-promotion module is ready; under the top bar's right end on a tablet, above the
    // ribbon's left end on a phone (the stock takes the top right there), riding on the ribbon's
    // top edge as the ribbon grows over a bottom cut-out.
    const Vector2 moreAnchor = portrait ? Vector2{0.0f, 1.0f} : Vector2{1.0f, 1.0f};
    // Measured from the anchor to the button's centre. In portrait, half of 88 is 44, so 50 leaves
    // 6 at the left, and 61 leaves 15 above the ribbon. In landscape, -52 leaves 8 at the right,
    // and -130 puts the upper edge at -84, just under the bar of 80.
    const Vector2 morePosition = portrait ? Vector2{50.0f, 61.0f} : Vector2{-52.0f, -130.0f};
    engine::Transform* moreParent = portrait ? &ribbonObject.GetTransform() : &canvas;
    engine::GameObject& more = ui::Rect("MoreGames", moreParent, moreAnchor, moreAnchor, morePosition, {88.0f, 92.0f});
    engine::Image& moreHit = ui::Panel(more, {0.0f, 0.0f, 0.0f, 0.35f});
    auto& moreButton = more.AddComponent<engine::Button>();
    // Here the background can be seen, so it serves as both press area and target graphic.
    moreButton.targetGraphic = &moreHit;
    engine::GameObject& moreIcon = ui::Rect("Icon", &more.GetTransform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -34.0f}, {60.0f, 60.0f});
    engine::Image& moreIconImage = ui::Panel(moreIcon, engine::Color::White(), "HUD/more_games");
    moreIconImage.raycastTarget = false;
    engine::GameObject& moreLabel = ui::Rect("Label", &more.GetTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 13.0f}, {86.0f, 22.0f});
    engine::Text& moreCaption = ui::Label(moreLabel, T(StringIds::CPMoreGames), 15.0f);
    moreCaption.autoSize = true;
    moreCaption.maxFontSize = 15.0f;
    moreCaption.minFontSize = 8.0f;
    more.AddComponent<korvet::SettingsFeaturedIconHandler>().image = &moreIconImage;
    hud.miniStoreButton = &moreButton;
}

// Makes one orientation's HUD with a canvas and scaler of its own, so each keeps its own reference
// resolution whatever the screen's orientation is when the scene is built.
HUDManager& BuildHudCanvas(engine::Transform& parent, bool portrait, engine::Handle<engine::Image>& background)
{
    engine::GameObject& canvasObject = engine::CreateUiObject(portrait ? "PortraitHUD" : "LandscapeHUD", &parent);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 0;
    auto& scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The positions and sizes in BuildHud are in units of this resolution; changing it rescales
    // the whole HUD.
    scaler.referenceResolution = portrait ? Vector2{540.0f, 960.0f} : Vector2{1280.0f, 800.0f};
    // The group the HUD blocks its buttons with while the table plays a sequence.
    canvasObject.AddComponent<engine::CanvasGroup>();
    // The table background is a canvas of its own, drawn before the world.
    auto& hud = canvasObject.AddComponent<HUDManager>();
    // Out of the screen's cut-outs: in portrait the bars clear the top and bottom ones themselves;
    // in landscape the HUD lies in a panel fitted to the safe area, away from a side notch.
    engine::Transform* content = &canvasObject.GetTransform();
    if (!portrait) {
        // Starts out stretched over the whole canvas. Bars, ribbon and more-games button all
        // become its children, so fitting this one panel moves the entire landscape HUD.
        engine::GameObject& safeArea = ui::Rect("SafeArea", content, {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
        content = &safeArea.GetTransform();
    }
    BuildHud(hud, *content, portrait);
    canvasObject.AddComponent<korvet::SafeAreaRectTransformResizer>();
    (void)background;
    return hud;
}

} // namespace

// Registers both orientations up front, so turning the screen needs no further registration. The
// two calls write to separate paths, so the order in which they run does not matter.
void GameScene::RegisterTemplates()
{
    PopupTemplateProvider::SetProviders(PopupTemplateProvider(RegisterOrientation("Portrait")),
                                        PopupTemplateProvider(RegisterOrientation("Landscape")));
}

// Makes the whole scene in one pass. Objects are created before the fields that point at them are
// set, and the board's stacks come before the managers and the HUD.
void GameScene::Build(engine::Scene& /*scene*/)
{
    const bool portrait = Portrait();
    // Created only when there is none yet, so building the scene again does not add a second one
    // beside a living one. The audio manager below follows the same rule.
    if (!korvet::ApplicationCallbackProvider::Instance()) {
        engine::GameObject::Create("ApplicationCallbacks").AddComponent<korvet::ApplicationCallbackProvider>();
    }
    // One bit for each layer that may take pointer input in the world: the cards and the stack
    // areas. Objects on other layers are left out of it.
    engine::PointerInput::Instance().worldLayerMask = (1 << CardView3D::CardLayer) | (1 << GameView::StackLayer);
    if (!AudioManager::Instance()) {
        // Set before the manager exists, so the manager has the switch from its start. The
        // function reads the setting on each call, so a change in the settings needs no new
        // registration.
        AudioManager::SetSoundSwitch([] { return SettingsController::Instance().SettingsData().SoundOn(); });
        engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
    }

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The table is the camera's clear colour: a world quad as large as the view would cost a
    // full-screen scaled blit every frame in the software renderer.
    camera.backgroundColor = {0.09f, 0.42f, 0.22f, 1.0f};
    // Far back on the z axis. The board lies near z = 0, and a smaller z is nearer to the camera.
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -1000.0f});

    engine::GameObject& boardObject = engine::GameObject::Create("GameView");
    auto& board = boardObject.AddComponent<GameView>();
    // Portrait takes its top row from the shared layout constants; landscape has its own numbers,
    // with the two rows closer together because the view is lower.
    const float topY = portrait ? BoardLayout::portraitTopRowY : 1.62f;
    const float tableauY = portrait ? 2.5f : 0.55f;
    // Each stack gets an area with an empty mark, a collider, pointer input and a view, and is
    // then made known to the board under its type.
    for (StackType type : StackUtility::StackTypes) {
        engine::GameObject& area = engine::GameObject::Create(std::string(StackTypeName(type)), &boardObject.GetTransform());
        // Must be one of the layers in the pointer mask set above, or presses on an empty stack
        // would go unnoticed.
        area.SetLayer(GameView::StackLayer);
        const bool pile = StackUtility::IsPile(type);
        // Only the row is chosen here: the tableau piles lie lower, all other stacks in the top
        // row. The x position is 0 for every stack at this point.
        area.GetTransform().SetPosition({0.0f, pile ? tableauY : topY, 0.0f});
        // The mark the empty pile shows, under its cards. The waste's lies where its top card
        // lands, fanned to the right of the pile's anchor.
        engine::GameObject& slot = engine::GameObject::Create("EmptyMark", &area.GetTransform());
        // Two steps of the fan, which is where the third of three open cards lies.
        if (type == StackType::Discard) slot.GetTransform().SetLocalPosition({2.0f * LayoutConstants::discardCardOffsetX, 0.0f, 0.0f});
        auto& marker = slot.AddComponent<engine::SpriteRenderer>();
        marker.sprite = engine::TextureCache::Instance().GetSprite(EmptyMarkSprite(type));
        marker.size = {CardView3D::Width, CardView3D::Height};
        auto& collider = area.AddComponent<engine::BoxCollider2D>();
        if (pile) {
            // Reaches from 0.4 above the pile's anchor to 7.6 below it, so that a long column of
            // cards still lies inside the area and a card can be dropped anywhere along it.
            collider.size = {BoardLayout::stackWidth, 8.0f};
            collider.offset = {0.0f, -3.6f};
        } else if (type == StackType::Discard) {
            // Wider by 0.4 and moved right by 0.2: the left edge stays on the card's edge and the
            // right one moves out by 0.4, towards the fanned cards.
            collider.size = {CardView3D::Width + 0.4f, CardView3D::Height};
            collider.offset = {0.2f, 0.0f};
        } else {
            collider.size = {CardView3D::Width, CardView3D::Height};
        }
        area.AddComponent<InputProvider3D>();
        auto& view = area.AddComponent<StackView>();
        board.AddStackView(type, view);
        if (type == StackType::Buy) {
            engine::GameObject& flag = engine::GameObject::Create("BuyStackFlag", &area.GetTransform());
            // Slightly nearer to the camera than the stack, so the cross is drawn over the recycle
            // mark.
            flag.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.5f});
            // Crosses out the stock's recycle arrow while the waste cannot go back to it.
            auto& flagRenderer = flag.AddComponent<engine::SpriteRenderer>();
            flagRenderer.sprite = engine::TextureCache::Instance().GetSprite("Board/stock_no_recycle");
            flagRenderer.size = {CardView3D::Width, CardView3D::Height};
            // Hidden at the start; the board holds the handle through which it can be shown.
            flag.SetActive(false);
            board.buyStackAvailableFlag = &flag;
        }
    }
    engine::GameObject& darker = engine::GameObject::Create("ScreenDarker");
    darker.AddComponent<engine::SpriteRenderer>();
    darker.AddComponent<ScreenDarker>();
    engine::GameObject::Create("CardManager").AddComponent<CardManager>();
    engine::GameObject::Create("SpriteLocalization").AddComponent<SpriteLocalization>();
    engine::GameObject::Create("SwipeProvider").AddComponent<SwipeProvider>();

    engine::GameObject& uiObject = engine::GameObject::Create("UIManager");
    auto& manager = uiObject.AddComponent<UIManager>();
    engine::Handle<engine::Image> unused;
    // Both HUDs are built whatever the current orientation is, so the manager has one for each at
    // any time.
    manager.portraitHUD = &BuildHudCanvas(uiObject.GetTransform(), true, unused);
    manager.landscapeHUD = &BuildHudCanvas(uiObject.GetTransform(), false, unused);
    // The table's picture per orientation, behind the cards; the board theme fills it in.
    manager.backgroundImagePortrait = &engine::GameObject::Create("BackgroundPortrait").AddComponent<BackgroundView>();
    manager.backgroundImageLandscape = &engine::GameObject::Create("BackgroundLandscape").AddComponent<BackgroundView>();

    engine::GameObject& popupCanvasObject = engine::CreateUiObject("PopupCanvas", &uiObject.GetTransform());
    auto& popupCanvas = popupCanvasObject.AddComponent<engine::Canvas>();
    // Above the HUD canvases, which have order 0, so an open popup and its dimmer cover the
    // buttons.
    popupCanvas.sortingOrder = 10;
    auto& scaler = popupCanvasObject.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Chosen by the orientation at the time of building. It bounds the dialog sizes above: the
    // portrait lists are 620 by 1000 and fit into 620 by 1100, the landscape ones are 780 high and
    // fit into 800.
    scaler.referenceResolution = portrait ? Vector2{620.0f, 1100.0f} : Vector2{1280.0f, 800.0f};
    manager.PopupCanvas = &popupCanvas;
    // Made before the safe area panel, so as the earlier sibling it is drawn behind the popups.
    engine::GameObject& dimmer = ui::Rect("PopupBackground", &popupCanvasObject.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    ui::Panel(dimmer, {0.0f, 0.0f, 0.0f, 0.55f});
    // A button over the whole screen takes the presses that miss the popup. Without a transition
    // the dimmer keeps its look when pressed.
    dimmer.AddComponent<engine::Button>().transition = engine::Selectable::Transition::None;
    dimmer.AddComponent<PopupBackground>();
    // The popups open in the safe area, the dimmer covers the whole screen.
    ui::Rect("SafeArea", &popupCanvasObject.GetTransform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {}, {});
    popupCanvasObject.AddComponent<korvet::SafeAreaRectTransformResizer>();
    // The cross-promotion mini store, over the popups, and the banner hook.
    korvet::UiMiniStoreIconsPanel::BuildInScene(uiObject.GetTransform());
    engine::GameObject::Create("UiCrossPromoBannerController").AddComponent<korvet::UiCrossPromoBannerController>();
}

void GameScene::Register()
{
    RegisterTemplates();
    // An opener that started but could not open a mail address answers later: the player hears
    // of it as of a mail composer that is missing.
    korvet::UrlOpener::SetFailureHandler([](const std::string& url) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. Failures of other links end here without a message.
        if (url.rfind("mailto:", 0) != 0) return;
        korvet::NativePopups::Notify(T(StringIds::EmailError), T(StringIds::FailOpenEmailComposer), T(StringIds::Close), {});
    });
    // The builder is only stored here; it runs when the scene manager loads the scene.
    engine::SceneManager::Register(BuildIndex, "Game", [](engine::Scene& scene) { Build(scene); });
}

} // namespace solitaire
