/*
 * Checks the WAV encoder and the loudness of the generated sounds. The first group encodes short
 * synthetic clips and reads the result back byte by byte through small little-endian helpers, so
 * header fields and samples are checked without a decoder. The second group compares the
 * synthesised clips with one another by RMS. The tests share no state.
 */
#include "tools/assetgen/Wav.h"
#include "tools/assetgen/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

std::uint32_t Read32(const std::vector<unsigned char>& b, std::size_t at)
{
    // The top byte is widened to unsigned first: as a promoted int, a value of 0x80 or more would
    // not fit after the shift by 24.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<unsigned char>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
// Samples follow the 44-byte header at two bytes each, so sample 10 is read from bytes 64 and 65.
std::int16_t Sample(const std::vector<unsigned char>& b, std::size_t i) { return static_cast<std::int16_t>(Read16(b, 44 + 2 * i)); }

TEST(Wav, WritesAMono16BitPcmHeaderWithMatchingSizes)
{
    const std::vector<double> samples(1000, 0.25);
    const auto bytes = assetgen::EncodeWav(samples);
    ASSERT_EQ(bytes.size(), 44u + 2000u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read16(bytes, 20), 1);        // PCM
    EXPECT_EQ(Read16(bytes, 22), 1);        // mono
    EXPECT_EQ(Read32(bytes, 24), 44100u);
    // Bytes per second: 44100 samples of 2 bytes on one channel.
    EXPECT_EQ(Read32(bytes, 28), 88200u);
    EXPECT_EQ(Read16(bytes, 34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(Read32(bytes, 40), 2000u);
}

TEST(Wav, ScalesAnyLevelBelowFullScaleAndFadesBothEnds)
{
    // a loud square wave far beyond full scale
    std::vector<double> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 50) % 2 ? 7.0 : -7.0;
    const auto bytes = assetgen::EncodeWav(samples);
    int peak = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(Sample(bytes, i))));
    EXPECT_NEAR(peak, assetgen::PeakLevel * 32767, 2);
    EXPECT_LT(peak, 32767);
    EXPECT_EQ(Sample(bytes, 0), 0);
    EXPECT_EQ(Sample(bytes, samples.size() - 1), 0);
    // Samples 10 and 150 have the same input magnitude, 7.0, so a difference can only come from
    // the fade.
    EXPECT_LT(std::abs(Sample(bytes, 10)), std::abs(Sample(bytes, 150)));
}

TEST(Wav, SilenceStaysSilentAndAnEmptyClipIsRefused)
{
    const auto bytes = assetgen::EncodeWav(std::vector<double>(100, 0.0));
    for (std::size_t i = 0; i < 100; ++i)
        EXPECT_EQ(Sample(bytes, i), 0);
    EXPECT_THROW(assetgen::EncodeWav({}), std::runtime_error);
}

} // namespace

namespace {

TEST(Sounds, EveryClipIsAboutAsLoudAsTheOthers)
{
    // Within 3 dB of RMS of each other: no clip startles next to the rest.
    double quietest = 1e9, loudest = 0;
    for (const std::string& name : assetgen::SoundFileNames()) {
        const double rms = assetgen::Rms(assetgen::SynthesiseSound(name));
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    ASSERT_GT(quietest, 0.0);
    EXPECT_LE(20.0 * std::log10(loudest / quietest), 3.0);
}

} // namespace
