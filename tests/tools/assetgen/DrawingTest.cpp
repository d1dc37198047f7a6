/*
 * Checks that generated cards, sounds and win animations are repeatable, that a theme's faces
 * differ from each other, and that unknown names are refused. Pictures are drawn on a fresh canvas
 * and compared through the raw bytes of its Cairo surface, so a difference in a single pixel
 * counts.
 */
#include "tools/assetgen/CardBacks.h"
#include "tools/assetgen/CardFaces.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/WinAnimations.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

namespace {

using namespace assetgen;

std::vector<unsigned char> Pixels(const Canvas& c)
{
    // Cairo may hold drawing back; it requires a flush before the pixel memory is read directly.
    cairo_surface_flush(c.Surface());
    const unsigned char* data = cairo_image_surface_get_data(c.Surface());
    // The stride is the length of a row in bytes, including padding, so the copy covers the whole
    // surface.
    return {data, data + cairo_image_surface_get_stride(c.Surface()) * c.Height()};
}

std::vector<unsigned char> Face(const FaceStyle& style, Suit suit, int rank)
{
    Canvas c(CardWidth, CardHeight);
    DrawCardFace(c.Cr(), style, suit, rank);
    return Pixels(c);
}

TEST(Drawing, TheSameCardIsDrawnPixelForPixelEveryTime)
{
    const FaceStyle& style = FaceStyles().front();
    EXPECT_EQ(Face(style, Suit::Clubs, 12), Face(style, Suit::Clubs, 12));
    EXPECT_EQ(SynthesiseSound("card_move_2.wav"), SynthesiseSound("card_move_2.wav"));
    EXPECT_EQ(WinAnimation("SHAPE_HEART"), WinAnimation("SHAPE_HEART"));
}

TEST(Drawing, EveryFaceOfAThemeIsDistinct)
{
    // two ranks or suits that drew the same picture would be unreadable at the table
    for (const FaceStyle& style : FaceStyles()) {
        SCOPED_TRACE(style.id);
        std::vector<std::vector<unsigned char>> seen;
        for (Suit suit : AllSuits)
            for (int rank = 1; rank <= 13; ++rank) {
                auto face = Face(style, suit, rank);
                // A face is compared with those drawn before it, so each pair is compared once: 52
                // faces make 52 * 51 / 2 = 1326 pairs per theme.
                for (const auto& other : seen)
                    ASSERT_NE(face, other) << SuitName(suit) << " " << rank;
                seen.push_back(std::move(face));
            }
    }
}

TEST(Drawing, CardCornersOutsideTheRoundedShapeAreTransparent)
{
    Canvas face(CardWidth, CardHeight);
    DrawCardFace(face.Cr(), FaceStyles().front(), Suit::Hearts, 1);
    Canvas back(CardWidth, CardHeight);
    DrawCardBack(back.Cr(), 0);
    for (const Canvas* c : {&face, &back}) {
        const auto px = Pixels(*c);
        const int stride = cairo_image_surface_get_stride(c->Surface());
        // A pixel takes 4 bytes, and on a little-endian machine the alpha is the last of them,
        // hence the offset of 3.
        auto alpha = [&](int x, int y) { return px[y * stride + x * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(CardWidth - 1, CardHeight - 1), 0);
        // The opaque centre shows that the clear corners do not come from an empty picture.
        EXPECT_EQ(alpha(CardWidth / 2, CardHeight / 2), 255);
    }
}

TEST(Drawing, AnUnknownSoundOrAnimationNameIsRefused)
{
    EXPECT_THROW(SynthesiseSound("nothing.wav"), std::runtime_error);
    EXPECT_THROW(WinAnimation("SHAPE_STAR"), std::runtime_error);
}

} // namespace
