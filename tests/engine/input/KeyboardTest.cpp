/*
 * Injects key and text events, pumps frames and reads the key state back. Injected events wait for
 * the next frame's input phase, which turns them into down, held and up flags; down, up and typed
 * text last for that one frame. Keyboard works through a hook in the frame loop, so SetUp resets
 * both sides before it installs the hook.
 */
#include "engine/input/Keyboard.h"

#include <gtest/gtest.h>

#include "engine/core/testing/FramePump.h"

using namespace engine;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        Keyboard::ResetForTests();
        Keyboard::Install();
    }
    void TearDown() override
    {
        Keyboard::ResetForTests();
        engine::testing::ResetEngine();
    }
    engine::testing::FramePump pump;
};

} // namespace

TEST_F(KeyboardTest, APressReadsAsDownForOneFrameThenHeldThenUp)
{
    Keyboard::InjectKeyDown(Key::Escape);
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::Escape));   // only from the next input phase

    struct Frame {
        bool down, held, up;
    };
    std::vector<Frame> frames;
    auto sample = [&] {
        frames.push_back({Keyboard::GetKeyDown(Key::Escape), Keyboard::GetKey(Key::Escape), Keyboard::GetKeyUp(Key::Escape)});
    };
    pump.Run(1);
    sample();
    pump.Run(1);
    sample();
    Keyboard::InjectKeyUp(Key::Escape);
    pump.Run(1);
    sample();
    pump.Run(1);
    sample();

    // The columns are down, held, up, and the rows are the four frames: pressed, still held,
    // released, idle.
    const bool expected[4][3] = {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].down, expected[i][0]);
        EXPECT_EQ(frames[i].held, expected[i][1]);
        EXPECT_EQ(frames[i].up, expected[i][2]);
    }
}

TEST_F(KeyboardTest, APressAndReleaseBetweenTwoFramesIsStillSeen)
{
    Keyboard::InjectKeyDown(Key::Space);
    Keyboard::InjectKeyUp(Key::Space);
    pump.Run(1);
    // Both edges are reported in one frame although the key is already up again, so a quick tap
    // isn't lost to code that asks for GetKeyDown.
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Space));
    EXPECT_TRUE(Keyboard::GetKeyUp(Key::Space));
    EXPECT_FALSE(Keyboard::GetKey(Key::Space));
    EXPECT_TRUE(Keyboard::AnyKeyDown());
}

TEST_F(KeyboardTest, AutoRepeatOfAHeldKeyIsNotANewPress)
{
    Keyboard::InjectKeyDown(Key::A);
    pump.Run(1);
    // A second down with no up between them is what a repeating key sends.
    Keyboard::InjectKeyDown(Key::A);
    pump.Run(1);
    EXPECT_FALSE(Keyboard::GetKeyDown(Key::A));
    EXPECT_TRUE(Keyboard::GetKey(Key::A));
}

TEST_F(KeyboardTest, TypedTextLastsOneFrame)
{
    Keyboard::InjectText("ab");
    // Text from several events before one frame is joined in the order it came.
    Keyboard::InjectText("ç");
    pump.Run(1);
    EXPECT_EQ(Keyboard::InputString(), "abç");
    pump.Run(1);
    EXPECT_EQ(Keyboard::InputString(), "");
}

TEST_F(KeyboardTest, InstallingTwiceAddsOneHook)
{
    Keyboard::Install();
    Keyboard::InjectKeyDown(Key::B);
    pump.Run(1);
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::B));   // a second hook would have cleared it again
}
