/*
 * Runs the real program in this process under a script of steps, and builds stored games for it to
 * start from. Calls such as Tap, Drag and Settle act later: they queue entries, while Run writes
 * the data store, wraps the program's start and frame hooks and starts it. From then on the frame
 * hook moves a manual clock and calls Advance, which runs at most one step per frame. Steps read
 * positions from the live board and inject pointer or key input. Queue the script before Run; read
 * the log and the screenshots after it.
 */
#include "tests/e2e/PlaySession.h"

#include "tests/game/support/FittingHistory.h"

#include "app/Presentation.h"
#include "app/Program.h"
#include "app/ProgramOptions.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/rules/MoveCommands.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/deals/CardDistribution.h"
#include "game/logic/model/TimeModel.h"
#include "game/view/GameScene.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "engine/ui/Text.h"
#include "game/view/board/CardManager.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/GameView.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/screens/GameScenes.h"
#include "game/view/ui/UIManager.h"
#include "korvet/core/data/DataCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace solitaire::e2e {

namespace fs = std::filesystem;

namespace {
// Game time per frame, whatever the real time taken. Budgets convert with it: 600 frames are 10
// seconds, 3000 are 50.
constexpr double FrameSeconds = 1.0 / 60.0;
// Borrowed: engine::Time owns the clock. It is null until start-up installs the clock and again
// after the run, so the frame hook tests it.
engine::ManualClock* manualClock = nullptr;
}

PlaySession::PlaySession(const std::string& name, PlaySetup s) : setup(std::move(s))
{
    // Relative to the working directory and named after the session, so two sessions of one name
    // share a folder.
    dataDir = fs::current_path() / "e2e_play" / name;
    // The error_code overloads report a failure here and do not throw. Removing the old folder
    // first keeps an earlier run's store, log and screenshots out of this one.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir, ec);
}

PlaySession::~PlaySession() = default;

void PlaySession::Then(const std::string& what, Step step, int frameBudget)
{
    // The step is called later, from Advance, so whatever it captures must still be alive during
    // Run; hence the by-value and shared_ptr captures below.
    script.push_back({what, std::move(step), frameBudget});
}

void PlaySession::Frames(int count)
{
    // Shared, because copies of a std::function copy its callable and must count down together. A
    // count of 3 returns false, false, true; a count of 0 still takes one frame.
    auto left = std::make_shared<int>(count);
    Then("let " + std::to_string(count) + " frames run", [left] { return --*left <= 0; }, count + 1);
}

void PlaySession::Settle()
{
    // Passes on the first frame that finds no tween, so movement that starts on a later frame is
    // not waited for.
    Then("let every tween finish", [] { return engine::Tween::Count() == 0; }, 600);
}

void PlaySession::Tap(std::function<engine::Vector2()> where)
{
    // Filled by the press and reused by the release, so both hit the same pixel even if the
    // pressed object has moved in between.
    auto at = std::make_shared<engine::Vector2>();
    Then("press", [at, where] {
        *at = where();
        engine::PointerInput::Instance().InjectDown(*at);
        return true;
    });
    // A step of its own, so the release comes at least one frame after the press.
    Then("release", [at] {
        engine::PointerInput::Instance().InjectUp(*at);
        return true;
    });
}

void PlaySession::Drag(std::function<engine::Vector2()> from, std::function<engine::Vector2()> to)
{
    // A whole drag takes ten frames: the press, eight moves and the drop.
    constexpr int Steps = 8;
    auto start = std::make_shared<engine::Vector2>();
    auto end = std::make_shared<engine::Vector2>();
    auto step = std::make_shared<int>(0);
    // Both ends are looked up before the press, while the card still lies in its place; the path
    // does not follow anything that moves afterwards.
    Then("press to drag", [start, end, from, to] {
        *start = from();
        *end = to();
        engine::PointerInput::Instance().InjectDown(*start);
        return true;
    });
    Then("drag", [start, end, step] {
        // Runs from 1/8 to 8/8, so the last move lands on the end point: a drag from x 100 to x
        // 180 passes 110, 120 and so on up to 180.
        const float t = static_cast<float>(++*step) / Steps;
        engine::PointerInput::Instance().InjectMove(*start + (*end - *start) * t);
        return *step >= Steps;
    }, Steps + 1);
    Then("drop", [end] {
        engine::PointerInput::Instance().InjectUp(*end);
        return true;
    });
}

void PlaySession::Shot(const std::string& fileName)
{
    const fs::path path = dataDir / fileName;
    // With a budget of 1, a false from SaveScreenshot is tried once more on the next frame before
    // the run fails.
    Then("screenshot " + fileName, [path] { return engine::Graphics::Instance().SaveScreenshot(path.string()); }, 1);
}

void PlaySession::WriteStore() const
{
    using korvet::DataCache;
    nlohmann::json store = nlohmann::json::object();
    nlohmann::json keys = nlohmann::json::array();
    // Stored with or without a saved game, and not entered in the key list.
    store["terms"] = DataCache::EncodeBase64(R"({"ConsentGiven":true})");
    if (setup.savedGame) {
        store["CurrentGame"] = DataCache::EncodeBase64("\"\"");
        store["Games_Normal"] = DataCache::EncodeBase64(DataCache::Serialize(*setup.savedGame));
        // Two plain strings make a JSON array. A list made up of pairs that start with a string
        // becomes an object, the form used for "Ids" below.
        keys = {"CurrentGame", "Games_Normal"};
    }
    // Added after the saved game, so a record with the key of an earlier entry replaces that
    // entry's value.
    for (const auto& [key, json] : setup.records) {
        store[key] = DataCache::EncodeBase64(json);
        keys.push_back(key);
    }
    // With a saved game and no further records the encoded text is
    // {"Ids":["CurrentGame","Games_Normal"]}.
    store[DataCache::KeyListId] = DataCache::EncodeBase64(nlohmann::json{{"Ids", keys}}.dump());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program is built.
    std::ofstream(dataDir / "prefs.json") << store.dump();
}

void PlaySession::Advance()
{
    // Counted before the finished test, so FramesRun includes frames that run after the script has
    // ended.
    ++frames;
    if (finished) return;
    // The end is noticed one frame after the last step passed.
    if (current >= script.size()) {
        finished = true;
        engine::Application::Quit();
        return;
    }
    // A reference into the script: a step must not queue further steps, as a growing vector would
    // move the entry while it is being called.
    Entry& entry = script[current];
    // The step fails on call budget + 1. With a budget of 1 the first false makes spent 1 and is
    // retried, the second makes it 2 and ends the run.
    if (entry.step()) {
        ++current;
        spent = 0;
    } else if (++spent > entry.budget) {
        // The number counts from zero and includes the steps Run puts in front, so the caller's
        // first step is 1, or 2 in a left-handed run.
        failure = "step " + std::to_string(current) + " (" + entry.what + ") did not finish in " +
                  std::to_string(entry.budget) + " frames";
        engine::Log::Error("e2e: " + failure);
        engine::Application::Quit();
        current = script.size();
        // Also set on failure: Finished says that the script ended, Failure whether it passed. A
        // run cut off by the frame limit leaves Finished false.
        finished = true;
    }
}

int PlaySession::Run()
{
    // The library's and the game's singletons live for the process: one program run per process
    // (ctest starts each test on its own).
    static bool ran = false;
    if (ran) {
        failure = "a second program run in one process; run each test on its own (ctest, --gtest_filter)";
        return -1;
    }
    // Set before the setup is checked, so a refused saved game uses up the process's one run too.
    ran = true;
    if (setup.savedGame) {
        // Validate returns a text when it objects; the run then stops before the store is written
        // or the program built.
        if (const std::optional<std::string> error = setup.savedGame->Validate()) {
            failure = "the stored game of the setup would be refused: " + *error;
            return -1;
        }
    }
    // Comes before the program is built, so the records are on disk by the time it can read them.
    WriteStore();
    engine::Log::SetConsoleEnabled(false);
    app::ProgramOptions options;
    options.dataDir = dataDir;
    options.offscreen = true;
    // The default of 20000 frames is about 333 seconds of game time.
    options.frames = setup.frameLimit;
    if (setup.portrait) options.device = app::DeviceClass::Phone;
    app::Program program(options);
    // Attached before the hooks are wrapped, so the wrappers below take over whatever hooks are
    // set by then.
    app::AttachPresentation(program);
    app::ProgramHooks& hooks = program.Hooks();
    hooks.pacesItself = true;
    // The capture moves the former hook out before the assignment replaces it. That hook runs
    // first, and a false from it stops the start-up here.
    hooks.startUp = [next = std::move(hooks.startUp)](const app::ProgramOptions& o) {
        if (next && !next(o)) return false;
        GameScene::RegisterTemplates();
        // The same deal and the same win animation on every run.
        engine::Random::SetSeed(20261227u);
        // The plain pointer is taken before ownership goes to engine::Time, since the unique_ptr
        // is null after the move.
        auto clock = std::make_unique<engine::ManualClock>();
        manualClock = clock.get();
        engine::Time::UseClock(std::move(clock));
        return RegisterGameScenes([](engine::Scene& scene) { GameScene::Build(scene); });
    };
    // The order counts: the clock moves before frameHook and the step run, so both see the time of
    // the new frame.
    hooks.beginFrame = [this, next = std::move(hooks.beginFrame)] {
        if (next) next();
        if (manualClock) manualClock->Advance(FrameSeconds);
        if (frameHook) frameHook();
        Advance();
    };
    // Both inserts go to the front, so the later one runs first: wait for the table, switch the
    // hand, then the caller's script.
    if (setup.leftHanded) {
        // Switched after the deal, so the change notification moves a laid-out table.
        script.insert(script.begin(), Entry{"switch to the left hand", [] {
                                                SettingsController::Instance().SettingsData().SetLeftHanded(true);
                                                return true;
                                            }, 1});
    }
    // Holds the script back for up to 1200 frames, 20 seconds, until the game, the board and 52
    // card views exist. Later steps use them without waiting again.
    script.insert(script.begin(), Entry{"wait for the dealt table", [] {
                                            return Game() != nullptr && GameView::Instance() != nullptr &&
                                                   CardManager::Instance() != nullptr &&
                                                   CardManager::Instance()->ViewCount() == 52;
                                        }, 1200});
    const int code = program.Run();
    // The clock belongs to engine::Time, so the borrowed pointer is dropped once the run is over.
    manualClock = nullptr;
    return code;
}

GameModel* PlaySession::Game() { return GameController::Instance().GameData(); }

UIManager* PlaySession::Screens() { return UIManager::Instance(); }

engine::Vector2 PlaySession::CardOnScreen(int cardId)
{
    CardManager* cards = CardManager::Instance();
    CardView3D* view = cards ? cards->GetView(cardId) : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    // This point lies outside the screen, whose origin is the bottom-left corner. A script goes on
    // after it, and a later step shows that nothing was hit.
    if (!view || !camera) return {-1.0f, -1.0f};
    const engine::Vector3 p = camera->WorldToScreenPoint(view->CurrentPosition());
    return {p.x, p.y};
}

engine::Vector2 PlaySession::CardOnScreen(Suit suit, int value)
{
    if (GameModel* game = Game()) {
        // Finds the id by suit and value and leaves the position to the other overload; a card
        // that is not in the game falls through to (-1, -1).
        for (const CardModel& card : game->Cards()) {
            if (card.Suit == suit && card.Value == value) return CardOnScreen(card.Id);
        }
    }
    return {-1.0f, -1.0f};
}

engine::Vector2 PlaySession::StackOnScreen(StackType type)
{
    GameView* board = GameView::Instance();
    engine::Camera* camera = engine::Camera::Main();
    if (!board || !camera) return {-1.0f, -1.0f};
    // Uses the pile's own place and not a card's, so it also works for an empty pile.
    const engine::Vector3 p = camera->WorldToScreenPoint(board->GetStackPosition(type));
    return {p.x, p.y};
}

engine::Vector2 PlaySession::CardSizeOnScreen()
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || camera->orthographicSize <= 0.0f) return {};
    // An orthographic camera shows twice its size in world units over the screen's height: 800
    // pixels at size 5 give 80 pixels per unit. The test above keeps the divisor positive.
    const float perUnit = static_cast<float>(engine::Screen::Height()) / (2.0f * camera->orthographicSize);
    return {CardView3D::Width * perUnit, CardView3D::Height * perUnit};
}

engine::Vector2 PlaySession::ButtonOnScreen(const engine::Button& button)
{
    engine::Vector2 corners[4];
    engine::EnsureRectTransform(const_cast<engine::Button&>(button).GetGameObject()).GetScreenCorners(corners);
    // The midpoint of two opposite corners is the centre: (100, 20) and (180, 60) give (140, 40).
    return (corners[0] + corners[2]) * 0.5f;
}

namespace {
// The length is a parameter so that the list of piles and the shorter list of foundations share
// one sum. Without a game the sum is 0, so a step waiting for 52 keeps waiting.
template <std::size_t N>
int CardsOver(const std::array<StackType, N>& piles)
{
    GameModel* game = PlaySession::Game();
    if (!game) return 0;
    int count = 0;
    for (StackType type : piles) count += game->GetStack(type).Count();
    return count;
}
} // namespace

int PlaySession::CardsInPiles() { return CardsOver(StackUtility::StackTypes); }

int PlaySession::CardsOnFoundations() { return CardsOver(StackUtility::Fondations); }

HUDButtonsNormal* PlaySession::Ribbon()
{
    // Either link, the manager or its current HUD, may be missing; the result is then null.
    UIManager* ui = Screens();
    HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
    return hud ? hud->HUDNormal.Get() : nullptr;
}

std::function<engine::Vector2()> PlaySession::RibbonButton(engine::Handle<engine::Button> HUDButtonsNormal::*button)
{
    // The member pointer is resolved when the step runs, so the tap goes to the HUD that is
    // current then, not the one present while the script was written.
    return [button] {
        HUDButtonsNormal* ribbon = Ribbon();
        engine::Button* b = ribbon ? (ribbon->*button).Get() : nullptr;
        return b ? ButtonOnScreen(*b) : engine::Vector2{-1.0f, -1.0f};
    };
}

EndGamePopup* PlaySession::EndPopup()
{
    UIManager* ui = Screens();
    // The cast gives null both for no popup and for a popup of another type on top.
    return ui ? dynamic_cast<EndGamePopup*>(ui->TopPopup()) : nullptr;
}

std::vector<std::string> PlaySession::LogErrors() const
{
    std::vector<std::string> errors;
    // A log that cannot be opened gives an empty list, as the first getline fails.
    std::ifstream in(dataDir / app::Program::LogFileName);
    for (std::string line; std::getline(in, line);) {
        if (line.find("[error]") != std::string::npos) errors.push_back(line);
    }
    return errors;
}

std::optional<engine::Texture> PlaySession::LoadShot(const std::string& fileName) const
{
    std::ifstream in(dataDir / fileName, std::ios::binary);
    if (!in) return std::nullopt;
    // Stream-buffer iterators copy the bytes as they are, without skipping whitespace, as PNG data
    // needs.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return engine::Texture::Decode(bytes, fileName);
}

GameDataSaved BuildRecord(const std::vector<std::pair<StackType, std::vector<PlacedCard>>>& piles)
{
    // Supplies the rules and counters of a new game; its cards, piles and moves are then cleared
    // and replaced by the given layout.
    const GameModel fresh(std::nullopt, std::nullopt, GameSettingsModel());
    GameDataSaved record(fresh, ScoreModel(), TimeModel(), MoveModel());
    record.cards.clear();
    for (StackType type : StackUtility::StackTypes) record.PileIds(type).clear();
    record.moves.clear();
    record.movesCount = 0;
    for (const auto& [type, cards] : piles) {
        for (const PlacedCard& card : cards) {
            // A card's id is its index in record.cards, so the first listed card is 0 and the pile
            // lists refer to these indexes.
            const int id = static_cast<int>(record.cards.size());
            record.cards.push_back({static_cast<int>(card.suit), card.value, card.faceDown, type});
            record.PileIds(type).push_back(id);
        }
    }
    // Comes last because it works on the record with its piles filled in.
    testing::GiveFittingHistory(record);
    return record;
}

namespace {
// Every card of the suit from `from` down or up to `to`, face up.
std::vector<PlacedCard> Run(Suit suit, int from, int to)
{
    std::vector<PlacedCard> cards;
    const int step = from <= to ? 1 : -1;
    // Leaves the loop after adding the end value, so both ends are included: 13 to 6 gives eight
    // cards, and equal ends give one.
    for (int v = from;; v += step) {
        cards.push_back({suit, v, false});
        if (v == to) break;
    }
    return cards;
}
} // namespace

GameDataSaved ShortPilesOverADealtRest(const std::vector<std::pair<StackType, std::vector<PlacedCard>>>& shortPiles)
{
    // The short piles must hold exactly six different cards: 24 for the stock and 5 + 5 + 6 + 6 =
    // 22 for the tableau use up the other 46.
    std::set<std::pair<Suit, int>> used;
    for (const auto& pile : shortPiles) {
        for (const PlacedCard& card : pile.second) used.insert({card.suit, card.value});
    }
    std::vector<PlacedCard> rest;
    for (Suit suit : {Suit::Hearts, Suit::Spades, Suit::Clubs, Suit::Diamonds}) {
        for (int v = 1; v <= 13; ++v) {
            if (!used.count({suit, v})) rest.push_back({suit, v, true});
        }
    }
    auto piles = shortPiles;
    // Takes the first 24 left-over cards in suit order, hearts first. Piles are listed bottom
    // first, so the last of them is the top of the stock.
    const std::vector<PlacedCard> stock(rest.begin(), rest.begin() + 24);
    auto next = rest.begin() + 24;
    const StackType tableau[4] = {StackType::S4, StackType::S5, StackType::S6, StackType::S7};
    const int sizes[4] = {5, 5, 6, 6};
    for (int p = 0; p < 4; ++p) {
        std::vector<PlacedCard> pile(next, next + sizes[p]);
        next += sizes[p];
        pile.back().faceDown = false;
        piles.push_back({tableau[p], pile});
    }
    piles.push_back({StackType::Buy, stock});
    return BuildRecord(piles);
}

GameDataSaved NearWinRecord()
{
    // The 20 foundation cards, the six on the discard pile and runs of 8, 7, 8 and 8 make 52. The
    // hearts run stops at 7 because its six is on the discard pile.
    return BuildRecord({{StackType::Hearts, Run(Suit::Hearts, 1, 5)},
                        {StackType::Spades, Run(Suit::Spades, 1, 5)},
                        {StackType::Clubs, Run(Suit::Clubs, 1, 5)},
                        {StackType::Diamonds, Run(Suit::Diamonds, 1, 5)},
                        {StackType::Discard, {{Suit::Hearts, 6, false}}},
                        {StackType::S1, Run(Suit::Spades, 13, 6)},
                        {StackType::S2, Run(Suit::Hearts, 13, 7)},
                        {StackType::S3, Run(Suit::Clubs, 13, 6)},
                        {StackType::S4, Run(Suit::Diamonds, 13, 6)}});
}

// Aces to sixes on the foundations, seven black tops (no 7 among them) over the other sevens to
// kings face down: no move and no hint, yet face-down cards the magic move can place.
GameDataSaved BlockedRecord()
{
    std::vector<std::pair<StackType, std::vector<PlacedCard>>> layout;
    const std::pair<StackType, Suit> foundations[4] = {{StackType::Hearts, Suit::Hearts}, {StackType::Spades, Suit::Spades},
                                                      {StackType::Clubs, Suit::Clubs}, {StackType::Diamonds, Suit::Diamonds}};
    for (const auto& [type, suit] : foundations) {
        std::vector<PlacedCard> run;
        for (int v = 1; v <= 6; ++v) run.push_back({suit, v, false});
        layout.push_back({type, run});
    }
    std::vector<PlacedCard> hidden;
    for (int v = 7; v <= 13; ++v) {
        for (Suit suit : {Suit::Hearts, Suit::Diamonds, Suit::Clubs, Suit::Spades}) {
            // Leaves out the seven cards used as tops below, the spades from 8 up and the king of
            // clubs, so 28 - 7 = 21 cards are hidden.
            const bool top = suit == Suit::Spades ? v >= 8 : suit == Suit::Clubs && v == 13;
            if (!top) hidden.push_back({suit, v, true});
        }
    }
    const PlacedCard tops[7] = {{Suit::Clubs, 13, false}, {Suit::Spades, 13, false}, {Suit::Spades, 12, false},
                                {Suit::Spades, 11, false}, {Suit::Spades, 10, false}, {Suit::Spades, 9, false},
                                {Suit::Spades, 8, false}};
    const StackType piles[7] = {StackType::S1, StackType::S2, StackType::S3, StackType::S4, StackType::S5, StackType::S6, StackType::S7};
    std::size_t next = 0;
    // Pile p gets p hidden cards under its top, so 0 + 1 + ... + 6 uses up the 21. The tops are
    // all black and cannot lie on one another, and the foundations wait for sevens, which are all
    // hidden.
    for (int p = 0; p < 7; ++p) {
        std::vector<PlacedCard> pile(hidden.begin() + static_cast<long>(next), hidden.begin() + static_cast<long>(next + p));
        next += static_cast<std::size_t>(p);
        pile.push_back(tops[p]);
        layout.push_back({piles[p], pile});
    }
    return BuildRecord(layout);
}

float Coverage(const engine::Texture& image, engine::Vector2 min, engine::Vector2 max)
{
    const engine::Color table{0.09f, 0.42f, 0.22f, 1.0f};
    int differing = 0;
    int total = 0;
    for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); ++y) {
        for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
            // Image rows count from the top while the rectangle counts from the bottom: in an
            // 800-pixel image y 0 reads row 799.
            const engine::Color c = image.GetPixel(x, image.Height() - 1 - y);
            ++total;
            // The largest difference in one channel decides, so a pixel that is off by 0.2 in red
            // alone counts as differing.
            const float d = std::max({std::abs(c.r - table.r), std::abs(c.g - table.g), std::abs(c.b - table.b)});
            if (d > 0.15f) ++differing; // the felt picture's shading stays below this; cards and bars do not
        }
    }
    // An empty rectangle gives 0 and avoids a division by zero.
    return total == 0 ? 0.0f : static_cast<float>(differing) / static_cast<float>(total);
}

void PlaySession::OpenDebugMenu()
{
    // Press and release are separate steps, so the key is down for at least one frame.
    Then("press D", [] {
        engine::Keyboard::InjectKeyDown(engine::Key::D);
        return true;
    }, 1);
    Then("release D", [] {
        engine::Keyboard::InjectKeyUp(engine::Key::D);
        return true;
    }, 1);
    Then("the menu is open", [] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        return menu && menu->IsOpened();
    }, 30);
}

void PlaySession::ShowDebugPage(const std::string& title)
{
    // Uses the menu without a null test, so queue it after OpenDebugMenu. An unknown title selects
    // nothing, and the step fails unless the menu already shows it.
    Then("show the page " + title, [title] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        const auto titles = menu->ShownTabTitles();
        for (std::size_t i = 0; i < titles.size(); ++i)
            if (titles[i] == title) menu->OnTabSelected(static_cast<int>(i));
        return menu->Title && menu->Title->text == title;
    }, 1);
}

void PlaySession::PlayTheWin(std::function<void(bool)> choreography)
{
    // Needs a table on which the six of hearts can be played to its foundation, such as
    // NearWinRecord's.
    Tap([] { return CardOnScreen(Suit::Hearts, 6); });
    // The callback runs on the frame the condition first holds, just before the step passes, so it
    // hears true once.
    Then("every card on its foundation", [choreography] {
        if (CardsOnFoundations() != 52) return false;
        if (choreography) choreography(true);
        return true;
    }, 3000);
    Then("the end popup opens", [choreography] {
        if (!EndPopup()) return false;
        if (choreography) choreography(false);
        return true;
    }, 3000);
}

} // namespace solitaire::e2e
