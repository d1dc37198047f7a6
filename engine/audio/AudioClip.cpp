/*
 * Decodes the bytes of a WAV file into 16-bit samples and writes a clip back as WAV. Decode walks
 * the chunks, checks the format and converts; ToWav writes 16-bit PCM whatever the source had, so
 * an 8-bit file comes back as 16-bit. The helpers handle little-endian numbers byte by byte, so
 * the machine's byte order does not matter.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cstring>

namespace engine {

namespace {

// Ids start at 1. The counter is atomic, so clips constructed on different threads still get
// different ids.
std::uint64_t NextId()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Low byte first: 0x44 0xAC gives 0xAC44, which is 44100. The caller makes sure that both bytes
// exist.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
bool Tag(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::optional<AudioClip> Refuse(const std::string& name, const char* why)
{
    Log::Warning("audio clip \"" + name + "\" not loaded: " + why);
    return std::nullopt;
}

}  // namespace

// A channel count below 1 is raised to 1, so a clip never has zero channels.
AudioClip::AudioClip(std::string n, int rate, int ch, std::vector<std::int16_t> s)
    : name(std::move(n)), sampleRate(rate), channels(ch < 1 ? 1 : ch), samples(std::move(s)), id(NextId())
{
}

float AudioClip::Length() const
{
    return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f;
}

std::optional<AudioClip> AudioClip::Decode(const std::vector<std::uint8_t>& b, const std::string& name)
{
    // The length test comes first because the tags reach up to byte 11.
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE"))
        return Refuse(name, "not a WAV file");
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // walk the chunks; every size is checked against what is left of the file
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Comparing with what is left avoids a sum that could wrap with a 32-bit size_t. The loop
        // condition keeps body within the file, so the subtraction cannot go below zero.
        if (size > b.size() - body)
            return Refuse(name, "a chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            if (size < 16)
                return Refuse(name, "the format chunk is too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            bits = U16(b, body + 14);
        } else if (Tag(b, at, "data")) {
            // Only noted here, since the data may precede the format chunk; conversion waits until
            // the walk is over.
            data = b.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length: a body at 100 with size 7 puts the next chunk at
        // 108.
        at = body + size + (size & 1u);
    }
    // Format is still 0 if no format chunk was found, so such a file is refused here too.
    if (format != 1)
        return Refuse(name, "only PCM is supported");
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
        return Refuse(name, "unsupported channels, rate or sample size");
    if (!data)
        return Refuse(name, "no sample data");
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, of which 2 frames, or
    // 4 samples, are kept.
    const std::size_t count = dataSize / bytesPerSample / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        if (bits == 16)
            samples[i] = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        else
            samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    }
    return AudioClip(name, static_cast<int>(rate), channels, std::move(samples));
}

std::vector<std::uint8_t> AudioClip::ToWav() const
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header, hence
    // 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace engine
