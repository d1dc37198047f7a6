#pragma once

// The whole program run in this process: the real start flow, the game scene and the SDL renderer
// off-screen, on a manual clock advanced 1/60 s before each frame and a fixed random seed, driven by a script of steps
// that inject pointer samples at screen positions computed from the camera and the canvases.

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"
#include "game/logic/save/GameDataSaved.h"
#include "game/logic/model/StackType.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace solitaire {
class EndGamePopup;
class GameModel;
class HUDButtonsNormal;
class UIManager;
}

namespace solitaire::e2e {

struct PlaySetup {
    bool portrait = false;                    // the phone screen, 450 x 900
    bool leftHanded = false;                  // switched on once the table is dealt
    std::optional<GameDataSaved> savedGame;   // stored as the current game before start
    int frameLimit = 20000;                   // the run stops here whatever the script's state
    std::vector<std::pair<std::string, std::string>> records;   // more data-cache records (key, JSON) stored before start
};

class PlaySession {
public:
    using Step = std::function<bool()>;       // true when done; runs once per frame until then

    PlaySession(const std::string& name, PlaySetup setup);
    ~PlaySession();

    // ---- Script -------------------------------------------------------------------------------
    // A failed step (over its frame budget) is reported with its name and ends the run.
    void Then(const std::string& what, Step step, int frameBudget = 600);
    void Frames(int count);                              // lets the table run that many frames
    void Settle();                                       // until no tween runs (or 10 s)
    void Tap(std::function<engine::Vector2()> where);
    void Drag(std::function<engine::Vector2()> from, std::function<engine::Vector2()> to);
    void Shot(const std::string& fileName);              // the last frame as PNG in the data folder
    void OpenDebugMenu();                                // presses D and waits for the menu
    void ShowDebugPage(const std::string& title);        // selects the tab of that title
    // Plays the move that wins NearWinRecord() (its six of hearts) and waits through the win's
    // choreography until the end-of-game popup opens. `choreography` hears true once every card
    // is on its foundation and false when the popup opens.
    void PlayTheWin(std::function<void(bool)> choreography = {});
    std::function<void()> frameHook;                     // before every frame, after the clock
    int Run();                                           // the program's exit code; once per process

    // ---- Inside steps -------------------------------------------------------------------------
    static GameModel* Game();
    static UIManager* Screens();
    static engine::Vector2 CardOnScreen(int cardId);     // screen pixels, origin bottom-left
    static engine::Vector2 CardOnScreen(Suit suit, int value);   // (-1, -1) without a game
    static engine::Vector2 StackOnScreen(StackType type);
    static engine::Vector2 CardSizeOnScreen();           // a card's width and height in pixels
    static engine::Vector2 ButtonOnScreen(const engine::Button& button);
    static int CardsInPiles();                           // cards over the thirteen piles
    static int CardsOnFoundations();
    static HUDButtonsNormal* Ribbon();                   // the HUD's buttons, null without a HUD
    // Where the ribbon's button is on screen, (-1, -1) while there is none: for Tap.
    static std::function<engine::Vector2()> RibbonButton(engine::Handle<engine::Button> HUDButtonsNormal::*button);
    static EndGamePopup* EndPopup();                     // the end-of-game popup while it is the top one

    // ---- After the run ------------------------------------------------------------------------
    std::filesystem::path DataDir() const { return dataDir; }
    std::vector<std::string> LogErrors() const;          // the log's error lines
    std::optional<engine::Texture> LoadShot(const std::string& fileName) const;
    bool Finished() const { return finished; }
    const std::string& Failure() const { return failure; }
    int FramesRun() const { return frames; }

    PlaySetup setup;

private:
    struct Entry {
        std::string what;
        Step step;
        int budget;
    };
    void WriteStore() const;
    void Advance();                                      // one script frame

    std::filesystem::path dataDir;
    std::vector<Entry> script;
    std::size_t current = 0;
    int spent = 0;
    int frames = 0;
    bool finished = false;
    std::string failure;
};

// A game record: the thirteen piles given bottom first as (suit, value, faceDown); every card
// listed once. The rules are those of a fresh game; a history (made up) leads there from a deal
// (made up to fit), as a stored game must.
struct PlacedCard {
    Suit suit;
    int value;
    bool faceDown = false;
};
GameDataSaved BuildRecord(const std::vector<std::pair<StackType, std::vector<PlacedCard>>>& piles);

// The given short piles (S1 to S3) and every other card as a deal leaves them: a full stock of 24
// and the rest on S4 to S7, face down under their face-up top card.
GameDataSaved ShortPilesOverADealtRest(const std::vector<std::pair<StackType, std::vector<PlacedCard>>>& shortPiles);

// Aces to fives on the foundations, the six of hearts on the discard pile, the rest face up in
// four descending piles: playing the six leaves a table the game finishes by itself.
GameDataSaved NearWinRecord();

// Aces to sixes on the foundations, seven black tops (no 7 among them) over the other sevens to
// kings face down: no move and no hint, yet face-down cards the magic move can place.
GameDataSaved BlockedRecord();

// Pixels that differ clearly from the table's green (its felt picture included) inside the rectangle (screen pixels, origin
// bottom-left) of the image, as a fraction.
float Coverage(const engine::Texture& image, engine::Vector2 min, engine::Vector2 max);

} // namespace solitaire::e2e
