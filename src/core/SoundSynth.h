#pragma once
// The game's sounds, synthesised by code: short effects and a gentle background loop as 16-bit
// PCM, so the desktop can hand them to its audio device and tests can check them without one.
#include <cstdint>
#include <string_view>
#include <vector>

namespace idletree {

enum class SynthSound {
    Tap,       // a soft tap on the monster
    Kill,      // a monster defeated: a bright falling-then-rising pop
    Purchase,  // coins: a two-note chime
    Click,     // a UI button
    Music,     // a short loop that repeats without a seam
};

class SoundSynth {
public:
    SoundSynth() = delete;

    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Interleaved stereo samples at kSampleRate. The same sound every call.
    static std::vector<std::int16_t> Render(SynthSound sound);

    // The sound an asset name of the sound tables plays ("Tap", "Kill", "ButtonClick",
    // "Purchase", "BackgroundMusic"); false for a name we have no sound for.
    static bool ForAsset(std::string_view assetName, SynthSound& out);
};

}  // namespace idletree
