/*
 * Pairs card models with card objects by using the card id as the index into two parallel lists,
 * and picks the pictures those objects show. LinkCards swaps in a new model list and refreshes the
 * views in ascending id order, which GetView needs because it can append just one view at a time.
 * Views made for an earlier deal are reused for the next. Pointer events travel the other way:
 * handlers attached when a view is created pass its id to the game controller.
 */
#include "game/view/board/CardManager.h"

#include <cmath>

#include "game/view/themes/ThemeSprite.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/board/CardView3D.h"
#include "game/view/board/InputProvider3D.h"
#include "game/view/orientation/OrientationManager.h"
#include "game/view/themes/CardFaceSpritesProvider.h"
#include "game/view/themes/ThemeProvider.h"
#include "engine/core/Log.h"
#include "engine/input/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

namespace solitaire {

namespace {
// Makes 300 picture pixels span one card width: 300 / 0.62 is about 484 pixels per world unit.
constexpr float CardPixelsPerUnit = 300.0f / CardView3D::Width;

// Brings a saved theme id that the current provider lacks to the nearest one: with 5 themes, 7
// becomes 4 and -2 becomes 0. With no themes the result is -1, which callers must test before
// indexing.
int ClampIndex(int id, int count)
{
    if (count <= 0) return -1;
    return id < 0 ? 0 : (id >= count ? count - 1 : id);
}

// A card picture is drawn at the card's size on screen, far smaller than the picture is stored:
// it is decoded at that size only (the renderer then copies it pixel for pixel).
const std::string& AtCardSize(const std::string& picture)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (picture.empty() || !camera || camera->orthographicSize <= 0.0f || camera->PixelHeight() <= 0) return picture;
    // The orthographic size is half the view's height in world units. A view 2000 pixels high with
    // size 5 has 200 pixels per unit, so a card is decoded at no more than 124 by 174 pixels.
    const float pixelsPerUnit = static_cast<float>(camera->PixelHeight()) / (2.0f * camera->orthographicSize);
    const int width = static_cast<int>(std::lround(CardView3D::Width * pixelsPerUnit));
    const int height = static_cast<int>(std::lround(CardView3D::Height * pixelsPerUnit));
    engine::TextureCache::Instance().LimitDecodedSize(picture, width, height);
    return picture;
}
} // namespace

void CardManager::OnSingletonReady()
{
    GameController::Instance().SetCardRegistry(this);
}

// Unregisters first, so the controller has let go of this registry before the lists empty. The
// models are plain pointers and are not deleted here.
void CardManager::OnDestruction()
{
    if (GameController* controller = &GameController::Instance()) controller->SetCardRegistry(nullptr);
    cardModels.clear();
    cardViews.clear();
}

void CardManager::LinkCards(const std::vector<CardModel*>& cards)
{
    // Keeps the pointers without owning the models, so they must stay valid until the next link or
    // destruction. After a shorter list the surplus views remain, and GetModel returns null for
    // their ids.
    cardModels = cards;
    for (int id = 0; id < static_cast<int>(cardModels.size()); ++id) RefreshView(id);
}

void CardManager::RefreshView(int id)
{
    CardModel* model = GetModel(id);
    CardView3D* view = GetView(id);
    if (!model || !view) return;
    const engine::Sprite back = GetBackFaceSpriteForCard();
    view->UpdateBackSprite(back);
    // A face-down card carries the back picture on both sides, and a neutral name, so neither
    // gives its face away. GameView::RevealCard puts the real face in later.
    if (model->IsFacedDown) {
        view->UpdateFrontSprite(back);
        view->UpdateOrientation(true);
        view->SetName("Card");
    } else {
        view->UpdateFrontSprite(GetFrontFaceSpriteForCard(*model));
        view->UpdateOrientation(false);
        view->SetName(model->Name());
    }
}

CardModel* CardManager::GetModel(int id) const
{
    if (id < 0 || id >= static_cast<int>(cardModels.size())) return nullptr;
    return cardModels[static_cast<std::size_t>(id)];
}

CardView3D* CardManager::GetView(int id)
{
    if (id < 0) return nullptr;
    const int count = static_cast<int>(cardViews.size());
    // Creating a view here would leave a gap and break the rule that a view's index is its card
    // id.
    if (id > count) {
        engine::Log::Error("CardManager: card view " + std::to_string(id) + " asked for before view " +
                           std::to_string(count));
        return nullptr;
    }
    if (id == count) {
        CardView3D& view = CardView3D::Create(&GetTransform());
        cardViews.emplace_back(&view);
        // The handlers hold the id by value, so a view must keep its place in the list for as long
        // as it lives.
        view.ClicDownEventHandler.Add([id](CardView3D*) { GameController::Instance().OnCardClickedDown(id); });
        view.ClicUpEventHandler.Add([id](CardView3D*) { GameController::Instance().OnCardClickedUp(id); });
        view.DraggingEventHandler.Add([id](CardView3D*, engine::Vector3 p) {
            GameController::Instance().OnCardDrag(id, engine::Vector2{p.x, p.y});
        });
        view.DropEventHandler.Add([id](CardView3D*, engine::Vector3 p) {
            GameController::Instance().OnCardDrop(id, engine::Vector2{p.x, p.y});
        });
    }
    return cardViews[static_cast<std::size_t>(id)].Get();
}

int CardManager::CardID(const CardModel* model) const
{
    for (std::size_t i = 0; i < cardModels.size(); ++i) {
        if (cardModels[i] == model) return static_cast<int>(i);
    }
    return -1;
}

int CardManager::CardID(const CardView3D* view) const
{
    // Without this check a null view would match an entry whose handle is empty.
    if (!view) return -1;
    for (std::size_t i = 0; i < cardViews.size(); ++i) {
        if (cardViews[i].Get() == view) return static_cast<int>(i);
    }
    return -1;
}

engine::Sprite CardManager::GetFrontFaceSpriteForCard(const CardModel& card)
{
    const CardFaceThemeProvider* provider = CardFaceThemeProvider::Resource(OrientationManager::CurrentOrientation());
    if (!provider) return {};
    const int index = ClampIndex(SettingsController::Instance().SettingsData().CardFrontThemeID(), provider->ThemeCount());
    if (index < 0) return {};
    // Takes the theme as an argument so that ThemeSprite can also ask for themes other than the
    // chosen one. Card values start at 1 and sprite indexes at 0, so value 1 picks sprite 0.
    const auto faceOf = [provider, &card](int theme) -> std::string {
        const auto& faces = provider->Themes[static_cast<std::size_t>(theme)].faceProvider;
        return faces ? AtCardSize(faces->GetSprite(static_cast<int>(card.Suit), card.Value - 1)) : std::string();
    };
    return ThemeSprite(provider->ThemeCount(), index, faceOf, CardPixelsPerUnit);
}

engine::Sprite CardManager::GetBackFaceSpriteForCard()
{
    const CardBackThemeProvider* provider = CardBackThemeProvider::Resource(OrientationManager::CurrentOrientation());
    if (!provider) return {};
    const int index = ClampIndex(SettingsController::Instance().SettingsData().CardBackThemeID(), provider->ThemeCount());
    if (index < 0) return {};
    return ThemeSprite(
        provider->ThemeCount(), index, [provider](int theme) { return AtCardSize(provider->Themes[static_cast<std::size_t>(theme)].cardBack); },
        CardPixelsPerUnit);
}

CardView3D* CardManager::DuplicateCardView(int cardID)
{
    // Tests the range itself because GetView would create a card for the next free id.
    if (cardID < 0 || cardID >= static_cast<int>(cardViews.size())) return nullptr;
    CardView3D* original = cardViews[static_cast<std::size_t>(cardID)].Get();
    if (!original) return nullptr;
    CardView3D& copy = CardView3D::Create(nullptr);
    copy.SetName(original->GetName() + " (preview)");
    // Copies what the original shows now instead of asking the theme again, so a face-down card
    // stays hidden in its copy.
    if (original->FrontRenderer()) copy.UpdateFrontSprite(original->FrontRenderer()->sprite);
    if (original->BackRenderer()) copy.UpdateBackSprite(original->BackRenderer()->sprite);
    copy.GetTransform().SetPosition(original->CurrentPosition());
    copy.GetTransform().SetRotation(original->GetTransform().Rotation());
    if (auto* collider = copy.GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    if (auto* input = copy.InputProvider()) input->SetEnabled(false);
    return &copy;
}

} // namespace solitaire
