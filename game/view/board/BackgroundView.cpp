#include "game/view/board/BackgroundView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace solitaire {

void BackgroundView::Awake()
{
    backgroundImage = GetComponent<engine::SpriteRenderer>();
    if (!backgroundImage) backgroundImage = &GetGameObject().AddComponent<engine::SpriteRenderer>();
}

void BackgroundView::SetBackgroundImage()
{
    if (engine::SpriteRenderer* image = backgroundImage.Get()) {
        image->sprite = backgroundSprite;
        image->SetEnabled(backgroundSprite.IsValid());
    }
}

void BackgroundView::LateUpdate()
{
    engine::SpriteRenderer* image = backgroundImage.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!image || !camera || !image->sprite.IsValid()) return;
    const float viewHeight = camera->orthographicSize * 2.0f;
    const float viewWidth = viewHeight * camera->Aspect();
    const engine::Vector2 own = image->sprite.WorldSize();
    const float pictureAspect = own.y > 0.0f ? own.x / own.y : 1.0f;
    engine::Vector2 size{viewWidth, viewWidth / pictureAspect};
    if (size.y < viewHeight) size = {viewHeight * pictureAspect, viewHeight};
    if (image->size.x != size.x || image->size.y != size.y) image->size = size;
    const engine::Vector3 eye = camera->GetTransform().Position();
    const engine::Vector3 at{eye.x, eye.y, depth};
    const engine::Vector3 now = GetTransform().Position();
    if (now.x != at.x || now.y != at.y || now.z != at.z) GetTransform().SetPosition(at);
}

} // namespace solitaire
