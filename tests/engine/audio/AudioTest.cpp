/*
 * Checks the static Audio front end, which finds clips by name and hands one-shots to a backend,
 * and then SdlAudioBackend on its own. The AudioTest fixture swaps in a silent backend and a byte
 * source that records each path it is asked for, so lookups and shots can be observed without
 * files or sound. Audio keeps its state between tests, so the tests that use it reset it first.
 * The device tests run on SDL's dummy driver and poll against a deadline, because opening, mixing
 * and closing happen on other threads.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <fstream>

#include <unistd.h>

namespace {

using namespace engine;

class AudioTest : public ::testing::Test {
protected:
    // Audio owns the backend; this is only a view of it, good until the backend is replaced or
    // reset.
    SilentAudioBackend* silent = nullptr;
    // Paths the byte source was asked for, in order. A lookup answered from memory adds nothing
    // here.
    std::vector<std::string> asked;

    void SetUp() override
    {
        Audio::ResetForTests();
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        Audio::UseBackend(std::move(backend));
        // The lambda captures this fixture, so it must not be called once the test is over;
        // TearDown resets Audio for that reason.
        Audio::SetByteSource([this](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
            asked.push_back(path);
            if (path == "Sounds/click.wav")
                return AudioClip("click", 44100, 1, {0, 1000, 0}).ToWav();
            if (path == "Sounds/junk.wav")
                return std::vector<std::uint8_t>{1, 2, 3};
            return std::nullopt;
        });
    }
    void TearDown() override { Audio::ResetForTests(); }
};

TEST_F(AudioTest, ClipsAreFoundByResourceNameOnceAndKept)
{
    const AudioClip* clip = Audio::GetClip("Sounds/click");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 3u);
    EXPECT_EQ(Audio::GetClip("Sounds/click"), clip);
    EXPECT_TRUE(Audio::GetClip("Sounds/click.wav"));
    // Three lookups, two requests: the second "Sounds/click" came from memory, while
    // "Sounds/click.wav" is a name of its own and is asked for without a second extension.
    EXPECT_EQ(asked, (std::vector<std::string>{"Sounds/click.wav", "Sounds/click.wav"}));
}

TEST_F(AudioTest, MissingDamagedOrEscapingNamesGiveNoClipAndAreAskedOnce)
{
    // The names fail in different ways: the source has no "none", the three bytes of "junk" do not
    // decode, and the others are not plain resource names.
    for (const char* name : {"Sounds/none", "Sounds/junk", "../secret", "/etc/passwd", ""})
        EXPECT_EQ(Audio::GetClip(name), nullptr) << name;
    const auto before = asked.size();
    EXPECT_EQ(Audio::GetClip("Sounds/none"), nullptr);
    // A failed lookup is remembered too, so a missing sound does not cause a new read each time it
    // is wanted.
    EXPECT_EQ(asked.size(), before);
    // A name that climbs out of the root has to be turned down before the source sees it.
    for (const std::string& path : asked)
        EXPECT_EQ(path.find(".."), std::string::npos);
}

TEST_F(AudioTest, OneShotsGoToTheBackendInOrderAndOverlap)
{
    const AudioClip* clip = Audio::GetClip("Sounds/click");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(Audio::PlayOneShot(*clip, 0.5f));
    EXPECT_TRUE(Audio::PlayOneShot(*clip));
    ASSERT_EQ(silent->Played().size(), 2u);
    EXPECT_FLOAT_EQ(silent->Played()[0].volume, 0.5f);
    // The clip carries the name it was looked up by, not the "click" given to the clip in SetUp.
    EXPECT_EQ(silent->Played()[1].clip, "Sounds/click");
}

// Uses plain TEST, not the fixture, because the fixture's byte source would answer in place of the
// resource roots.
TEST(AudioResourceClips, WithoutASourceOfTheirOwnClipsComeFromTheResourceRoots)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("engine_audio_roots_" + std::to_string(::getpid()));
    fs::create_directories(root / "Sounds");
    const std::vector<std::uint8_t> wav = AudioClip("tone", 44100, 1, {0, 500, -500, 0}).ToWav();
    std::ofstream(root / "Sounds/tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    Audio::ResetForTests();
    Resources::SetRoots({root});

    const AudioClip* clip = Audio::GetClip("Sounds/tone");
    // An ASSERT would leave the function here and skip the cleanup below, so a null clip is
    // recorded and then stepped around.
    EXPECT_NE(clip, nullptr);
    if (clip) {
        EXPECT_EQ(clip->FrameCount(), 4u);
    }
    EXPECT_EQ(Audio::GetClip("Sounds/none"), nullptr);

    Audio::ResetForTests();
    Resources::ResetForTests();
    fs::remove_all(root);
}

TEST(AudioBackendChoice, IsSilentUntilTheDeviceIsOpenedAndAfterANullBackend)
{
    Audio::ResetForTests();
    EXPECT_STREQ(Audio::Backend().Name(), "silent");
    // A null backend selects the silent one, so Backend() can still be used afterwards.
    Audio::UseBackend(nullptr);
    EXPECT_STREQ(Audio::Backend().Name(), "silent");
}

// The device opens on a worker: the silent backend plays meanwhile, and the device found (SDL's
// dummy driver here, so no sound card is needed) is in use once the worker is done.
TEST(AudioBackendChoice, TheDeviceOpenedInTheBackgroundTakesOverWhenReady)
{
    Audio::ResetForTests();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::OpenDeviceInBackground();
    const std::string first = Audio::Backend().Name();
    // The worker may or may not have finished by now, so either name is right.
    EXPECT_TRUE(first == "silent" || first == "SDL audio") << first;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polling ends as soon as the device is in use and still gives a slow machine 20 seconds.
    while (std::string(Audio::Backend().Name()) != "SDL audio" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_STREQ(Audio::Backend().Name(), "SDL audio");
    Audio::UseBackend(nullptr);                      // closes the device
    EXPECT_STREQ(Audio::Backend().Name(), "silent");
    ::unsetenv("SDL_AUDIODRIVER");
}

// The device mixes at most sixteen one-shots: a voice is free again once its sound has played
// out, and all are free after StopAll. Clips of another rate or channel count are converted.
TEST(SdlAudioDevice, SixteenVoicesFreedWhenTheirSoundEndsOrAllStop)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL picks its driver when audio is initialised, so the variable has to be set before Open.
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    // 44100 frames * 2 channels * 30 s is 2,646,000 samples, long enough that no voice falls free
    // while the loop below fills them.
    const AudioClip long_("long", 44100, 2, std::vector<std::int16_t>(44100 * 2 * 30, 1000));   // 30 s
    const AudioClip shortMono("short", 22050, 1, std::vector<std::int16_t>(220, -1000));         // 10 ms
    for (int i = 0; i < SdlAudioBackend::Voices; ++i) {
        EXPECT_TRUE(device->PlayOneShot(long_, 0.5f)) << i;
    }
    EXPECT_FALSE(device->PlayOneShot(shortMono, 1.0f)) << "a seventeenth shot has no voice";
    device->StopAll();
    for (int i = 0; i < SdlAudioBackend::Voices; ++i) {
        EXPECT_TRUE(device->PlayOneShot(shortMono, 1.0f)) << i;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool again = false;
    // The voices were just filled with 10 ms shots, so a refused shot means none has ended yet.
    // The loop stops at the first one accepted.
    while (!again && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        again = device->PlayOneShot(long_, 1.0f);
    }
    EXPECT_TRUE(again) << "short shots that played out free their voices";
    device.reset();
    ::unsetenv("SDL_AUDIODRIVER");
}

// In silence the device closes after its quiet spell, so no audio thread runs while the table
// sits idle; the next shot opens it again on the keeper thread and is heard (it plays out, which
// frees its voice, and the device closes once more). StopAll while it is closed plays nothing.
TEST(SdlAudioDevice, ClosesWhenQuietAndReopensForTheNextShot)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A quiet spell of 50 ms keeps the wait for closing short.
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::Open(std::chrono::milliseconds(50));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->DeviceOpen());
    auto waitFor = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more after the loop, so a condition that came true right at the deadline still
        // counts.
        return done();
    };
    EXPECT_TRUE(waitFor([&] { return !device->DeviceOpen(); })) << "closes when nothing sounds";

    const AudioClip shortMono("short", 22050, 1, std::vector<std::int16_t>(22050, -1000));   // 1 s
    for (int round = 0; round < 2; ++round) {
        // In the first round the device is closed here, yet all sixteen shots must be accepted:
        // they take their voices while the keeper thread reopens it.
        for (int i = 0; i < SdlAudioBackend::Voices; ++i) {
            ASSERT_TRUE(device->PlayOneShot(shortMono, 1.0f)) << round << " " << i;
        }
        // The opening has to be seen first. Waiting only for the device to be closed could succeed
        // at once, before the keeper had reacted to the shots.
        EXPECT_TRUE(waitFor([&] { return device->DeviceOpen(); })) << "opened again by a shot, round " << round;
        EXPECT_TRUE(waitFor([&] { return !device->DeviceOpen(); })) << "the shots played out, round " << round;
        EXPECT_TRUE(device->PlayOneShot(shortMono, 1.0f)) << "every voice was freed by playing, round " << round;
        // Frees the voice taken just above, so the next round can again fill all sixteen.
        device->StopAll();
    }
    device.reset();   // joins the keeper with the device open or closed
    ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
