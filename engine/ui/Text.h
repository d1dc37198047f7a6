#pragma once

// A label: rich text (see RichText.h) laid out in its rectangle with alignment, wrapping and an
// optional best-fit size, drawn through the renderer's fonts. Sizes are canvas units; the text is
// measured at the canvas's pixel size so that what is laid out is what is drawn.
//
// The drawn colour of untagged text is `color` x tint; tagged text keeps its tag colour, and
// every piece takes the label's alpha and its canvas groups' alpha.

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextLayout.h"

#include <optional>
#include <string>

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::string font;                       // font resource name; empty for the default font
    float fontSize = 14.0f;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                       // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    bool richText = true;
    bool autoSize = false;                  // largest size in [minFontSize, maxFontSize] that fits
    float minFontSize = 10.0f;
    float maxFontSize = 40.0f;

    // The layout at the current rectangle (recomputed when an input changed).
    const TextLayout& Layout();
    float UsedFontSize();                   // fontSize, or the best-fit size
    // The id of the link under a screen point (pixels, origin bottom-left); nothing beside links.
    std::optional<std::string> FindIntersectingLink(const Vector2& screenPoint);

    void Populate(const UiDrawContext& context) override;
    void WriteDrawState(DrawStateWriter& out) const override;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    struct Key {
        std::string text, font;
        float fontSize, lineSpacing, minFontSize, maxFontSize, width, height, pixelScale;
        FontStyle fontStyle;
        TextAnchor alignment;
        bool wrap, richText, autoSize;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    TextLayout Compute(const Key& key, float size) const;
    std::vector<RichTextSpan> Spans(float size) const;

    std::optional<Key> cachedKey;
    TextLayout cached;
    float cachedSize = 0.0f;
    // Layout passes ask for the preferred sizes every frame.
    mutable std::optional<Key> preferredKey[2];
    mutable float preferred[2] = {0.0f, 0.0f};
};

} // namespace engine
