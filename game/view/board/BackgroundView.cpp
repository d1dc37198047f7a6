/*
 * Keeps a picture covering the whole camera view without distortion, letting the excess run over
 * the edges. AtViewSize applies the same covering rule in pixels to limit the decoded size,
 * SetBackgroundImage hands the sprite to the renderer, and LateUpdate fits size and position to
 * the camera. The two size calculations must stay in step, or the decoded picture no longer
 * matches what is drawn.
 */
#include "game/view/board/BackgroundView.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace solitaire {

void BackgroundView::Awake()
{
    backgroundImage = GetComponent<engine::SpriteRenderer>();
    if (!backgroundImage) backgroundImage = &GetGameObject().AddComponent<engine::SpriteRenderer>();
}

// Returns its argument by reference, so the string must outlive the result. Without a camera, a
// view size or a known picture size, no limit is set.
const std::string& BackgroundView::AtViewSize(const std::string& picture)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (picture.empty() || !camera || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return picture;
    engine::TextureCache& cache = engine::TextureCache::Instance();
    const auto full = cache.PictureSize(picture);
    if (!full || full->second <= 0) return picture;
    // As LateUpdate sizes it: the view's width, or its height when that leaves the view uncovered.
    const float aspect = static_cast<float>(full->first) / static_cast<float>(full->second);
    const float width = static_cast<float>(camera->PixelWidth());
    const float height = static_cast<float>(camera->PixelHeight());
    // A 2000x1000 picture in an 800x600 view would be only 400 high at full width, so it is
    // limited to 1200x600; in a 1000x400 view it becomes 1000x500.
    if (width / aspect < height) {
        cache.LimitDecodedSize(picture, static_cast<int>(std::lround(height * aspect)), camera->PixelHeight());
    } else {
        cache.LimitDecodedSize(picture, camera->PixelWidth(), static_cast<int>(std::lround(width / aspect)));
    }
    return picture;
}

void BackgroundView::SetBackgroundImage()
{
    if (engine::SpriteRenderer* image = backgroundImage.Get()) {
        image->sprite = backgroundSprite;
        // An invalid sprite switches the renderer off.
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
    // A sprite of zero height counts as square, which avoids dividing by zero.
    const float pictureAspect = own.y > 0.0f ? own.x / own.y : 1.0f;
    engine::Vector2 size{viewWidth, viewWidth / pictureAspect};
    if (size.y < viewHeight) size = {viewHeight * pictureAspect, viewHeight};
    if (image->size.x != size.x || image->size.y != size.y) image->size = size;
    const engine::Vector3 eye = camera->GetTransform().Position();
    // Follows the camera across the plane but keeps its own fixed depth.
    const engine::Vector3 at{eye.x, eye.y, depth};
    const engine::Vector3 now = GetTransform().Position();
    if (now.x != at.x || now.y != at.y || now.z != at.z) GetTransform().SetPosition(at);
}

} // namespace solitaire
