#pragma once
// Mono 16-bit PCM WAV output at 44.1 kHz, with the level set below full scale and short fades at
// both ends so that no clip clicks or clips.

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int SampleRate = 44100;
inline constexpr double PeakLevel = 0.7;      // highest sample, as a share of full scale (about -3 dB)
inline constexpr double RmsLevel = 0.1;       // the clips' common loudness: RMS about -20 dB full scale

// Scales a clip to RmsLevel, or less where its peak would pass PeakLevel.
std::vector<double> NormaliseLoudness(std::vector<double> samples);
double Rms(const std::vector<double>& samples);
inline constexpr double FadeSeconds = 0.004;  // linear fade in and out

// Brings `samples` down to PeakLevel when they peak above it, applies the fades and writes the file (creating folders).
// Throws std::runtime_error when the file cannot be written or the clip is empty.
void WriteWav(const std::string& path, std::vector<double> samples);

// The 44-byte header and the 16-bit little-endian samples of a finished clip.
std::vector<unsigned char> EncodeWav(std::vector<double> samples);

} // namespace assetgen
