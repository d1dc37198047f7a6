/*
 * Builds the game's sound clips from sine waves and filtered noise. A recipe allocates a silent
 * buffer of the clip's full length, then the Add helpers mix tones, glides and noise bursts into
 * it by addition. SynthesiseSound finds a recipe by file name, runs it and evens out the loudness;
 * the queued job does this for every name and writes the results one after another. Times are in
 * seconds and turn into sample indices only inside the helpers.
 */
#include "tools/assetgen/Sounds.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Wav.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr double Tau = 2 * M_PI;

// This length is final: the Add helpers stop at the end of the buffer and never grow it. A
// fraction of a sample is dropped.
std::vector<double> Silence(double seconds) { return std::vector<double>(static_cast<std::size_t>(seconds * SampleRate), 0.0); }

double Time(std::size_t i) { return static_cast<double>(i) / SampleRate; }

// Adds a decaying tone with a few harmonics starting at `start` seconds.
void AddTone(std::vector<double>& out, double start, double length, double freq, double decay, double level,
             std::initializer_list<double> harmonics = {1.0}, double attack = 0.004)
{
    const std::size_t first = static_cast<std::size_t>(start * SampleRate);
    const std::size_t count = static_cast<std::size_t>(length * SampleRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = Time(i);
        // The short linear attack avoids the click of a sudden start, and the exponential sets the
        // fade: at decay 9, a tone is down to about 1.3% after 0.48 s.
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        double v = 0;
        int n = 1;
        // The counter moves on even where a weight is zero, so {1.0, 0.0, 0.35, 0.0, 0.12} sounds
        // the 1st, 3rd and 5th harmonics only.
        for (double h : harmonics)
            v += h * std::sin(Tau * freq * n++ * t);
        out[first + i] += level * env * v;
    }
}

// A tone whose pitch glides from f0 to f1 over its length.
void AddGlide(std::vector<double>& out, double start, double length, double f0, double f1, double level)
{
    const std::size_t first = static_cast<std::size_t>(start * SampleRate);
    const std::size_t count = static_cast<std::size_t>(length * SampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double u = static_cast<double>(i) / count;
        // The pitch moves by equal ratios in equal times, so 720 to 360 Hz passes about 509 Hz
        // halfway. Both ends must be above zero.
        const double f = f0 * std::pow(f1 / f0, u);
        // The phase is summed step by step because the frequency changes with each sample;
        // multiplying the current frequency by the elapsed time would bend the pitch wrongly.
        phase += Tau * f / SampleRate;
        // Half a sine period starts at zero and falls back towards it, so the glide needs no
        // separate attack or decay.
        const double env = std::sin(M_PI * u);
        out[first + i] += level * env * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    }
}

// Band-limited noise: white noise through a two-pole resonator around `centre` Hz, shaped by an
// envelope that rises in `attack` seconds and decays at `decay` per second.
void AddNoise(std::vector<double>& out, double start, double length, double centre, double q, double attack,
              double decay, double level, std::uint32_t seed, double centreEnd = 0)
{
    Noise noise(seed);
    const std::size_t first = static_cast<std::size_t>(start * SampleRate);
    const std::size_t count = static_cast<std::size_t>(length * SampleRate);
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = Time(i);
        const double u = static_cast<double>(i) / count;
        // A centreEnd of zero keeps the band where it is; otherwise it sweeps by equal ratios, as
        // the pitch does in AddGlide.
        const double fc = centreEnd > 0 ? centre * std::pow(centreEnd / centre, u) : centre;
        const double w = Tau * fc / SampleRate;
        // This is the pole radius. It stays below 1 while fc and q are positive, which keeps the
        // filter stable; a higher q brings it closer to 1 and narrows the band.
        const double r = std::exp(-w / (2 * q));
        const double x = noise.Next() * 2 - 1;
        // The factor (1 - r) turns the input down as the resonance sharpens, to offset the gain
        // that the feedback adds.
        const double y = x * (1 - r) + 2 * r * std::cos(w) * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        out[first + i] += level * env * y;
    }
}

std::vector<double> ButtonClick()
{
    auto s = Silence(0.09);
    AddTone(s, 0, 0.09, 1250, 55, 1.0, {1.0, 0.3}, 0.001);
    AddNoise(s, 0, 0.02, 4000, 2, 0.0005, 250, 1.5, 3);
    return s;
}

// Variants 0, 1 and 2 last 0.16, 0.18 and 0.20 s and use different bands and seeds, so repeated
// moves do not sound identical.
std::vector<double> CardMove(int variant)
{
    // the rustle of a card sliding over felt, then its soft landing
    const double length = 0.16 + 0.02 * variant;
    auto s = Silence(length);
    AddNoise(s, 0, length, 1800 + 500 * variant, 1.2, 0.012, 22, 2.0, 20 + variant, 3200 + 400 * variant);
    // The landing starts at 55% of the clip, 0.088 s in for variant 0, and overlaps the tail of
    // the rustle.
    AddNoise(s, length * 0.55, length * 0.45, 600, 1.5, 0.002, 60, 2.5, 40 + variant);
    return s;
}

std::vector<double> CardToFoundation(int variant)
{
    auto s = Silence(0.5);
    AddNoise(s, 0, 0.06, 900, 1.5, 0.002, 70, 1.5, 60 + variant);
    const double f = variant == 0 ? 1046.5 : 1174.7;   // C6 or D6
    AddTone(s, 0.015, 0.48, f, 9, 0.5, {1.0, 0.0, 0.35, 0.0, 0.12});
    // A quieter tone a fifth above, which fades faster than the main note.
    AddTone(s, 0.015, 0.48, f * 1.5, 12, 0.18);
    return s;
}

std::vector<double> Magic()
{
    // a rising, shimmering arpeggio with sparkles on top
    auto s = Silence(0.95);
    // C, E and G over two octaves. Notes start 0.07 s apart and each is given the time left in the
    // clip, so they ring together to the end.
    const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0};
    for (int i = 0; i < 6; ++i)
        AddTone(s, 0.07 * i, 0.95 - 0.07 * i, notes[i], 6, 0.35, {1.0, 0.2, 0.1});
    Noise pick(77);
    for (int i = 0; i < 14; ++i)
        AddTone(s, 0.05 + pick.Next() * 0.7, 0.12, 2500 + pick.Next() * 2500, 35, 0.12);
    return s;
}

std::vector<double> Undo()
{
    auto s = Silence(0.26);
    // The noise band falls from 3500 to 900 Hz while the glide drops an octave, so both layers
    // move downwards.
    AddNoise(s, 0, 0.26, 3500, 1.0, 0.06, 8, 1.2, 90, 900);
    AddGlide(s, 0.02, 0.22, 720, 360, 0.35);
    return s;
}

std::vector<double> Warning()
{
    // Two pulses of 0.16 s start at 0 and 0.2 s, leaving a gap of 0.04 s between them and a short
    // silence at the end.
    auto s = Silence(0.42);
    for (int i = 0; i < 2; ++i) {
        const double start = 0.2 * i;
        const std::size_t first = static_cast<std::size_t>(start * SampleRate);
        const std::size_t count = static_cast<std::size_t>(0.16 * SampleRate);
        for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
            const double t = Time(k);
            const double env = std::sin(M_PI * t / 0.16);
            // a soft, band-limited square wave
            double v = 0;
            // Odd harmonics weighted by 1/h, here 220, 660, 1100 and 1540 Hz, are the first terms
            // of a square wave.
            for (int h = 1; h <= 7; h += 2)
                v += std::sin(Tau * 220 * h * t) / h;
            s[first + k] += 0.5 * env * env * v;
        }
    }
    return s;
}

std::vector<double> Win()
{
    // a bright fanfare: a rising arpeggio and a held major chord
    auto s = Silence(1.9);
    const double notes[] = {523.3, 659.3, 784.0, 1046.5};
    for (int i = 0; i < 4; ++i)
        AddTone(s, 0.13 * i, 0.5, notes[i], 5, 0.4, {1.0, 0.5, 0.25, 0.12});
    // The chord enters at 0.55 s, after the last arpeggio note has begun at 0.39 s, and lasts to
    // the end at 1.9 s. Its slower attack of 0.02 s lets it swell in.
    for (double f : {523.3, 659.3, 784.0, 1046.5})
        AddTone(s, 0.55, 1.35, f, 2.6, 0.28, {1.0, 0.45, 0.2, 0.1}, 0.02);
    Noise pick(99);
    for (int i = 0; i < 10; ++i)
        AddTone(s, 0.6 + pick.Next() * 0.9, 0.15, 3000 + pick.Next() * 2000, 30, 0.08);
    return s;
}

const std::map<std::string, std::function<std::vector<double>()>>& Recipes()
{
    // Built once, on first use. The map sorts by key, so the clips are listed and written in
    // alphabetical order, not in the order below.
    static const std::map<std::string, std::function<std::vector<double>()>> recipes = {
        {"hud_button.wav", ButtonClick},
        {"card_move_1.wav", [] { return CardMove(0); }},
        {"card_move_2.wav", [] { return CardMove(1); }},
        {"card_move_3.wav", [] { return CardMove(2); }},
        {"card_foundation_1.wav", [] { return CardToFoundation(0); }},
        {"card_foundation_2.wav", [] { return CardToFoundation(1); }},
        {"magic.wav", Magic},
        {"undo.wav", Undo},
        {"warning.wav", Warning},
        {"win.wav", Win},
    };
    return recipes;
}

} // namespace

const std::vector<std::string>& SoundFileNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [name, recipe] : Recipes())
            v.push_back(name);
        return v;
    }();
    return names;
}

std::vector<double> SynthesiseSound(const std::string& fileName)
{
    // An unknown name throws rather than giving an empty clip; inside a job, Jobs::Run turns that
    // into an error message.
    const auto it = Recipes().find(fileName);
    if (it == Recipes().end())
        throw std::runtime_error("no sound named " + fileName);
    return NormaliseLoudness(it->second()); // every clip about as loud as the others
}

void QueueSounds(Jobs& jobs, const std::string& root)
{
    // The root is copied because the job runs after this call has returned. All clips share one
    // job, so an exception in one also skips those after it.
    jobs.Add("sounds", [root] {
        for (const std::string& name : SoundFileNames())
            WriteWav(root + "/Sounds/" + name, SynthesiseSound(name));
    });
}

} // namespace assetgen
