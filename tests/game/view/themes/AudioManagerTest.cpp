/*
 * Checks that the audio component becomes the game controller's sound player, plays only while the
 * sound switch is on, and is withdrawn when its object is destroyed. A silent backend records the
 * sounds played, and a frame is pumped after creation and after destruction before the controller
 * is checked.
 */
#include "game/view/themes/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/FramePump.h"
#include "game/logic/controller/GameController.h"
#include "game/view/themes/SolitaireProviders.h"

#include <gtest/gtest.h>

namespace {

using solitaire::AudioManager;
using solitaire::GameController;
using solitaire::SoundType;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        engine::Audio::ResetForTests();
        solitaire::SolitaireProviders::ResetForTests();
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before ownership moves to Audio, and may be used only until
        // TearDown resets Audio.
        silent = backend.get();
        engine::Audio::UseBackend(std::move(backend));
    }
    void TearDown() override
    {
        // The test's switch captures a local variable by reference, so it must not stay installed
        // after the test.
        AudioManager::SetSoundSwitch(nullptr);
        engine::Audio::ResetForTests();
        engine::testing::ResetEngine();
    }
    engine::SilentAudioBackend* silent = nullptr;
    engine::testing::FramePump pump{1.0f / 60.0f};
};

TEST_F(AudioManagerTest, IsTheControllersSoundPlayerWhileItLivesAndFollowsTheSoundSetting)
{
    bool soundOn = true;
    AudioManager::SetSoundSwitch([&] { return soundOn; });
    engine::GameObject& object = engine::GameObject::Create("AudioManager");
    object.AddComponent<AudioManager>();
    pump.Run(1);
    ASSERT_EQ(GameController::Instance().SoundPlayer(), AudioManager::Instance());

    GameController::Instance().SoundPlayer()->PlaySound(SoundType::CARD_MOVE);
    EXPECT_EQ(silent->Played().size(), 1u);
    soundOn = false;
    GameController::Instance().SoundPlayer()->PlaySound(SoundType::CARD_MOVE);
    // The count stays at one: a sound requested while the switch is off is dropped.
    EXPECT_EQ(silent->Played().size(), 1u);

    engine::Destroy(&object);
    pump.Run(1);
    EXPECT_EQ(GameController::Instance().SoundPlayer(), nullptr);
}

} // namespace
