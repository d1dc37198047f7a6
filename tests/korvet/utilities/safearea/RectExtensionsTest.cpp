#include "korvet/utilities/safearea/RectExtensions.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace korvet {
namespace {

TEST(RectExtensions, OutlineBoxesLieInsideTheRectangleInTopDownSpace)
{
    // A 100 x 50 rectangle at (10, 20) from the bottom-left of a 200-high screen: from the top it
    // spans y 130 to 180.
    const auto boxes = RectExtensions::OutlineBoxes({10, 20, 100, 50}, 8, 200);
    const engine::Rect expected[4] = {
        {10, 130, 8, 50},     // left edge
        {102, 130, 8, 50},    // right edge, drawn inward
        {10, 172, 100, 8},    // bottom edge, drawn inward
        {10, 130, 100, 8},    // top edge
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(boxes[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(boxes[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(boxes[i].width, expected[i].width);
        EXPECT_FLOAT_EQ(boxes[i].height, expected[i].height);
    }
}

TEST(RectExtensions, OutliningDrawsFourBoxesInsideAnImmediateModeFrameOnly)
{
    RectExtensions::OutlineRect({0, 0, 10, 10}, engine::Color::Red(), 2);   // no context: no crash
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(200, 200);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    RectExtensions::OutlineRect({0, 0, 10, 10}, engine::Color::Red(), 2);   // a context, but no frame

    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const int before = list->VtxBuffer.Size;
    RectExtensions::OutlineRect({10, 20, 100, 50}, engine::Color::Red(), 8);
    ASSERT_EQ(list->VtxBuffer.Size - before, 16) << "four filled boxes";
    // The first box is the left edge, top-down: x 10 to 18, y 130 to 180, in red.
    const ImDrawVert& corner = list->VtxBuffer[before];
    const ImDrawVert& opposite = list->VtxBuffer[before + 2];
    EXPECT_FLOAT_EQ(corner.pos.x, 10.0f);
    EXPECT_FLOAT_EQ(corner.pos.y, 130.0f);
    EXPECT_FLOAT_EQ(opposite.pos.x, 18.0f);
    EXPECT_FLOAT_EQ(opposite.pos.y, 180.0f);
    EXPECT_EQ(corner.col, IM_COL32(255, 0, 0, 255));
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
}

TEST(RectOffsetFloat, SumsItsSides)
{
    const RectOffsetFloat offset(1.5f, 2.0f, 3.0f, 4.5f);
    EXPECT_FLOAT_EQ(offset.Horizontal(), 3.5f);
    EXPECT_FLOAT_EQ(offset.Vertical(), 7.5f);
}

} // namespace
} // namespace korvet
