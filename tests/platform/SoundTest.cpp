/*
 * Covers the sound system's request log, its mute and volume groups, and its talk with an output
 * device. PlaySound checks a request, gives it a serial id, records it in the history and passes
 * it to the backend if one is set. The tests mostly run without a backend; one installs a recorder
 * that turns each call into a line of text and compares the lines in order. The state is
 * process-wide, so the fixture removes the backend and drops the system before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Sound.h"

using namespace idletree;

namespace {

// Notes what the device is told.
class RecordingBackend : public SoundBackend {
public:
    // Kept by reference, so a test can read the notes while the sound system owns the backend. The
    // vector must outlive the last call made to it.
    explicit RecordingBackend(std::vector<std::string>& log) : m_log(log) {}
    bool Play(const SoundRequest& r, const SoundGroup& g) override {
        m_log.push_back("play " + std::to_string(r.serialId) + " " + r.assetName + " " + g.Name());
        return true;  // a device keeps one-shots playing until they end
    }
    void Stop(int serialId, float fade) override {
        // std::to_string writes a float with six decimals, so a fade of 0.5 is noted as
        // "0.500000".
        m_log.push_back("stop " + std::to_string(serialId) + " " + std::to_string(fade));
    }
    void GroupChanged(const SoundGroup& g) override {
        m_log.push_back("group " + g.Name() + (g.Mute() ? " muted " : " on ") +
                        std::to_string(g.Volume()));
    }

private:
    std::vector<std::string>& m_log;
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundSystem::SetBackend(nullptr);
        SoundSystem::Drop();
        Log::StartCapture();
    }
    void TearDown() override {
        // The backend goes before the drop: Drop tells a set backend to stop what still plays, and
        // the vector it writes to was local to the test body, which has ended by now.
        SoundSystem::SetBackend(nullptr);
        SoundSystem::Drop();
        Log::StopCapture();
    }
};

TEST_F(SoundTest, TheThreeGroupsKeepMuteAndVolume) {
    EXPECT_EQ(SoundSystem::GroupNames(), (std::vector<std::string>{"Music", "Sound", "UISound"}));
    // Group names are matched exactly: "music" in lower case is as unknown as an empty name.
    for (const char* missing : {"", "music", "Voice"}) {
        EXPECT_FALSE(SoundSystem::HasGroup(missing)) << missing;
        EXPECT_EQ(SoundSystem::GetGroup(missing), nullptr) << missing;
    }
    SoundGroup* music = SoundSystem::GetGroup("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->Mute());
    EXPECT_EQ(music->Volume(), 1.0f);
    music->SetMute(true);
    music->SetVolume(0.3f);
    // Looked up afresh to show that GetGroup hands out the shared group and not a copy.
    EXPECT_TRUE(SoundSystem::GetGroup("Music")->Mute());
    EXPECT_EQ(SoundSystem::GetGroup("Music")->Volume(), 0.3f);
    EXPECT_FALSE(SoundSystem::GetGroup("Sound")->Mute());

    // Volume is held between 0 and 1: 1.5 becomes 1 and -0.5 becomes 0. NaN leaves the 0 in place
    // and is logged as a warning.
    music->SetVolume(1.5f);
    EXPECT_EQ(music->Volume(), 1.0f);
    music->SetVolume(-0.5f);
    EXPECT_EQ(music->Volume(), 0.0f);
    music->SetVolume(std::nanf(""));
    EXPECT_EQ(music->Volume(), 0.0f);
    ASSERT_TRUE(Log::LastCaptured().has_value());
    EXPECT_EQ(Log::LastCaptured()->level, LogLevel::Warning);

    SoundSystem::Drop();  // a reset brings the defaults back
    // The group is fetched again because the pointer from before the drop must not be relied on.
    EXPECT_FALSE(SoundSystem::GetGroup("Music")->Mute());
    EXPECT_EQ(SoundSystem::GetGroup("Music")->Volume(), 1.0f);
}

TEST_F(SoundTest, PlayRequestsAreRecordedWithSerialIds) {
    PlaySoundParams music;
    music.priority = 64;
    music.loop = true;
    music.fadeInSeconds = 1.0f;
    // The 20 is the priority of the asset, kept apart from the sound's own priority of 64; both
    // are checked in the history below.
    const std::optional<int> first = SoundSystem::PlaySound("Assets/Music/main.mp3", "Music", 20, music);
    ASSERT_TRUE(first.has_value());
    PlaySoundParams click;
    click.volumeInSoundGroup = 3.0f;  // kept within range
    const std::optional<int> second = SoundSystem::PlaySound("click", "UISound", 30, click);
    ASSERT_TRUE(second.has_value());
    // Later requests get higher ids, so a caller can tell which came first.
    EXPECT_GT(*second, *first);

    const SoundRequest last = *SoundSystem::LastRequest();
    EXPECT_EQ(last.serialId, *second);
    EXPECT_EQ(last.params.volumeInSoundGroup, 1.0f);
    const std::vector<SoundRequest> history = SoundSystem::History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].kind, SoundRequestKind::Play);
    EXPECT_EQ(history[0].assetName, "Assets/Music/main.mp3");
    EXPECT_EQ(history[0].groupName, "Music");
    EXPECT_EQ(history[0].assetPriority, 20);
    EXPECT_EQ(history[0].params.priority, 64);
    EXPECT_TRUE(history[0].params.loop);
    EXPECT_EQ(history[0].params.fadeInSeconds, 1.0f);

    // Headless: the loop plays until stopped, the one-shot is over at once.
    EXPECT_TRUE(SoundSystem::IsPlaying(*first));
    EXPECT_FALSE(SoundSystem::IsPlaying(*second));
    EXPECT_TRUE(SoundSystem::StopSound(*first, 1.0f));
    // The sound has already been stopped, so a second stop finds nothing and says so.
    EXPECT_FALSE(SoundSystem::StopSound(*first));
    EXPECT_FALSE(SoundSystem::IsPlaying(*first));
    EXPECT_EQ(SoundSystem::LastRequest()->kind, SoundRequestKind::Stop);
    EXPECT_EQ(SoundSystem::LastRequest()->fadeOutSeconds, 1.0f);
    // A stop request repeats the asset name, so the history can be read without looking up the
    // play that belongs to it.
    EXPECT_EQ(SoundSystem::LastRequest()->assetName, "Assets/Music/main.mp3");
}

TEST_F(SoundTest, BadRequestsPlayNothing) {
    EXPECT_EQ(SoundSystem::PlaySound("x", "Voice", 0), std::nullopt);
    EXPECT_EQ(SoundSystem::PlaySound("", "Sound", 0), std::nullopt);
    // Refused requests leave no trace in the history; each writes one log entry instead, hence the
    // two.
    EXPECT_EQ(SoundSystem::LastRequest(), std::nullopt);
    EXPECT_EQ(Log::Captured().size(), 2u);
    EXPECT_FALSE(SoundSystem::StopSound(12345));
}

TEST_F(SoundTest, HistoryKeepsTheLatestRequests) {
    // Ten more requests than fit: s0 to s9 fall out at the front, so the oldest one left is s10.
    for (std::size_t i = 0; i < SoundSystem::kHistoryLength + 10; ++i) {
        SoundSystem::PlaySound("s" + std::to_string(i), "Sound", 0);
    }
    const std::vector<SoundRequest> history = SoundSystem::History();
    ASSERT_EQ(history.size(), SoundSystem::kHistoryLength);
    EXPECT_EQ(history.front().assetName, "s10");
    EXPECT_EQ(history.back().assetName, "s" + std::to_string(SoundSystem::kHistoryLength + 9));
}

TEST_F(SoundTest, TheBackendHearsPlaysStopsAndGroupChanges) {
    std::vector<std::string> log;
    SoundSystem::SetBackend(std::make_unique<RecordingBackend>(log));
    // Setting a backend at once reports the groups to it; those lines are cleared so the list
    // below begins with the first play.
    log.clear();  // it learns the groups first
    const int a = *SoundSystem::PlaySound("hit", "Sound", 0);
    const int b = *SoundSystem::PlaySound("theme", "Music", 20);
    SoundSystem::GetGroup("Sound")->SetMute(true);
    SoundSystem::GetGroup("Sound")->SetMute(true);  // no change, nothing to tell
    // With a device, a one-shot counts as playing until this report. Without it, "hit" would also
    // be stopped below and the count would be two.
    SoundSystem::SoundFinished(a);                  // the device reports the end
    EXPECT_FALSE(SoundSystem::IsPlaying(a));
    EXPECT_EQ(SoundSystem::PlayingSounds().size(), 1u);
    EXPECT_EQ(SoundSystem::StopAllLoadedSounds(0.5f), 1u);
    // The finished sound has no stop line, and the repeated mute has no second group line.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "play " + std::to_string(a) + " hit Sound",
                       "play " + std::to_string(b) + " theme Music",
                       "group Sound muted 1.000000",
                       "stop " + std::to_string(b) + " 0.500000",
                   }));

    // A reset stops what still plays on the device.
    const int c = *SoundSystem::PlaySound("loop", "Music", 20);
    log.clear();
    SoundSystem::Drop();
    // Called for its side effect: the first use after Drop builds the system anew, and the
    // backend, which outlived the drop, hears the three groups with their defaults.
    SoundSystem::HasGroup("Music");
    EXPECT_EQ(log, (std::vector<std::string>{"stop " + std::to_string(c) + " 0.000000",
                                             "group Music on 1.000000", "group Sound on 1.000000",
                                             "group UISound on 1.000000"}));
}

}  // namespace
