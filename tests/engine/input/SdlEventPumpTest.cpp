/*
 * Feeds hand-made SDL events to SdlEventPump::Handle and checks that each kind reaches its part of
 * the engine: mouse to pointer, finger to touches, key to keyboard, window size to screen and
 * renderer, quit to the application. No window or real input is needed. The receivers are global,
 * so all of them are reset around each test, and those that work by frame must be advanced before
 * their state can be read.
 */
#include "engine/input/SdlEventPump.h"

#include "engine/core/Application.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerInput.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

class EventPump : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::testing::ResetEngine();
        Screen::ResetForTests();
        Graphics::ResetForTests();
        PointerInput::ResetForTests();
        TouchInput::ResetForTests();
        Keyboard::ResetForTests();
        SdlEventPump::ResetForTests();
    }
    // Any type other than motion is filled in as a left button event. SDL_Event is a union, so
    // only the member that belongs to the type is written.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
};

TEST_F(EventPump, MouseBecomesThePointerWithTheOriginAtTheBottom) {
    std::vector<std::pair<Vector2, bool>> samples;
    // Handle passes the samples on to PointerInput, and this listener hears them when Process runs
    // below.
    PointerInput::Instance().OnSample().Add([&](Vector2 at, bool down) { samples.emplace_back(at, down); });
    SdlEventPump& pump = SdlEventPump::Instance();
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 0));
    pump.Handle(Mouse(SDL_MOUSEMOTION, 110, 200));
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 800));
    PointerInput::Instance().Process();
    ASSERT_EQ(samples.size(), 3u);
    // SDL counts y from the top, the engine from the bottom. On the 800 pixel high default screen
    // y becomes 800 - y, so 0 gives 800, 200 gives 600 and 800 gives 0.
    EXPECT_EQ(samples[0].first, (Vector2{100, 800}));
    EXPECT_TRUE(samples[0].second);
    EXPECT_EQ(samples[1].first, (Vector2{110, 600}));
    EXPECT_EQ(samples[2].first, (Vector2{120, 0}));
    EXPECT_FALSE(samples[2].second);
}

TEST_F(EventPump, FingersBecomeTouchesAndKeysTheKeyboard) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    SdlEventPump::Instance().Handle(finger);
    // The finger event has to be taken into a frame before TouchCount and GetTouch show it.
    TouchInput::Instance().BeginFrame();
    ASSERT_EQ(TouchInput::Instance().TouchCount(), 1);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320, and (1 - 0.25) *
    // 800 = 600 after the flip.
    EXPECT_EQ(TouchInput::Instance().GetTouch(0).position, (Vector2{320, 600}));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SdlEventPump::Instance().Handle(key);
    Keyboard::BeginFrame();
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Escape)) << "Escape is the back key";
}

TEST_F(EventPump, AResizeReachesTheScreenAndAQuitTheApplication) {
    std::vector<std::pair<int, int>> sizes;
    Screen::Resized().Add([&](int w, int h) { sizes.emplace_back(w, h); });
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 450;
    resize.window.data2 = 900;
    SdlEventPump::Instance().Handle(resize);
    // The same size is sent twice on purpose; the second event changes nothing and must not raise
    // Resized again.
    SdlEventPump::Instance().Handle(resize);
    EXPECT_EQ(Screen::Width(), 450);
    EXPECT_EQ(Screen::Height(), 900);
    EXPECT_EQ(Graphics::Instance().GetRenderer().Width(), 450);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{450, 900}})) << "raised once per real change";

    int seen = 0;
    // Added after the two resize events, so the count of one below comes from the quit event
    // alone.
    SdlEventPump::Instance().AddListener([&](const SDL_Event&) { ++seen; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SdlEventPump::Instance().Handle(quit);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(seen, 1) << "listeners see every event";
}

}  // namespace
