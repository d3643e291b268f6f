#include "core/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace idletree {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kRate = SoundSynth::kSampleRate;

// A stereo buffer of doubles that notes are mixed into; Write scales it to a fixed peak, so no
// sound clips and each has a known loudness.
struct Mix {
    explicit Mix(double seconds, bool wrap = false)
        : frames(static_cast<std::size_t>(seconds * kRate)), left(frames, 0.0), right(frames, 0.0),
          loop(wrap) {}

    void Add(std::size_t frame, double v, double pan) {
        if (frame >= frames) {
            if (!loop) return;
            // A loop takes what runs past its end at its start: no seam when it repeats.
            frame %= frames;
        }
        left[frame] += v * (1.0 - pan);
        right[frame] += v * (1.0 + pan);
    }

    std::vector<std::int16_t> Write(double peak) const {
        double maxAbs = 0;
        for (std::size_t i = 0; i < frames; ++i) maxAbs = std::max({maxAbs, std::fabs(left[i]), std::fabs(right[i])});
        const double gain = maxAbs > 0 ? peak * 32767.0 / maxAbs : 0.0;
        std::vector<std::int16_t> out(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            out[2 * i] = static_cast<std::int16_t>(std::lround(std::clamp(left[i] * gain, -32767.0, 32767.0)));
            out[2 * i + 1] = static_cast<std::int16_t>(std::lround(std::clamp(right[i] * gain, -32767.0, 32767.0)));
        }
        return out;
    }

    std::size_t frames;
    std::vector<double> left, right;
    bool loop;
};

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Short linear fade-in so no note starts with a click.
double Attack(double t, double len) { return t < len ? t / len : 1.0; }

// A plucked or bell-like note: sine plus partials under an exponential decay.
void Note(Mix& m, double start, double hz, double dur, double amp, double decay, double pan,
          double bell = 0.0) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(dur * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = Attack(t, 0.004) * std::exp(-t * decay) * (1.0 - t / dur);
        double v = std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * 2 * hz * t) * std::exp(-t * decay);
        if (bell > 0) v += bell * std::sin(kTau * 2.76 * hz * t) * std::exp(-t * decay * 2);
        m.Add(first + i, amp * env * v, pan);
    }
}

// A sine whose pitch glides from f0 to f1.
void Sweep(Mix& m, double start, double f0, double f1, double dur, double amp, double decay) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(dur * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 + (f1 - f0) * (t / dur);
        phase += kTau * f / kRate;
        const double env = Attack(t, 0.002) * std::exp(-t * decay) * (1.0 - t / dur);
        m.Add(first + i, amp * env * std::sin(phase), 0.0);
    }
}

// A burst of filtered noise (fixed seed) for the thump of a hit.
void Noise(Mix& m, double start, double dur, double amp) {
    std::uint32_t s = 0x2545F491u;
    double low = 0;
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(dur * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        const double white = static_cast<double>(s) / 2147483648.0 - 1.0;
        low += (white - low) * 0.25;
        const double t = static_cast<double>(i) / kRate;
        m.Add(first + i, amp * Attack(t, 0.002) * low * (1.0 - t / dur) * (1.0 - t / dur), 0.0);
    }
}

// Soft pad chord: slow swell and release, a faint vibrato.
void Pad(Mix& m, double start, const std::vector<int>& notes, double dur, double amp) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(dur * kRate);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double env = std::pow(std::sin(3.141592653589793 * t / dur), 2.0);
        double v = 0;
        for (std::size_t k = 0; k < notes.size(); ++k) {
            const double hz = NoteHz(notes[k]) * (1.0 + 0.002 * std::sin(kTau * 4.5 * t + static_cast<double>(k)));
            v += std::sin(kTau * hz * t) + 0.15 * std::sin(kTau * 2 * hz * t);
        }
        m.Add(first + i, amp * env * v, 0.0);
    }
}

std::vector<std::int16_t> Music() {
    // Four bars of a calm I–vi–IV–V in C at 90 beats a minute; the pad of each chord overlaps
    // the next and the last wraps round onto the first.
    constexpr double beat = 60.0 / 90.0;
    constexpr double bar = 4 * beat;
    Mix m(4 * bar, true);
    // Semitones from A4: C4 = -9.
    const std::vector<std::vector<int>> chords{{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const std::vector<std::vector<int>> arps{{3, 7, 10, 7}, {0, 3, 7, 3}, {-4, 0, 3, 0}, {-2, 2, 5, 2}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double t0 = static_cast<double>(c) * bar;
        Pad(m, t0 - beat * 0.5 + (c == 0 ? 4 * bar : 0.0), chords[c], bar + beat, 0.08);
        // Bass on the first and third beat.
        for (int b : {0, 2}) Note(m, t0 + b * beat, NoteHz(chords[c][0] - 12), beat * 1.8, 0.35, 2.5, 0.0);
        // A music-box arpeggio in eighths, panned gently left and right.
        for (int e = 0; e < 8; ++e) {
            const int n = arps[c][static_cast<std::size_t>(e % 4)] + (e >= 4 ? 12 : 0);
            Note(m, t0 + e * beat / 2, NoteHz(n), beat * 1.5, 0.12, 3.5, e % 2 ? 0.3 : -0.3, 0.35);
        }
    }
    return m.Write(0.45);
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Render(SynthSound sound) {
    switch (sound) {
        case SynthSound::Tap: {
            Mix m(0.09);
            Noise(m, 0, 0.025, 0.6);
            Sweep(m, 0, 900, 420, 0.09, 0.8, 35);
            return m.Write(0.6);
        }
        case SynthSound::Kill: {
            Mix m(0.45);
            Noise(m, 0, 0.05, 0.7);
            Sweep(m, 0, 520, 160, 0.12, 0.8, 14);
            // A little rising triad: the reward.
            Note(m, 0.10, NoteHz(3), 0.2, 0.35, 9, -0.2, 0.3);
            Note(m, 0.17, NoteHz(7), 0.2, 0.35, 9, 0.0, 0.3);
            Note(m, 0.24, NoteHz(10), 0.21, 0.4, 7, 0.2, 0.3);
            return m.Write(0.7);
        }
        case SynthSound::Purchase: {
            Mix m(0.55);
            Note(m, 0.0, NoteHz(14), 0.3, 0.5, 10, -0.15, 0.6);
            Note(m, 0.08, NoteHz(19), 0.47, 0.5, 6, 0.15, 0.6);
            return m.Write(0.65);
        }
        case SynthSound::Click: {
            Mix m(0.05);
            Sweep(m, 0, 1500, 1100, 0.05, 0.8, 70);
            return m.Write(0.5);
        }
        case SynthSound::Music: return Music();
    }
    return {};
}

bool SoundSynth::ForAsset(std::string_view assetName, SynthSound& out) {
    struct Entry {
        std::string_view name;
        SynthSound sound;
    };
    static constexpr Entry kTable[] = {{"Tap", SynthSound::Tap},
                                       {"Kill", SynthSound::Kill},
                                       {"ButtonClick", SynthSound::Click},
                                       {"Purchase", SynthSound::Purchase},
                                       {"BackgroundMusic", SynthSound::Music}};
    for (const Entry& e : kTable) {
        if (e.name == assetName) {
            out = e.sound;
            return true;
        }
    }
    return false;
}

}  // namespace idletree
