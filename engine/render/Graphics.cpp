#include "engine/render/Graphics.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

std::unique_ptr<Graphics>& Slot() {
    static std::unique_ptr<Graphics> instance;
    return instance;
}

constexpr float kFacingEpsilon = 1e-4f;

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
        if (layer < 0 || layer > 31 || (camera.cullingMask & (1 << layer)) == 0) {
            continue;
        }
        const Transform& transform = object.GetTransform();
        // One-sided: the sprite's front looks along its local -Z.
        const Vector3 facing = transform.Rotation() * Vector3{0.0f, 0.0f, -1.0f};
        if (Vector3::Dot(facing, forward) > -kFacingEpsilon) {
            continue;
        }
        const float depth = camera.WorldToView(transform.Position()).z;
        if (depth < camera.nearClipPlane || depth > camera.farClipPlane) {
            continue;
        }
        const Vector2 size = renderer->DrawSize();
        const Vector2 pivot = renderer->sprite.pivot;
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

std::vector<Camera*> SortedCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Camera::AllCameras()) {
        if (camera->IsActiveAndEnabled()) {
            cameras.push_back(camera);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace

Graphics::Graphics() : renderer(std::make_unique<HeadlessRenderer>(Screen::Width(), Screen::Height())) {}

Graphics& Graphics::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new Graphics());
    }
    return *slot;
}

void Graphics::ResetForTests() {
    if (Slot() && Slot()->phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(Slot()->phaseHandler);
    }
    Slot().reset();
}

void Graphics::SetRenderer(std::unique_ptr<Renderer> next) {
    renderer = next ? std::move(next) : std::make_unique<HeadlessRenderer>(Screen::Width(), Screen::Height());
}

int Graphics::AddScreenLayer(int order, LayerFill fill) {
    const int token = nextToken++;
    layers.push_back(Layer{token, order, std::move(fill)});
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return token;
}

void Graphics::RemoveScreenLayer(int token) {
    layers.erase(std::remove_if(layers.begin(), layers.end(), [token](const Layer& l) { return l.token == token; }),
                 layers.end());
}

void Graphics::BuildFrame(DrawList& out) {
    out.Clear();
    std::vector<WorldItem> items;
    for (Camera* camera : SortedCameras()) {
        AppendWorld(*camera, out, items);
    }
    // A snapshot, so a layer that misbehaves by removing layers cannot break the iteration.
    const std::vector<Layer> snapshot = layers;
    for (const Layer& layer : snapshot) {
        if (layer.fill) {
            Log::Guarded("screen layer", [&] { layer.fill(out); });
        }
    }
}

void Graphics::RenderFrame() {
    DrawList frame;
    BuildFrame(frame);
    const std::vector<Camera*> cameras = SortedCameras();
    const Color clear = cameras.empty() ? clearColor : cameras.front()->backgroundColor;
    renderer->Render(frame, clear);
    lastFrame = std::move(frame);
}

bool Graphics::SaveScreenshot(const std::string& pngPath) { return renderer->SaveLastFrame(pngPath); }

}  // namespace engine

namespace engine {

void Graphics::Install() {
    if (phaseHandler != 0) {
        FrameLoop::RemovePhaseHandler(phaseHandler);
    }
    phaseHandler = FrameLoop::AddPhaseHandler(Phase::Render, [this](Phase) { RenderFrame(); });
}

}  // namespace engine
