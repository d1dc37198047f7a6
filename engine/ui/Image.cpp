/*
 * Draws a sprite or a plain colour into the rectangle and tells the layout how large it would like
 * to be. Populate and the size methods go through ActiveSprite, so an override sprite changes both
 * the picture and the preferred size. Sizes come from NativeSize, and the sliced drawing derives
 * its border scale from it too, so that borders and native size agree.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>

namespace engine {

void Image::WriteDrawState(DrawStateWriter& out) const
{
    Graphic::WriteDrawState(out);
    out.Add(sprite);
    out.Add(overrideSprite);
    out.Add(type);
    out.Add(border);
    out.Add(preserveAspect);
}

Vector2 Image::NativeSize() const
{
    const Sprite& s = ActiveSprite();
    if (!s.IsValid())
        return Vector2{0.0f, 0.0f};
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const float reference = canvas ? canvas->referencePixelsPerUnit : 100.0f;
    const float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 100.0f;
    // A sprite 64 pixels wide at 200 pixels per unit, on a canvas with reference 100, gets factor
    // 0.5 and is 32 units wide.
    const float factor = reference / ppu;
    return Vector2{s.rect.width * factor, s.rect.height * factor};
}

void Image::SetNativeSize()
{
    RectTransform* rect = GetRectTransform();
    if (rect == nullptr || !ActiveSprite().IsValid())
        return;
    const Vector2 size = NativeSize();
    // Joining the anchors on both axes makes the size delta the whole size; between spread anchors
    // it would be added to the stretched span.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(size);
}

float Image::PreferredWidth() const { return ActiveSprite().IsValid() ? NativeSize().x : 0.0f; }
float Image::PreferredHeight() const { return ActiveSprite().IsValid() ? NativeSize().y : 0.0f; }

void Image::Populate(const UiDrawContext& context)
{
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr)
        return;
    Rect area = rect->GetRect();
    const Color drawColor = DrawColor(context.alpha);
    if (drawColor.a <= 0.0f)
        return;                             // invisible (a touch blocker still takes the pointer)
    const Sprite& s = ActiveSprite();
    if (!s.IsValid()) {
        context.AddQuad(area, drawColor);
        return;
    }
    const Rect uv = s.UvRect();
    if (type == Type::Simple || s.texture == nullptr) {
        // The checks on all four sides keep the divisions below from dividing by zero. A square
        // sprite in a 200 by 100 area has aspect 1 against 2, so it is drawn 100 wide, starting 50
        // in from the left.
        if (preserveAspect && s.rect.width > 0.0f && s.rect.height > 0.0f && area.width > 0.0f && area.height > 0.0f) {
            const float spriteAspect = s.rect.width / s.rect.height;
            const float areaAspect = area.width / area.height;
            if (spriteAspect > areaAspect) {
                const float h = area.width / spriteAspect;
                area = Rect{area.x, area.y + (area.height - h) * 0.5f, area.width, h};
            } else {
                const float w = area.height * spriteAspect;
                area = Rect{area.x + (area.width - w) * 0.5f, area.y, w, area.height};
            }
        }
        context.AddQuad(area, drawColor, s.texture, uv);
        return;
    }

    // Nine slices. Borders in canvas units follow the sprite's pixels per unit.
    const Vector2 native = NativeSize();
    const float unitsPerPixel = s.rect.width > 0.0f ? native.x / s.rect.width : 1.0f;
    float left = border.left * unitsPerPixel;
    float right = border.right * unitsPerPixel;
    float bottom = border.bottom * unitsPerPixel;
    float top = border.top * unitsPerPixel;
    // Borders of 30 and 30 in a width of 40 get k = 2/3 and become 20 each, which leaves the
    // middle column no width.
    if (left + right > area.width && left + right > 0.0f) {
        const float k = area.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > area.height && bottom + top > 0.0f) {
        const float k = area.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float texW = static_cast<float>(s.texture->Width());
    const float texH = static_cast<float>(s.texture->Height());
    const float xs[4] = {area.x, area.x + left, area.XMax() - right, area.XMax()};
    const float ys[4] = {area.y, area.y + bottom, area.YMax() - top, area.YMax()};
    // Texture coordinates: origin top-left, v down, so the sprite's bottom row has the largest v.
    const float us[4] = {uv.x, uv.x + border.left / texW, uv.x + uv.width - border.right / texW, uv.x + uv.width};
    // Runs from the bottom edge up, as ys does, so its values fall; that is why each piece below
    // passes vs[row + 1] as the minimum.
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height - border.bottom / texH, uv.y + border.top / texH, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect piece = Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            if (piece.width <= 0.0f || piece.height <= 0.0f)
                continue;
            const Rect pieceUv = Rect::MinMax(us[column], vs[row + 1], us[column + 1], vs[row]);
            context.AddQuad(piece, drawColor, s.texture, pieceUv);
        }
    }
}

} // namespace engine
