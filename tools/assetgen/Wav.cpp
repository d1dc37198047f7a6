/*
 * Turns clips held as doubles into 16-bit mono WAV bytes, in memory or on disk. WriteWav runs
 * everything through EncodeWav before it touches the disk, so an empty clip throws without leaving
 * a folder or file behind. EncodeWav only ever lowers the level; raising a quiet clip is left to
 * NormaliseLoudness, a separate step that has to come before encoding.
 */
#include "tools/assetgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Low byte first, as RIFF requires, whatever the byte order of the machine running the tool.
void Put16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

} // namespace

double Rms(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0;
    double energy = 0;
    for (double s : samples)
        energy += s * s;
    return std::sqrt(energy / static_cast<double>(samples.size()));
}

std::vector<double> NormaliseLoudness(std::vector<double> samples)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    const double rms = Rms(samples);
    // Silent and empty clips come back unchanged. Past this point some sample is non-zero, so
    // neither division below can be by zero.
    if (rms <= 0)
        return samples;
    // With RMS 0.05 and peak 0.2 the gain is min(2, 3.5) = 2; with peak 0.5 it is min(2, 1.4) =
    // 1.4, leaving the RMS at 0.07.
    const double gain = std::min(RmsLevel / rms, PeakLevel / peak);
    for (double& s : samples)
        s *= gain;
    return samples;
}

std::vector<unsigned char> EncodeWav(std::vector<double> samples)
{
    if (samples.empty())
        throw std::runtime_error("empty clip");
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // Louder than PeakLevel is brought down to it; quieter clips keep their level.
    const double gain = peak > PeakLevel ? PeakLevel / peak : 1.0;
    // Normally 176 samples (0.004 * 44100 = 176.4, truncated). Half the clip is the limit, so the
    // two ramps never overlap; a one-sample clip gets 0, and neither division by fade runs.
    const std::size_t fade = std::min(samples.size() / 2, static_cast<std::size_t>(FadeSeconds * SampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double g = gain;
        if (i < fade)
            g *= static_cast<double>(i) / fade;
        if (samples.size() - 1 - i < fade)
            g *= static_cast<double>(samples.size() - 1 - i) / fade;
        samples[i] *= g;
    }

    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);            // format chunk size
    Put16(out, 1);             // PCM
    Put16(out, 1);             // mono
    Put32(out, SampleRate);
    Put32(out, SampleRate * 2);
    Put16(out, 2);             // bytes per frame
    Put16(out, 16);            // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (double s : samples) {
        // Scaling by 32767 on both sides keeps the result within int16 range.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

void WriteWav(const std::string& path, std::vector<double> samples)
{
    const std::vector<unsigned char> bytes = EncodeWav(std::move(samples));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace assetgen
