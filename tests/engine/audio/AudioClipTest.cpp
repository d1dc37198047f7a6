/*
 * Builds small WAV images in memory and checks what AudioClip::Decode makes of them: the 16-bit
 * samples it returns, the chunks it skips and the input it refuses. Wav() supplies the bytes for
 * the decoding cases, and two refusal cases cut its output short, so they depend on the data chunk
 * being written last. The final test goes the other way, from a clip through ToWav and back.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::AudioClip;

// A WAV file built by hand: header fields, then the sample bytes.
std::vector<std::uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<std::uint8_t>& data,
                              bool extraChunk = false)
{
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i])); };
    auto u16 = [&](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    tag("RIFF");
    // The RIFF size stays 0, so the decoding tests also show that Decode does not rely on this
    // field.
    u32(0);
    tag("WAVE");
    if (extraChunk) {
        tag("LIST");
        // Chunks start at even offsets, so three declared bytes take four. A decoder that skipped
        // only three would look for "fmt " one byte early.
        u32(3);
        b.insert(b.end(), {1, 2, 3, 0});   // odd size, padded
    }
    tag("fmt ");
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * bits / 8);
    u16(channels * bits / 8);
    u16(bits);
    tag("data");
    u32(static_cast<unsigned>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClip, Decodes16BitStereoAndSkipsUnknownChunks)
{
    const auto clip = AudioClip::Decode(Wav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}, true), "s");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "s");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 2u);
    // Bytes pair up low byte first: 0x00, 0x80 is 0x8000, which is -32768 as a signed value.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, -1, -32768, 32767}));
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f / 22050);
}

TEST(AudioClip, Widens8BitSamples)
{
    const auto clip = AudioClip::Decode(Wav(1, 1, 8000, 8, {128, 255, 0}), "e");
    ASSERT_TRUE(clip);
    // 8-bit WAV samples are unsigned with silence at 128, so each becomes (value - 128) * 256.
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(AudioClip, RefusesWhatIsNotAPlainPcmWav)
{
    auto truncated = Wav(1, 1, 44100, 16, {1, 0, 2, 0});
    truncated.resize(truncated.size() - 3);   // the data chunk claims more than the file holds
    auto noData = Wav(1, 1, 44100, 16, {});
    // With no samples, the last 8 bytes are the "data" tag and its length.
    noData.resize(noData.size() - 8);         // drop the data chunk header
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"compressed", Wav(3, 1, 44100, 32, {0, 0, 0, 0})},
        {"six channels", Wav(1, 6, 44100, 16, {0, 0})},
        {"24-bit", Wav(1, 1, 44100, 24, {0, 0, 0})},
        {"truncated", truncated},
        {"no data", noData},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(AudioClip::Decode(c.bytes, c.what)) << c.what;
}

TEST(AudioClip, WritesItselfBackAsTheSameClip)
{
    const AudioClip clip("x", 44100, 1, {0, 100, -100, 32767});
    const auto again = AudioClip::Decode(clip.ToWav(), "x");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Samples(), clip.Samples());
    EXPECT_EQ(again->SampleRate(), 44100);
    EXPECT_NE(again->Id(), clip.Id());
}

} // namespace
