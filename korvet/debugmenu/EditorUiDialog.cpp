/*
 * Shows modal alerts one at a time, drawn with ImGui, while a dimmed canvas keeps touches from the
 * game below. Alert fills the single dialog or, while one is up, queues the request; Show moves it
 * into the fields that OnGUI reads every frame. The object's active flag says whether an alert is
 * up: activating subscribes to the ImGui layer's event, deactivating unsubscribes. A clicked
 * button runs its action first and then Close, which shows the next queued alert or hides the
 * object.
 */
#include "korvet/debugmenu/EditorUiDialog.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/imgui/ImGuiLayer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "korvet/core/logging/Logger.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>

namespace korvet {

namespace {

constexpr float kFontFactor = 0.03f;        // font size per pixel of screen width
constexpr float kWidthFactor = 0.8f;        // the dialog's column: this share of the screen width
constexpr float kMaxWidth = 1100.0f;        // ... at most this many pixels
constexpr int kMinFontSize = 20;            // pixels, whatever the screen
constexpr float kPanelPadding = 0.9f;       // the panel's margin around the column, in font sizes
constexpr int kCanvasSortingOrder = 100;

// The column is 864 wide on a screen of 1080; from 1375 pixels up the cap of 1100 holds. Title,
// message, buttons and panel all take their width from here and so line up.
float BandWidth(float widthFactor, float maxWidth) {
    return std::min(static_cast<float>(engine::Screen::Width()) * widthFactor, maxWidth);
}

// Screen rectangle (origin bottom-left) of the last ImGui item.
engine::Rect LastItemScreenRect() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float height = static_cast<float>(engine::Screen::Height());
    // ImGui counts y downwards from the top, so the item's lower edge, max.y, becomes the
    // rectangle's origin. On a screen 1920 high an item from y 1700 to 1760 gives y = 160 and
    // height 60.
    return engine::Rect{min.x, height - max.y, max.x - min.x, max.y - min.y};
}

// ---- UTF-8 upper case ----------------------------------------------------------------------------

bool Decode(const std::string& s, std::size_t& i, std::uint32_t& cp) {
    // Reads one code point at i, which must lie inside s. The lead byte tells how many
    // continuation bytes follow, and each of those adds six bits: C3 A9 starts with 3 and becomes
    // 3 << 6 | 0x29 = 0xE9.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    int extra = 0;
    if (c < 0x80) {
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) {
        return false;                                               // cut short
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // i moves only here, on success, so after a failed call it still points at the byte that did
    // not decode.
    i += static_cast<std::size_t>(extra) + 1;
    return true;
}

void Encode(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Maps one code point to one code point; whatever no branch names comes back unchanged, such as
// 0xDF, whose usual capital form takes two letters. A mapped letter keeps its length in UTF-8.
std::uint32_t Upper(std::uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    // Even codes count as capitals here, so clearing the lowest bit is enough: 0x105 gives 0x104.
    // In the next two ranges the odd codes are the capitals, so 0x17E gives 0x17D.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) return cp & ~1u;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp % 2 == 0) ? cp - 1 : cp;
    if (cp == 0x3C2) return 0x3A3;                                   // final sigma
    if (cp >= 0x3B1 && cp <= 0x3C9) return cp - 0x20;
    if (cp == 0x3AC) return 0x386;
    if (cp >= 0x3AD && cp <= 0x3AF) return cp - 0x25;
    if (cp == 0x3CC) return 0x38C;
    if (cp == 0x3CD || cp == 0x3CE) return cp - 0x3F;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    return cp;
}

}  // namespace

// Works by code point because a letter such as 0xE9 takes two bytes and cannot be raised byte by
// byte. After a byte that does not decode, the loop resumes at the next one, so it ends on any
// input.
std::string EditorUiDialog::ToUpperText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = 0;
        const std::size_t start = i;
        if (!Decode(text, i, cp)) {
            out += text[start];                                     // not UTF-8: keep the byte
            i = start + 1;
            continue;
        }
        Encode(Upper(cp), out);
    }
    return out;
}

// ---- Life ---------------------------------------------------------------------------------------

EditorUiDialog& EditorUiDialog::Instance() {
    // The handle is empty before the first use and again after OnDestroy, so a destroyed dialog is
    // built anew on the next call.
    if (EditorUiDialog* existing = instance.Get()) {
        return *existing;
    }
    return Create();
}

EditorUiDialog& EditorUiDialog::Create() {
    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    // Kept across scene loads, so the shown alert and the waiting ones outlive a scene change.
    engine::DontDestroyOnLoad(&object);
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kCanvasSortingOrder;
    object.AddComponent<engine::CanvasScaler>();

    // The dimmed background over the whole canvas takes every touch meant for what lies below.
    engine::GameObject& background = engine::GameObject::Create(kBackgroundName, &object.GetTransform());
    background.AddComponent<engine::RectTransform>().Stretch();
    auto& image = background.AddComponent<engine::Image>();
    image.color = engine::Color{0.0f, 0.0f, 0.0f, 0.25f};
    image.raycastTarget = true;

    EditorUiDialog& dialog = object.AddComponent<EditorUiDialog>();
    instance = &dialog;
    engine::ImGuiLayer::Instance().Install();
    object.SetActive(false);                                       // shown by the first Alert
    return dialog;
}

// Returns without waiting for an answer; the actions run later, from OnGUI. Waiting alerts are
// shown in order of arrival and are not merged. Actions pair with buttons by index, and a button
// with a missing or empty action just closes the dialog.
void EditorUiDialog::Alert(const std::string& title, const std::string& message, std::vector<std::string> buttonList,
                           std::vector<DialogAction> actionList) {
    EditorUiDialog& dialog = Instance();
    PendingAlert alert{title, message, std::move(buttonList), std::move(actionList)};
    if (dialog.IsShown()) {
        dialog.waiting.push_back(std::move(alert));
        return;
    }
    dialog.Show(std::move(alert));
}

void EditorUiDialog::Show(PendingAlert alert) {
    Title = std::move(alert.title);
    Message = std::move(alert.message);
    ButtonList = std::move(alert.buttons);
    ActionList = std::move(alert.actions);
    engine::ImGuiLayer& layer = engine::ImGuiLayer::Instance();
    layer.RequireGlyphs(Title);
    layer.RequireGlyphs(Message);
    // Asked for in upper case because DrawButtons writes them so: the capital may be a glyph that
    // the given text does not contain.
    for (const std::string& button : ButtonList) layer.RequireGlyphs(ToUpperText(button));
    GetGameObject().SetActive(true);
}

bool EditorUiDialog::IsShown() const { return GetGameObject().ActiveSelf(); }

void EditorUiDialog::Close() {
    if (!waiting.empty()) {
        PendingAlert next = std::move(waiting.front());
        waiting.pop_front();
        Show(std::move(next));
        return;
    }
    GetGameObject().SetActive(false);
}

// Only forgets the dialog; the object is not destroyed here, and the next Instance call builds
// another.
void EditorUiDialog::ResetForTests() { instance.Reset(); }

void EditorUiDialog::Awake() {
    windowRect = engine::Rect{0.0f, 0.0f, static_cast<float>(engine::Screen::Width()),
                              static_cast<float>(engine::Screen::Height())};
}

void EditorUiDialog::OnEnable() {
    guiToken = engine::ImGuiLayer::Instance().OnGui().Add([this] { OnGUI(); });
}

void EditorUiDialog::OnDisable() {
    if (guiToken != 0) {
        engine::ImGuiLayer::Instance().OnGui().Remove(guiToken);
        guiToken = 0;
    }
}

void EditorUiDialog::OnDestroy() {
    // After ResetForTests an old dialog can be destroyed while a newer one is registered, and it
    // must not clear the newer one's handle.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

// ---- Skin ---------------------------------------------------------------------------------------

GuiSkin& EditorUiDialog::GetGUISkin() {
    if (skinLoaded) {
        return guiSkin;
    }
    // Set before loading, so a missing or malformed skin is tried, and warned about, once rather
    // than on every frame.
    skinLoaded = true;
    const std::optional<std::string> text = engine::Resources::LoadText(kSkinResource);
    if (!text) {
        return guiSkin;                                            // the built-in look
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Logger::LogWarning("the dialog skin \"EditorUiSkin\" is not a JSON object; using the default skin");
        return guiSkin;
    }
    const auto readInt = [&](const char* key, int& field) {
        if (auto it = json.find(key); it != json.end() && it->is_number_integer()) {
            field = static_cast<int>(std::clamp<std::int64_t>(it->is_number_unsigned() ? 512 : it->get<std::int64_t>(), 1, 512));
        }
    };
    readInt("boxFontSize", guiSkin.boxFontSize);
    readInt("buttonFontSize", guiSkin.buttonFontSize);
    readInt("labelFontSize", guiSkin.labelFontSize);
    readInt("toggleFontSize", guiSkin.toggleFontSize);
    if (auto it = json.find("windowAlpha"); it != json.end() && it->is_number()) {
        guiSkin.windowAlpha = static_cast<float>(std::clamp(it->get<double>(), 0.0, 1.0));
    }
    return guiSkin;
}

// ---- Drawing ------------------------------------------------------------------------------------

void EditorUiDialog::AdjustFontBasedOnScreen() {
    GuiSkin& skin = GetGUISkin();
    // In proportion to the screen's width, but never below a size that reads on a phone.
    const int size = std::max(kMinFontSize, static_cast<int>(static_cast<float>(engine::Screen::Width()) * kFontFactor));
    // A width of 1080 gives 32, the fraction of 32.4 being cut off; at 600 the product is 18 and
    // the minimum of 20 takes over.
    skin.boxFontSize = size;
    skin.buttonFontSize = size;
    skin.labelFontSize = size;
    skin.toggleFontSize = size;
}

void EditorUiDialog::AdjustWindowBasedOnScreen() {
    windowRect.width = static_cast<float>(engine::Screen::Width());
    windowRect.height = static_cast<float>(engine::Screen::Height());
}

void EditorUiDialog::OnGUI() {
    if (!IsShown()) {
        return;
    }
    AdjustFontBasedOnScreen();
    AdjustWindowBasedOnScreen();
    const GuiSkin& skin = GetGUISkin();
    ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y));
    ImGui::SetNextWindowSize(ImVec2(windowRect.width, windowRect.height));
    ImGui::SetNextWindowBgAlpha(skin.windowAlpha);
    const std::string id = std::string("##") + kObjectName + std::to_string(GetObjectId().slot);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    lastButtons.clear();
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
        // ImGui wants a factor on the base font size, so the wanted size is divided by it. The
        // scale holds for the whole window, except while DrawTitle raises it for the title.
        ImGui::SetWindowFontScale(static_cast<float>(std::max(1, skin.labelFontSize)) / engine::ImGuiLayer::kBaseFontSize);
        OnGUIWindow();
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    windowRect = engine::Rect{pos.x, pos.y, size.x, size.y};
    ImGui::End();
}

void EditorUiDialog::OnGUIWindow() {
    // The column sits on an opaque panel, centred across the screen: the content is drawn first
    // (on the upper channel) and the panel behind it once its height is known.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::Dummy(ImVec2(0.0f, windowRect.height * 0.12f));
    const float start = ImGui::GetCursorScreenPos().y;
    DrawTitle(kWidthFactor, kMaxWidth);
    ImGui::Dummy(ImVec2(0.0f, ImGui::GetFontSize()));
    DrawMessage(kWidthFactor, kMaxWidth);
    ImGui::Dummy(ImVec2(0.0f, ImGui::GetFontSize()));
    DrawButtons(kWidthFactor, kMaxWidth);
    const float end = ImGui::GetItemRectMax().y;
    draw->ChannelsSetCurrent(0);
    const float pad = ImGui::GetFontSize() * kPanelPadding;
    const float width = BandWidth(kWidthFactor, kMaxWidth);
    const ImVec2 origin = ImGui::GetWindowPos();
    // AddRectFilled takes screen coordinates, unlike SetCursorPosX in the Draw methods, so the
    // window's origin is added. The column starts 108 in on a screen 1080 wide and 450 in at 2000.
    const float left = origin.x + std::max(0.0f, (windowRect.width - width) * 0.5f);
    draw->AddRectFilled(ImVec2(left - pad, start - pad), ImVec2(left + width + pad, end + pad),
                        IM_COL32(28, 41, 51, 255), ImGui::GetFontSize() * 0.4f);
    draw->ChannelsMerge();
}

void EditorUiDialog::DrawTitle(float widthFactor, float maxWidth) {
    if (Title.empty()) {
        return;
    }
    const float width = BandWidth(widthFactor, maxWidth);
    const float left = std::max(0.0f, (windowRect.width - width) * 0.5f);
    // A quarter above the label size; it is put back below because the message and the buttons are
    // measured at the label size.
    ImGui::SetWindowFontScale(static_cast<float>(std::max(1, GetGUISkin().labelFontSize)) * 1.25f /
                              engine::ImGuiLayer::kBaseFontSize);
    ImGui::SetCursorPosX(left);
    ImGui::PushTextWrapPos(left + width);
    ImGui::TextUnformatted(Title.c_str());
    ImGui::PopTextWrapPos();
    ImGui::SetWindowFontScale(static_cast<float>(std::max(1, GetGUISkin().labelFontSize)) /
                              engine::ImGuiLayer::kBaseFontSize);
}

void EditorUiDialog::DrawMessage(float widthFactor, float maxWidth) {
    if (Message.empty()) {
        return;
    }
    const float width = BandWidth(widthFactor, maxWidth);
    const float left = std::max(0.0f, (windowRect.width - width) * 0.5f);
    ImGui::SetCursorPosX(left);
    ImGui::PushTextWrapPos(left + width);
    ImGui::TextUnformatted(Message.c_str());
    ImGui::PopTextWrapPos();
}

// Buttons are drawn from last to first. One or two share a row, which puts the first at the right
// end; three or more form a column, which puts the first at the bottom.
void EditorUiDialog::DrawButtons(float widthFactor, float maxWidth) {
    if (ButtonList.empty()) {
        return;
    }
    // Copies: an action may show another alert and so replace the lists.
    const std::vector<std::string> buttons = ButtonList;
    const std::vector<DialogAction> actions = ActionList;
    const float width = BandWidth(widthFactor, maxWidth);
    const float left = std::max(0.0f, (windowRect.width - width) * 0.5f);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = ImGui::GetFrameHeight() * 1.5f;
    const bool column = buttons.size() >= 3;
    lastColumn = column;

    std::vector<std::string> labels;
    for (const std::string& b : buttons) {
        labels.push_back(ToUpperText(b));
    }
    std::vector<float> widths(buttons.size(), width);
    if (!column) {
        // Flexible space first: the row ends at the right edge of the band.
        float total = 0.0f;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // At least a quarter of the band: with a band of 864, padding 8 and a text 100 wide,
            // 132 is below 216, so 216 holds. Two of these with a spacing of 8 make 440, and on a
            // 1080 screen the row starts at 108 + 864 - 440 = 532.
            widths[i] = std::max(ImGui::CalcTextSize(labels[i].c_str()).x + style.FramePadding.x * 4.0f, width * 0.25f);
            total += widths[i];
        }
        total += style.ItemSpacing.x * static_cast<float>(buttons.size() - 1);
        ImGui::SetCursorPosX(std::max(left, left + width - total));
    } else {
        // Flexible space first: the column sits at the bottom of the window.
        const float needed = static_cast<float>(buttons.size()) * (height + style.ItemSpacing.y);
        const float free = ImGui::GetContentRegionAvail().y - needed;
        if (free > 0.0f) {
            ImGui::Dummy(ImVec2(0.0f, free));
        }
    }

    bool clicked = false;
    for (std::size_t n = buttons.size(); n-- > 0;) {
        if (column) {
            ImGui::SetCursorPosX(left);
        } else if (n + 1 < buttons.size()) {
            ImGui::SameLine();
        }
        // ImGui derives the id from the label and hides what follows ##, so two buttons with the
        // same text stay distinct.
        const std::string label = labels[n] + "##" + std::to_string(n);
        const bool pressed = ImGui::Button(label.c_str(), ImVec2(widths[n], height));
        lastButtons.push_back(DrawnButton{labels[n], n, LastItemScreenRect()});
        if (pressed) {
            clicked = true;
            // The dialog is still shown here, so an alert raised by the action is queued; the
            // Close below then brings it up, after those already waiting.
            if (n < actions.size() && actions[n]) {
                engine::Log::Guarded("dialog button action", actions[n]);
            }
        }
    }
    // Done after the loop because Close may put the next alert into the lists while the remaining
    // buttons still belong to this one.
    if (clicked) {
        Close();
    }
}

}  // namespace korvet
