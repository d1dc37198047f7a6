#include "korvet/utilities/safearea/RectExtensions.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace korvet {
namespace {

// A box given by a corner and a size that may be negative (drawn back from that corner).
engine::Rect Box(float x, float y, float width, float height)
{
    return engine::Rect::MinMax(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                std::max(y, y + height));
}

} // namespace

std::array<engine::Rect, 4> RectExtensions::OutlineBoxes(const engine::Rect& rect, float t, float h)
{
    return {
        Box(rect.XMin(), h - rect.YMax(), t, rect.height),     // left edge
        Box(rect.XMax(), h - rect.YMax(), -t, rect.height),    // right edge
        Box(rect.XMin(), h - rect.YMin(), rect.width, -t),     // bottom edge
        Box(rect.XMin(), h - rect.YMax(), rect.width, t),      // top edge
    };
}

void RectExtensions::OutlineRect(const engine::Rect& rect, const engine::Color& color, float lineThickness)
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || !context->WithinFrameScope)
        return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
    for (const engine::Rect& box : OutlineBoxes(rect, lineThickness, ImGui::GetIO().DisplaySize.y))
        list->AddRectFilled(ImVec2(box.x, box.y), ImVec2(box.XMax(), box.YMax()), packed);
}

} // namespace korvet
