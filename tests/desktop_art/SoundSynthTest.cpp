/*
 * Renders each synthesised sound to 16-bit samples and measures it: length, peak, average
 * loudness, repeatability, and how its ends meet silence or, for music, each other. The kSounds
 * table drives both measuring tests, so a sound added there gets the checks of both. The last test
 * reads the game's sound tables from the asset folder and asks SoundSynth::ForAsset for every
 * asset name in them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SoundSynth.h"

namespace idletree {
namespace {

struct Expect {
    SynthSound sound;
    const char* name;
    // Both limits are inclusive and apply to playing time, whatever the number of channels.
    double minSeconds, maxSeconds;
};

const Expect kSounds[] = {{SynthSound::Tap, "tap", 0.03, 0.2},
                          {SynthSound::Kill, "kill", 0.2, 1.0},
                          {SynthSound::Purchase, "purchase", 0.2, 1.0},
                          {SynthSound::Click, "click", 0.02, 0.15},
                          {SynthSound::Music, "music", 4.0, 20.0}};

// Root mean square over the samples of all channels together, scaled so that full scale is about
// 1: a steady 3277 gives 0.1.
double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (const auto v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

TEST(SoundSynth, EverySoundHasItsLengthAndLoudnessWithoutClipping) {
    for (const Expect& e : kSounds) {
        SCOPED_TRACE(e.name);
        const auto s = SoundSynth::Render(e.sound);
        // Only whole frames are allowed, since the length below and the seam check both count in
        // groups of kChannels samples.
        ASSERT_EQ(s.size() % SoundSynth::kChannels, 0u);
        const double seconds = static_cast<double>(s.size() / SoundSynth::kChannels) / SoundSynth::kSampleRate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        int peak = 0;
        // Widened to int before abs, because 32768 does not fit in 16 bits.
        for (const auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000) << "clips";
        EXPECT_GT(peak, 8000) << "too quiet";
        EXPECT_GT(Rms(s), 0.02) << "nearly silent";
        EXPECT_EQ(SoundSynth::Render(e.sound), s) << "not the same sound every time";
    }
}

TEST(SoundSynth, EffectsEndInSilenceAndTheMusicLoopsWithoutAJump) {
    for (const Expect& e : kSounds) {
        SCOPED_TRACE(e.name);
        const auto s = SoundSynth::Render(e.sound);
        // Neither end may jump from or to silence (an audible click).
        if (e.sound != SynthSound::Music) {
            EXPECT_LT(std::abs(static_cast<int>(s.front())), 400);
            EXPECT_LT(std::abs(static_cast<int>(s[s.size() - 1])), 400);
        } else {
            for (int ch = 0; ch < SoundSynth::kChannels; ++ch) {
                // Samples are interleaved, so the last frame is the final kChannels values. With 2
                // channels and 10 samples, channel 0 compares index 8 with index 0, the step heard
                // when playback wraps round.
                const int last = s[s.size() - SoundSynth::kChannels + static_cast<std::size_t>(ch)];
                const int first = s[static_cast<std::size_t>(ch)];
                EXPECT_LT(std::abs(last - first), 1500) << "seam on channel " << ch;
            }
        }
    }
}

// Every asset name the sound tables hold has a sound of ours; names we do not know are refused.
TEST(SoundSynth, EveryTableAssetHasASound) {
    const char* root = std::getenv("IDLETREE_ASSETS");
    ASSERT_NE(root, nullptr) << "IDLETREE_ASSETS is set by the test registration";
    int names = 0;
    for (const char* table : {"Sound.txt", "UISound.txt", "Music.txt"}) {
        std::ifstream in(std::string(root) + "/DataTables/" + table);
        ASSERT_TRUE(in) << table;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> cols;
            std::stringstream ss(line);
            // Splitting on single tabs keeps empty fields in the middle of a row, so the asset
            // name stays in the fourth column.
            for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
            ASSERT_GE(cols.size(), 4u) << line;
            SynthSound s{};
            EXPECT_TRUE(SoundSynth::ForAsset(cols[3], s)) << table << ": " << cols[3];
            ++names;
        }
    }
    // Guards against tables that read as empty and pass unchecked; a row added to any of the three
    // needs this count raised.
    EXPECT_EQ(names, 5);
    SynthSound s{};
    EXPECT_FALSE(SoundSynth::ForAsset("", s));
    EXPECT_FALSE(SoundSynth::ForAsset("tap", s));
}

}  // namespace
}  // namespace idletree
