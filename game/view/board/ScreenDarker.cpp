/*
 * Dims the table with one stretched white sprite tinted black, whose alpha is faded up and down.
 * Set-up leaves the object transparent and inactive; Appear fits it to the camera, activates it
 * and starts the fade, and Disappear deactivates it once its fade completes. Both do nothing
 * without the sprite renderer that set-up provides.
 */
#include "game/view/board/ScreenDarker.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/tween/Tween.h"

namespace solitaire {

engine::Sprite ScreenDarker::WhiteSprite()
{
    static const char* name = "Generated/White";
    engine::TextureCache& cache = engine::TextureCache::Instance();
    const engine::Texture* texture = nullptr;
    // The cache logs a missing name once; a made texture is kept under its name.
    static bool made = false;
    // The first call builds the texture and registers it under its name, and later calls fetch it
    // by that name, so the pixels are filled only once.
    if (!made) {
        engine::Texture white(4, 4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) white.SetPixel(x, y, engine::Color::White());
        }
        white.Apply();
        white.name = name;
        texture = cache.Add(name, std::move(white));
        made = true;
    } else {
        texture = cache.GetTexture(name);
    }
    return engine::Sprite::Create(texture, 4.0f);
}

void ScreenDarker::OnSingletonReady()
{
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = &GetGameObject().AddComponent<engine::SpriteRenderer>();
    renderer->sprite = WhiteSprite();
    renderer->color = {0.0f, 0.0f, 0.0f, 0.0f};
    // A size already set on the renderer is kept; only a zero width is replaced. Appear sets the
    // size anew when there is a main camera.
    if (renderer->size.x == 0.0f) renderer->size = {1.0f, 1.0f};
    engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, OverlayZ});
    GetGameObject().SetActive(false);
}

void ScreenDarker::Appear(float duration)
{
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    // A fade-out still running would otherwise finish later and deactivate the overlay that is
    // being shown here.
    engine::Tween::Cancel(GetGameObject(), false);
    // Just the camera's view, kept small: the software renderer blits every covered pixel.
    if (engine::Camera* camera = engine::Camera::Main()) {
        // The orthographic size is half the view height, hence the doubling; the extra 0.5 leaves
        // a margin at the edges. With size 2.8 on a 1600 by 900 screen the height is 6.1 and the
        // width about 11.34.
        const float height = camera->orthographicSize * 2.0f + 0.5f;
        const float aspect = engine::Screen::Height() > 0
                                 ? static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height())
                                 : 1.0f;
        renderer->size = {height * aspect + 0.5f, height};
        const engine::Vector3 c = camera->GetTransform().Position();
        GetTransform().SetPosition({c.x, c.y, OverlayZ});
    }
    GetGameObject().SetActive(true);
    engine::Tween::Alpha(*renderer, targetAlpha, duration);
}

void ScreenDarker::Disappear(float duration)
{
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    // The callback runs after the fade, when the object may already be destroyed, so it holds a
    // handle and checks it instead of keeping a pointer.
    engine::Handle<engine::GameObject> self(&GetGameObject());
    engine::Tween::Alpha(*renderer, 0.0f, duration).OnComplete([self] {
        if (auto* object = self.Get()) object->SetActive(false);
    });
}

} // namespace solitaire
