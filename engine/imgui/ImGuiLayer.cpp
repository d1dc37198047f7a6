/*
 * Runs one ImGui context inside the engine's frame and turns its output into DrawList triangles.
 * Install hooks into the screen layers, the pointer hit test and the pointer samples; samples wait
 * in a queue, and RunFrame takes one, bakes the font atlas if due, runs the handlers and converts
 * the result. ImGui measures y downwards and the engine upwards, so positions are flipped on the
 * way in and out. Glyph requests only mark the atlas dirty; it is baked by the next frame that
 * runs or by HasGlyph.
 */
#include "engine/imgui/ImGuiLayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/input/PointerInput.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {

// Stands for the font atlas in draw commands until its texture is made.
char kAtlasToken = 0;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Faces for the characters DejaVu lacks (Chinese, Japanese, Korean); the first found is used.
constexpr const char* kFallbackFontPaths[] = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};

// Returned by reference so that Instance and ResetForTests can both change the pointer. The layer
// is never deleted at exit, only by ResetForTests.
ImGuiLayer*& InstanceSlot() {
    static ImGuiLayer* instance = nullptr;
    return instance;
}

Color FromImColor(ImU32 c) {
    return Color{static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f,
                 static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
                 static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f,
                 static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f};
}

// ImGui uses the returned pointer after the call, so the text is kept in the layer's own string.
// Without SDL video, or with no text on the system clipboard, the last stored text is returned.
const char* GetClipboard(void* userData) {
    auto* text = static_cast<std::string*>(userData);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        char* sdlText = SDL_GetClipboardText();
        if (sdlText != nullptr) {
            *text = sdlText;
            // SDL hands over an allocated copy that the caller must release.
            SDL_free(sdlText);
        }
    }
    return text->c_str();
}

// The layer's string is set first, so copy and paste inside ImGui work without a window or when
// SDL refuses the text.
void SetClipboard(void* userData, const char* value) {
    auto* text = static_cast<std::string*>(userData);
    *text = value != nullptr ? value : "";
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text->c_str()) != 0) {
        Log::Warning(std::string("SDL_SetClipboardText: ") + SDL_GetError());
        SDL_ClearError();
    }
}

}  // namespace

// Creating the layer registers nothing and makes no context; that waits for Install or RunFrame.
ImGuiLayer& ImGuiLayer::Instance() {
    ImGuiLayer*& slot = InstanceSlot();
    if (slot == nullptr) {
        slot = new ImGuiLayer();
    }
    return *slot;
}

// Deleting runs the destructor, which removes the hooks. References taken from Instance before
// this call dangle afterwards.
void ImGuiLayer::ResetForTests() {
    ImGuiLayer*& slot = InstanceSlot();
    delete slot;
    slot = nullptr;
}

ImGuiLayer::~ImGuiLayer() {
    // The registered callbacks capture `this`, so they must go before the object does. The tokens
    // mean something only after Install.
    if (installed) {
        Graphics::Instance().RemoveScreenLayer(layerToken);
        PointerInput::Instance().RemoveHitTest(hookToken);
        PointerInput::Instance().OnSample().Remove(sampleToken);
    }
    // Checked apart from `installed`, because RunFrame can create a context without Install.
    if (context != nullptr) {
        ImGui::DestroyContext(context);
    }
}

void ImGuiLayer::CreateContext() {
    IMGUI_CHECKVERSION();
    context = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one is selected
    // explicitly before its IO is touched.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;                      // nothing is written next to the program
    io.LogFilename = nullptr;
    io.BackendPlatformName = "engine";
    io.BackendRendererName = "engine-drawlist";
    // Announces that indices are relative to each command's VtxOffset; RunFrame must therefore add
    // that offset to every index it reads.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Points into this object, so the context must not outlive the layer.
    io.ClipboardUserData = &clipboard;
    io.GetClipboardTextFn = GetClipboard;
    io.SetClipboardTextFn = SetClipboard;

    const int keys[][2] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},           {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},  {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},    {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},           {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},     {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},       {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},     {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},               {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},               {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},               {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    // KeyMap holds positions in KeysDown, and ProcessEvent fills KeysDown by SDL scancode; both
    // sides must use the same numbering.
    for (const auto& key : keys) {
        io.KeyMap[key[0]] = key[1];
    }

    // The atlas (a megabyte of coverage and the font files read for it) is baked before the
    // first immediate-mode frame; most runs never have one.
    fontsDirty = true;
}

// Needs the layer's context to be current and no ImGui frame in progress, since it empties the
// atlas before filling it again.
void ImGuiLayer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    fontsDirty = false;
    extraRanges.clear();
    for (char32_t c : extraGlyphs) {
        if (c > 0xFFFF) {
            continue;                              // beyond the atlas's 16-bit code points
        }
        // ImGui ranges are inclusive pairs, so a single character is written twice: 0x4E2D becomes
        // 0x4E2D, 0x4E2D.
        extraRanges.push_back(static_cast<unsigned short>(c));
        extraRanges.push_back(static_cast<unsigned short>(c));
    }
    extraRanges.push_back(0);
    std::error_code ec;
    ImFont* font = nullptr;
    if (std::filesystem::is_regular_file(kFontPath, ec)) {
        // ImGui keeps the pointer to a range list instead of copying it, hence the static array
        // here and a member for the extra ranges.
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x0400, 0x052F, 0};
        font = io.Fonts->AddFontFromFileTTF(kFontPath, kBaseFontSize, nullptr, ranges);
        // The closing zero is always there, so a size above 1 means at least one pair was added.
        if (font != nullptr && extraRanges.size() > 1) {
            // DejaVu first, then the fallback face for what DejaVu has not: the first face that
            // has a glyph provides it.
            ImFontConfig merge;
            // Merging puts the extra glyphs into the font just added, which stays Fonts[0], the
            // one HasGlyph looks in.
            merge.MergeMode = true;
            io.Fonts->AddFontFromFileTTF(kFontPath, kBaseFontSize, &merge, extraRanges.data());
            for (const char* path : kFallbackFontPaths) {
                if (std::filesystem::is_regular_file(path, ec)) {
                    io.Fonts->AddFontFromFileTTF(path, kBaseFontSize, &merge, extraRanges.data());
                    break;
                }
            }
        }
    }
    // Covers both a missing file and one that failed to load. The extra glyphs are not added on
    // this path.
    if (font == nullptr) {
        Log::Warning(std::string("immediate-mode font ") + kFontPath + " not found; using the built-in font");
        ImFontConfig config;
        config.SizePixels = kBaseFontSize;
        io.Fonts->AddFontDefault(&config);
    }
    // Baked as coverage only; the RGBA texture is made when something is first drawn with it
    // (most runs never open an immediate-mode window).
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (fontTexture) {
        // Emptying fontTexture also makes AtlasTexture build a new one from the fresh bake. One
        // old texture is kept at a time; the one before it is freed here.
        retiredTexture = std::move(fontTexture);   // the last frame's draw list may still name it
    }
    // The same token serves every bake, so draw commands never hold the address of a texture that
    // gets replaced.
    io.Fonts->SetTexID(static_cast<ImTextureID>(&kAtlasToken));
}

const Texture* ImGuiLayer::AtlasTexture() {
    if (!fontTexture) {
        ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        unsigned char* coverage = nullptr;
        int width = 0;
        int height = 0;
        atlas.GetTexDataAsAlpha8(&coverage, &width, &height);
        fontTexture = std::make_unique<Texture>(width, height);
        fontTexture->name = "ImGuiFontAtlas";
        std::vector<std::uint8_t>& rgba = fontTexture->MutablePixels();
        for (std::size_t i = 0; coverage != nullptr && i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
            // White with the coverage as alpha, so that the vertex colour alone decides the colour
            // of the text. Pixel 10 fills bytes 40 to 43.
            rgba[i * 4] = 255;
            rgba[i * 4 + 1] = 255;
            rgba[i * 4 + 2] = 255;
            rgba[i * 4 + 3] = coverage[i];
        }
        fontTexture->Apply();
    }
    return fontTexture.get();
}

void ImGuiLayer::RequireGlyphs(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = utf8::Next(text, i);
        // Must match the ranges listed in BuildFonts: a character counted as base here but absent
        // there would never be requested.
        const bool base = c < 0x0180 || (c >= 0x0370 && c < 0x0530);
        // insert reports true only for a new character, so asking for the same text every frame
        // causes no further bake.
        if (!base && extraGlyphs.insert(c).second) {
            fontsDirty = true;
        }
    }
}

// May bake at once, so call it between ImGui frames. Code points above 0xFFFF are refused first,
// because the cast to ImWchar would cut them down to a different character. The caller's context
// is restored at the end.
bool ImGuiLayer::HasGlyph(char32_t c) {
    if (context == nullptr || c > 0xFFFF) {
        return false;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context);
    if (fontsDirty) {
        BuildFonts();
    }
    const ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
    // The ordinary lookup would return the fallback glyph and make every character seem present.
    const bool found = font != nullptr && font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
    ImGui::SetCurrentContext(previous);
    return found;
}

bool ImGuiLayer::FontsBaked() const {
    // Reads the pixel pointer directly, because asking the atlas for its data would trigger the
    // bake.
    return context != nullptr && context->IO.Fonts->TexPixelsAlpha8 != nullptr;
}

void ImGuiLayer::Install() {
    if (installed) {
        return;
    }
    if (context == nullptr) {
        CreateContext();
    }
    installed = true;
    layerToken = Graphics::Instance().AddScreenLayer(kScreenLayerOrder, [this](DrawList& out) {
        RunFrame(Time::UnscaledDeltaTime(), out);
    });
    hookToken = PointerInput::Instance().AddHitTest(-100, [this](const Vector2& at) -> std::optional<GameObject*> {
        if (WantsPointer(at)) {
            // This gives an optional that holds a null object, meaning the hit is taken; nullopt
            // means this test makes no claim.
            return nullptr;                        // taken by an immediate-mode window
        }
        return std::nullopt;
    });
    sampleToken = PointerInput::Instance().OnSample().Add(
        [this](Vector2 at, bool down) { OnPointerSample(at, down); });
}

// With a screen 600 high, an engine y of 590 becomes 10 for ImGui.
void ImGuiLayer::OnPointerSample(const Vector2& position, bool pressed) {
    const float height = static_cast<float>(Screen::Height());
    PointerSample sample{Vector2{position.x, height - position.y}, pressed};
    // Consecutive moves collapse into one; a change of the button keeps its own frame.
    if (!pointerQueue.empty() && pointerQueue.back().pressed == pressed) {
        // Up at A, up at B, down at C, down at D, up at E leaves B, D and E in the queue, to be
        // used over three frames.
        pointerQueue.back() = sample;
    } else {
        pointerQueue.push_back(sample);
    }
}

bool ImGuiLayer::WantsPointer(const Vector2& screenPosition) const {
    if (context == nullptr) {
        return false;
    }
    // ImGui windows are kept in top-left coordinates, so the point is flipped once before the
    // loop. Left and top edges count as inside, right and bottom edges do not.
    const float y = static_cast<float>(Screen::Height()) - screenPosition.y;
    // Between frames `Active` tells whether the window was drawn in the last frame.
    for (ImGuiWindow* window : context->Windows) {
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoInputs) != 0) {
            continue;
        }
        if (screenPosition.x >= window->Pos.x && screenPosition.x < window->Pos.x + window->Size.x &&
            y >= window->Pos.y && y < window->Pos.y + window->Size.y) {
            return true;
        }
    }
    return false;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (context == nullptr) {
        return;
    }
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEWHEEL:
        // Added up, since several wheel events can arrive before one frame.
        io.MouseWheel += static_cast<float>(event.wheel.y);
        io.MouseWheelH += static_cast<float>(event.wheel.x);
        break;
    case SDL_TEXTINPUT:
        io.AddInputCharactersUTF8(event.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int scancode = event.key.keysym.scancode;
        if (scancode >= 0 && scancode < IM_ARRAYSIZE(io.KeysDown)) {
            io.KeysDown[scancode] = event.type == SDL_KEYDOWN;
        }
        // Modifiers come from SDL's overall state, not from this key: releasing one Shift while
        // the other is held keeps KeyShift set.
        const SDL_Keymod mods = SDL_GetModState();
        io.KeyShift = (mods & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mods & KMOD_CTRL) != 0;
        io.KeyAlt = (mods & KMOD_ALT) != 0;
        io.KeySuper = (mods & KMOD_GUI) != 0;
        break;
    }
    default:
        break;
    }
}

void ImGuiLayer::RunFrame(float deltaSeconds, DrawList& out) {
    if (context == nullptr) {
        CreateContext();
    }
    // With no immediate-mode code subscribed, no pointer sample to hand over and nothing drawn
    // the last time, a frame would draw nothing: it is not run (an idle frame is mostly this).
    // Before the first one there is no window either: pointer samples have nothing to reach.
    if (onGui.Count() == 0 && (!ranFrame || (pointerQueue.empty() && !drewLastFrame))) {
        if (!ranFrame) {
            pointerQueue.clear();
        }
        return;
    }
    ranFrame = true;
    ImGui::SetCurrentContext(context);
    if (fontsDirty) {
        BuildFonts();                              // between frames: the atlas is not in use
    }
    ImGuiIO& io = ImGui::GetIO();
    const int width = std::max(1, Screen::Width());
    const int height = std::max(1, Screen::Height());
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui needs a positive step to advance its timers, so a zero or negative delta is replaced
    // by a sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    // With an empty queue the previous sample stays in force, so a held button remains held.
    if (!pointerQueue.empty()) {
        pointer = pointerQueue.front();
        pointerQueue.pop_front();
    }
    io.MousePos = ImVec2(pointer.position.x, pointer.position.y);
    io.MouseDown[0] = pointer.pressed;

    ImGui::NewFrame();
    onGui.Invoke();
    ImGui::Render();

    const ImDrawData* data = ImGui::GetDrawData();
    drewLastFrame = data != nullptr && data->Valid && data->TotalVtxCount > 0;
    if (data == nullptr || !data->Valid) {
        return;
    }
    const float screenHeight = static_cast<float>(height);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) {
                continue;                          // no callbacks are used here
            }
            const float x0 = cmd.ClipRect.x - data->DisplayPos.x;
            const float y0 = cmd.ClipRect.y - data->DisplayPos.y;
            const float x1 = cmd.ClipRect.z - data->DisplayPos.x;
            const float y1 = cmd.ClipRect.w - data->DisplayPos.y;
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            // Copy the vertex range this command uses and rebase its indices onto it.
            std::uint32_t lowest = UINT32_MAX;
            std::uint32_t highest = 0;
            for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
                // Index 10 in a command with VtxOffset 65536 refers to vertex 65546 of the list.
                const std::uint32_t index = cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
                lowest = std::min(lowest, index);
                highest = std::max(highest, index);
            }
            // An index past the vertex buffer drops the whole command before anything is copied.
            if (highest >= static_cast<std::uint32_t>(list->VtxBuffer.Size)) {
                continue;
            }
            DrawTriangles tris;
            // Any texture ID other than the token is read as a Texture pointer, so handlers must
            // pass exactly that to ImGui's image calls.
            tris.texture = cmd.GetTexID() == static_cast<ImTextureID>(&kAtlasToken) ? AtlasTexture()
                                                                                   : static_cast<const Texture*>(cmd.GetTexID());
            tris.vertices.reserve(highest - lowest + 1);
            for (std::uint32_t v = lowest; v <= highest; ++v) {
                const ImDrawVert& src = list->VtxBuffer[static_cast<int>(v)];
                tris.vertices.push_back(DrawVertex{Vector2{src.pos.x - data->DisplayPos.x, screenHeight - (src.pos.y - data->DisplayPos.y)},
                                                   Vector2{src.uv.x, src.uv.y}, FromImColor(src.col)});
            }
            tris.indices.reserve(cmd.ElemCount);
            for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
                // Indices 100, 101 and 103 with lowest 100 become 0, 1 and 3, against four copied
                // vertices; the unused one in between is copied too.
                tris.indices.push_back(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] - lowest);
            }
            // The engine's rectangle starts at its bottom edge: with height 600, a clip from y 100
            // to 250 starts at 350 and is 150 high.
            out.PushClip(Rect{x0, screenHeight - y1, x1 - x0, y1 - y0});
            out.AddTriangles(std::move(tris));
            out.PopClip();
        }
    }
}

}  // namespace engine
