/*
 * Test doubles for the ports through which the game logic reaches the board, the sound, the card
 * registry and the player's settings. Three of them append each request to public lists that a
 * test reads or clears, and the settings double answers from plain fields that a test sets
 * beforehand.
 */
#pragma once

#include "game/logic/ports/IBoardView.h"
#include "game/logic/ports/ICardRegistry.h"
#include "game/logic/ports/IPlayerSettings.h"
#include "game/logic/ports/ISoundPlayer.h"

#include <string>
#include <vector>

namespace solitaire::testing {

// Records what the logic asks of the board, one line per call ("reveal 12", "rotate 12 up").
class RecordingBoardView : public IBoardView {
public:
    void InitializeBoard() override { calls.push_back("initialize"); }
    void RevealCard(int cardID) override { calls.push_back("reveal " + std::to_string(cardID)); }
    void RotateCardToOrientation(int cardID, bool faceDown) override
    {
        calls.push_back("rotate " + std::to_string(cardID) + (faceDown ? " down" : " up"));
    }
    void MoveCardToPosition(int cardID, const engine::Vector3& position) override
    {
        // Positions go to their own list, so laying out cards does not disturb checks on the last
        // entry of calls.
        moves.push_back({cardID, position});
    }
    void StopAnimations(const std::vector<int>& cardIDs) override
    {
        calls.push_back("stop " + std::to_string(cardIDs.size()));
    }
    // Piles lie ten units apart along x by enum value, so a pile of value 3 is at 30 and no two
    // piles share a position.
    engine::Vector3 GetStackPosition(StackType type) override { return {static_cast<float>(type) * 10.0f, 0.0f, 0.0f}; }
    float GetHudBottomLineInStack(StackType) override { return hudLine; }
    void SetBuyStackAvailable(bool available) override { calls.push_back(available ? "stock open" : "stock closed"); }

    struct Move {
        int id;
        engine::Vector3 position;
    };
    std::vector<std::string> calls;
    std::vector<Move> moves;
    float hudLine = -100.0f;
};

class RecordingSoundPlayer : public ISoundPlayer {
public:
    void PlaySound(SoundType type) override { played.push_back(type); }
    std::vector<SoundType> played;
};

class RecordingCardRegistry : public ICardRegistry {
public:
    // One entry per call, so the outer size counts the calls. The pointers are not owned and hold
    // only as long as the game's cards do.
    void LinkCards(const std::vector<CardModel*>& cards) override { linked.push_back(cards); }
    std::vector<std::vector<CardModel*>> linked;
};

class FakePlayerSettings : public IPlayerSettings {
public:
    // Built anew from the fields on each call, so a change counts from the next time the game
    // asks.
    GameSettingsModel CurrentGameSettings() const override { return GameSettingsModel(draw3, vegas); }
    bool TimeOrMoves() const override { return timed; }
    bool draw3 = false;
    bool vegas = false;
    bool timed = true;
};

} // namespace solitaire::testing
