/*
 * Turns the scene into one draw list per frame and hands it to the renderer only when the result
 * could look different. Install hooks RenderFrame into the frame loop; RenderFrame builds the list
 * from the sorted cameras and then the screen layers, compares it with the last one drawn, and
 * renders or returns. The invalid flag forces a draw after changes the list cannot show, such as a
 * new renderer. The pacing source reads the outcome to tell the loop whether another frame should
 * follow at once.
 */
#include "engine/render/Graphics.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>
#include <limits>

namespace engine {

namespace {

std::unique_ptr<Graphics>& Slot() {
    static std::unique_ptr<Graphics> instance;
    return instance;
}

constexpr float kFacingEpsilon = 1e-4f;

// One visible sprite waiting to be sorted; the first three fields are the sort keys, in order of
// importance.
struct WorldItem {
    float depth;
    int order;
    std::size_t sequence;
    DrawQuad quad;
};

// The camera's visible sprites as screen quads, far to near.
void AppendWorld(const Camera& camera, DrawList& out, std::vector<WorldItem>& items) {
    items.clear();
    const Vector3 forward = camera.GetTransform().Rotation() * Vector3::Forward();
    const float width = static_cast<float>(camera.PixelWidth());
    const float height = static_cast<float>(camera.PixelHeight());
    std::size_t sequence = 0;
    for (SpriteRenderer* renderer : SpriteRenderer::All()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->sprite.IsValid()) {
            continue;
        }
        const GameObject& object = renderer->GetGameObject();
        const int layer = object.GetLayer();
        // The range check comes first because shifting by a negative or too large count is
        // undefined. Layer 5 tests the bit with value 32.
        if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0) {
            continue;
        }
        const Transform& transform = object.GetTransform();
        // One-sided: the sprite's front looks along its local -Z.
        const Vector3 facing = transform.Rotation() * Vector3{0.0f, 0.0f, -1.0f};
        // An unrotated sprite before an unrotated camera gives -1 and stays; edge-on gives 0 and
        // turned round gives 1, and both are skipped.
        if (Vector3::Dot(facing, forward) > -kFacingEpsilon) {
            continue;
        }
        const float depth = camera.WorldToView(transform.Position()).z;
        // Judged by the sprite's position alone, so a tilted sprite is kept or dropped whole.
        if (depth < camera.nearClipPlane || depth > camera.farClipPlane) {
            continue;
        }
        const Vector2 size = renderer->DrawSize();
        const Vector2 pivot = renderer->sprite.pivot;
        // Places the pivot at the local origin: width 4 with pivot 0.25 spans x from -1 to 3.
        const float x0 = -pivot.x * size.x;
        const float y0 = -pivot.y * size.y;
        const float x1 = x0 + size.x;
        const float y1 = y0 + size.y;
        const Matrix4x4 toWorld = transform.LocalToWorldMatrix();
        const Vector3 local[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
        WorldItem item{depth, renderer->sortingOrder, sequence++, DrawQuad{}};
        float minX = std::numeric_limits<float>::max();
        float maxX = std::numeric_limits<float>::lowest();
        float minY = std::numeric_limits<float>::max();
        float maxY = std::numeric_limits<float>::lowest();
        for (int i = 0; i < 4; ++i) {
            const Vector3 screen = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(local[i]));
            item.quad.corners[i] = Vector2{screen.x, screen.y};
            minX = std::min(minX, screen.x);
            maxX = std::max(maxX, screen.x);
            minY = std::min(minY, screen.y);
            maxY = std::max(maxY, screen.y);
        }
        if (maxX < 0.0f || minX > width || maxY < 0.0f || minY > height) {
            continue;                                       // wholly off screen
        }
        Rect uv = renderer->sprite.UvRect();
        // Starting at the far edge with a negative width mirrors the image: x 0.25, width 0.5
        // becomes x 0.75, width -0.5, so the left corners sample 0.75 and the right ones 0.25.
        if (renderer->flipX) {
            uv.x += uv.width;
            uv.width = -uv.width;
        }
        if (renderer->flipY) {
            uv.y += uv.height;
            uv.height = -uv.height;
        }
        item.quad.texture = renderer->sprite.texture;
        item.quad.uv = uv;
        item.quad.color = renderer->color;
        items.push_back(item);
    }
    // std::sort is not stable, so the sequence settles remaining ties in the order of
    // SpriteRenderer::All(); otherwise overlapping sprites could swap places between frames.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.depth != b.depth) {
            return a.depth > b.depth;                       // far first
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.sequence < b.sequence;
    });
    for (const WorldItem& item : items) {
        out.AddQuad(item.quad);
    }
}

void SortedCameras(std::vector<Camera*>& cameras) {
    cameras.clear();
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    // Stable, so cameras with equal depth keep the order in which they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

bool Same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The identity and pixel version of every texture a list draws, in order.
using TextureStamp = std::pair<std::uint64_t, std::uint32_t>;
void Stamp(const Texture* texture, std::vector<TextureStamp>& out) {
    if (texture != nullptr) {
        out.emplace_back(texture->Id(), texture->Version());
    }
}
void StampTextures(const DrawList& list, std::vector<TextureStamp>& out) {
    out.clear();
    for (const DrawCommand& command : list.Commands()) {
        if (const auto* quad = std::get_if<DrawQuad>(&command)) {
            Stamp(quad->texture, out);
        } else if (const auto* tris = std::get_if<DrawTriangles>(&command)) {
            Stamp(tris->texture, out);
        }
    }
}

}  // namespace

// Working storage kept across frames: building holds the texture stamps of the frame under test,
// drawn those of the last one rendered.
struct Graphics::Scratch {
    std::vector<WorldItem> items;
    std::vector<Camera*> cameras;
    std::vector<TextureStamp> building;
    std::vector<TextureStamp> drawn;
};

void Graphics::ScratchDeleter::operator()(Scratch* s) const { delete s; }

Graphics::Graphics()
    : renderer(std::make_unique<HeadlessRenderer>(Screen::Width(), Screen::Height())), scratch(new Scratch) {}

Graphics& Graphics::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Graphics());
    }
    return *slot;
}

void Graphics::ResetForTests() {
    // The callbacks hold a pointer to the instance, so they must leave the frame loop before it is
    // destroyed.
    if (Slot() && Slot()->phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(Slot()->phaseHandler);
        FrameLoop::RemovePacingSource(Slot()->pacingSource);
    }
    Slot().reset();
}

void Graphics::SetRenderer(std::unique_ptr<Renderer> next) {
    renderer = next ? std::move(next) : std::make_unique<HeadlessRenderer>(Screen::Width(), Screen::Height());
    // The new renderer has not drawn the last frame, so even an identical list must be sent to it.
    invalid = true;
    HierarchyChanges::Note();                               // text is measured by the renderer's fonts
}

int Graphics::AddScreenLayer(int order, LayerFill fill) {
    const int token = nextToken++;
    layers.push_back(Layer{token, order, std::move(fill)});
    // Lower orders are drawn first and so are covered by higher ones; a new layer goes after
    // existing ones of equal order.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    layersChanged = true;
    return token;
}

void Graphics::RemoveScreenLayer(int token) {
    layers.erase(std::remove_if(layers.begin(), layers.end(), [token](const Layer& l) { return l.token == token; }),
                 layers.end());
    layersChanged = true;
}

void Graphics::SetVisible(bool shown) {
    if (shown && !visible) {
        invalid = true;
    }
    visible = shown;
}

void Graphics::BuildFrame(DrawList& out) {
    out.Clear();
    SortedCameras(scratch->cameras);
    // Cameras go first, so that screen layers cover the world.
    for (Camera* camera : scratch->cameras) {
        AppendWorld(*camera, out, scratch->items);
    }
    // A snapshot, so a layer that misbehaves by adding or removing layers cannot break the
    // iteration (the change shows in the next frame). It is copied only after the layers changed.
    if (layersChanged) {
        layerSnapshot = layers;
        layersChanged = false;
    }
    for (const Layer& layer : layerSnapshot) {
        if (layer.fill) {
            Log::Guarded("screen layer", [&] { layer.fill(out); });
        }
    }
}

bool Graphics::SameAsLastDrawn(const DrawList& frame, const Color& clear) {
    // Must run before the early return below: after a draw, RenderFrame swaps these stamps into
    // drawn.
    StampTextures(frame, scratch->building);
    if (!hasDrawn || invalid || renderer->WantsAnotherPass() || !Same(clear, lastClear) ||
        scratch->building != scratch->drawn) {
        return false;
    }
    return frame.SameAs(lastFrame);
}

void Graphics::RenderFrame() {
    drawnThisFrame = false;
    // Built even while hidden, so layer callbacks keep running.
    BuildFrame(building);
    if (!visible) {
        return;                                             // nothing is drawn unseen
    }
    // The front camera has the lowest depth and is drawn first, so its background clears the
    // screen. BuildFrame has just filled this list.
    const Color clear = scratch->cameras.empty() ? clearColor : scratch->cameras.front()->backgroundColor;
    if (SameAsLastDrawn(building, clear)) {
        return;
    }
    renderer->Render(building, clear);
    // Swapping keeps the drawn frame for the next comparison and reuses the older list's storage,
    // which BuildFrame clears.
    std::swap(lastFrame, building);
    std::swap(scratch->drawn, scratch->building);
    lastClear = clear;
    hasDrawn = true;
    invalid = false;
    drawnThisFrame = true;
    ++framesDrawn;
}

bool Graphics::SaveScreenshot(const std::string& pngPath) { return renderer->SaveLastFrame(pngPath); }

}  // namespace engine

namespace engine {

void Graphics::Install() {
    // Drops an earlier registration, so a repeated Install does not render twice per frame.
    if (phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(phaseHandler);
    }
    phaseHandler = FrameLoop::AddPhaseHandler(Phase::Render, [this](Phase) { RenderFrame(); });
    if (pacingSource != 0) {
        FrameLoop::RemovePacingSource(pacingSource);
    }
    // A frame that was drawn may be the first of a movement: the next one follows at once.
    pacingSource = FrameLoop::AddPacingSource([this] {
        // Zero asks for the next frame at once. After the last change one more frame is built,
        // found identical and not drawn, so drawnThisFrame stays false and this source asks for
        // nothing more.
        const bool pending = visible && (drawnThisFrame || invalid || renderer->WantsAnotherPass());
        return pending ? 0.0 : FrameLoop::Never;
    });
}

}  // namespace engine
