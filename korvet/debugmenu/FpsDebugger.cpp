/*
 * Turns frame durations into two frame-rate numbers and draws them. Update feeds the engine's
 * frame time to Sample, which refreshes the current rate at once and the average when
 * AverageInterval has filled. OnGUI just reads those fields and is subscribed between OnEnable and
 * OnDisable. Sampling goes on where the debug-device check stops the drawing.
 */
#include "korvet/debugmenu/FpsDebugger.h"

#include "engine/core/Time.h"
#include "engine/imgui/ImGuiLayer.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"

#include <imgui.h>

#include <cmath>

namespace korvet {

void FpsDebugger::Sample(float frameTime)
{
    if (!(frameTime > 0.0f) || !std::isfinite(frameTime)) return;   // no rate for an empty frame
    currentFps = 1.0f / frameTime;
    timeAccumulator += frameTime;
    ++frameAccumulator;
    if (timeAccumulator >= AverageInterval) {
        // Frames over elapsed time, not a mean of rates: frames of 0.25 s and 0.75 s give 2 / 1.0
        // = 2.
        averageFps = static_cast<float>(frameAccumulator) / timeAccumulator;
        timeAccumulator = 0.0f;
        frameAccumulator = 0;
    }
}

std::string FpsDebugger::FormatRate(float rate)
{
    // Checked first because llround has no defined result for infinity or NaN.
    if (!std::isfinite(rate)) return {};
    const long long whole = std::llround(rate);
    return whole == 0 ? std::string() : std::to_string(whole);
}

void FpsDebugger::Update() { Sample(engine::Time::DeltaTime()); }

void FpsDebugger::OnEnable()
{
    if (guiToken == 0) guiToken = engine::ImGuiLayer::Instance().OnGui().Add([this] { OnGUI(); });
}

void FpsDebugger::OnDisable()
{
    if (guiToken != 0) engine::ImGuiLayer::Instance().OnGui().Remove(guiToken);
    guiToken = 0;
}

void FpsDebugger::OnGUI()
{
    if (!DebugMenuRemoteConfig::IsLocalDebugDevice()) return;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::SetNextWindowPos(ImVec2(5.0f, 5.0f));
    if (ImGui::Begin("##FpsDebugger", nullptr, flags)) {
        const ImVec4 yellow(1.0f, 1.0f, 0.0f, 1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, yellow);
        ImGui::TextUnformatted(FormatRate(currentFps).c_str());
        ImGui::SameLine(25.0f);
        ImGui::TextUnformatted(FormatRate(averageFps).c_str());
        ImGui::PopStyleColor();   // the previous colour back
    }
    // ImGui needs End after Begin even when Begin returns false.
    ImGui::End();
}

} // namespace korvet
