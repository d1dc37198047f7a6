#pragma once

// Links the game's card models to the card objects by card id (the index in the dealt list, which
// indexes both lists), creates the card objects on first use, binds their input to the game
// controller and picks their sprites from the current themes. A scene singleton.

#include "game/logic/ports/ICardRegistry.h"
#include "korvet/core/modules/SceneSingleton.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace solitaire {

class CardModel;
class CardView3D;

class CardManager : public korvet::SceneSingleton<CardManager>, public ICardRegistry {
public:
    void LinkCards(const std::vector<CardModel*>& cards) override;

    CardModel* GetModel(int id) const; // null outside the list
    // The card object of id, created when id is the next free one; null for a negative id and for
    // an id beyond the next free one (logged; nothing is created then).
    CardView3D* GetView(int id);
    int CardID(const CardModel* model) const;   // -1 when absent
    int CardID(const CardView3D* view) const;   // -1 when absent (a preview copy)
    int ViewCount() const { return static_cast<int>(cardViews.size()); }

    static engine::Sprite GetFrontFaceSpriteForCard(const CardModel& card);
    static engine::Sprite GetBackFaceSpriteForCard();

    // A new copy of the card's object (sprites, position, rotation) that is not listed, takes no
    // pointer and has no handlers; null for an unknown id.
    CardView3D* DuplicateCardView(int cardID);

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    void RefreshView(int id);
    std::vector<CardModel*> cardModels;
    std::vector<engine::Handle<CardView3D>> cardViews;
};

} // namespace solitaire
