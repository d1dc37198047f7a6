#pragma once

// A sound held in memory as interleaved 16-bit PCM frames, decoded from a WAV file. A clip has an
// identity (backends keep their own copies keyed by `Id()`), so it moves but does not copy.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    AudioClip(AudioClip&&) noexcept = default;
    AudioClip& operator=(AudioClip&&) noexcept = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a RIFF/WAVE file of 8- or 16-bit PCM with one or two channels; nothing, with a log
    // line naming `name`, for anything else or a damaged file.
    static std::optional<AudioClip> Decode(const std::vector<std::uint8_t>& bytes, const std::string& name);

    // The clip as a 16-bit PCM WAV file again.
    std::vector<std::uint8_t> ToWav() const;

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    std::size_t FrameCount() const { return samples.size() / static_cast<std::size_t>(channels); }
    float Length() const;                                    // seconds
    const std::vector<std::int16_t>& Samples() const { return samples; }
    std::uint64_t Id() const { return id; }

private:
    std::string name;
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;
    std::uint64_t id;
};

}  // namespace engine
