/*
 * Checks SoundSystem by playing short tones through SDL's mixer and reading back return values,
 * channel records, log lines and mixed peaks. The fixture writes the wav files, installs a scene
 * and an options record in the shell's global slots, then starts the engine and opens audio; its
 * destructor closes these down again. Tests move the camera or change options and then call the
 * sound system, which reads both through those globals, so a change has to come before the call it
 * is meant to affect. File names, pans and distances are checked as plain results, the rest on
 * real channels.
 */
#include "shell/audio/SoundSystem.h"

#include "engine/core/base/Engine.h"
#include "engine/world/toolkits/Random.h"
#include "gamedata/AIOptionsC.h"
#include "shell/audio/Audio.h"
#include "shell/audio/AudioLevels.h"
#include "shell/audio/SoundScene.h"
#include "shell/base/SharedState.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/shell/audio/AudioFixture.h"
#include "tests/shell/audio/HeardLevels.h"
#include "tools/datakit/sounds/GameSounds.h"
#include "util/RandomDraws.h"
#include "util/RefPtr.h"

#include <SDL2/SDL_mixer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace shell {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A battle that runs or not, seen by a camera the test moves.
class TestScene : public SoundScene {
public:
    bool BattleRunning() const override { return running; }
    engine::Vector3 CameraPosition() const override { return camera; }
    float CameraYaw() const override { return yaw; }

    bool running = true;
    engine::Vector3 camera{0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
};

// Handed to the engine's start as a callback; it brings in the generator whose state the
// random-sound test compares before and after a call.
bool AttachRandomPlugin() {
    return engine::RandomPluginAttach();
}

// The order of the members matters: scene_ and options_ stand before the ScopedInstall members
// that refer to them, so they are built first and destroyed last, and no global slot is left
// pointing at a dead object.
class SoundSystemTest : public AudioFixture {
protected:
    // Files and device have to be in place before SetUp starts the engine and opens audio. The
    // steps that can fail wait for SetUp because gtest's ASSERT macros cannot be used in a
    // constructor.
    SoundSystemTest() : useScene_(soundScene, scene_), useOptions_(QN_AI::TheOptions, *options_) {
        enginetest::ResetScriptedDevice();
        engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
        // The sound system asks for names such as Snd004.wav and Voice\Amr\1100.wav, and finds
        // these lower-case files with forward slashes all the same. Of the numbered effects only 4
        // is written, which is why id 5 serves as the missing file further down.
        folder_.WriteFile("data/effects/snd004.wav", datakit::WavFile(datakit::ToneSound(300, kLongToneMs, 8000)));
        for (const char* voice :
             {"voice/amr/1100.wav", "voice/gereng/1000.wav", "voice/gereng/1001.wav", "voice/gereng/1002.wav",
              "voice/ger/1000.wav", "voice/ger/1001.wav", "voice/ger/1002.wav"}) {
            folder_.WriteFile(std::string("data/effects/") + voice,
                              datakit::WavFile(datakit::ToneSound(150, kShortToneMs, 8000)));
        }
    }
    // This body runs before the members are destroyed, so audio and engine close while the scene
    // and the options are still installed.
    ~SoundSystemTest() override {
        close_audio();
        enginetest::ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }
    void SetUp() override {
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(AttachRandomPlugin));
        ASSERT_EQ(Open(), 1);
    }

    TestScene scene_;
    QN_Util::ScopedInstall<decltype(soundScene)> useScene_;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_;
    SoundSystem sounds_;
};

TEST_F(SoundSystemTest, IdsNameEffectsAndVoicesByNation) {
    struct Case {
        std::int32_t id;
        std::int32_t nation;
        bool native;
        std::optional<std::string> name;
    };
    // Ids 1 to 999 are effects and ignore the nation, as 605 with nation 9 shows. Ids 1000 to
    // 12205 are voices and need a nation from 0 to 4; nations 3 and 4 have two folders, chosen by
    // the native flag. Outside these ranges there is no name.
    const Case cases[] = {
        {7, 0, false, "Snd007.wav"},
        {605, 9, false, "Snd605.wav"},
        {999, 0, false, "Snd999.wav"},
        {1000, 1, false, "Voice\\Brit\\1000.wav"},
        {1000, 0, false, "Voice\\Amr\\1000.wav"},
        {1130, 2, false, "Voice\\Can\\1130.wav"},
        {1000, 4, false, "Voice\\GerEng\\1000.wav"},
        {1000, 4, true, "Voice\\Ger\\1000.wav"},
        {1200, 3, false, "Voice\\FrEng\\1200.wav"},
        {1200, 3, true, "Voice\\Fr\\1200.wav"},
        {12205, 1, false, "Voice\\Brit\\12205.wav"},
        {0, 0, false, std::nullopt},
        {-3, 0, false, std::nullopt},
        {12206, 0, false, std::nullopt},
        {1000, 5, false, std::nullopt},
        {1000, -1, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both flags are written for each row, so that no row depends on what the one before it
        // left in the options.
        options_->germanVoicesNative = c.native;
        options_->frenchVoicesNative = c.native;
        EXPECT_EQ(SoundSystem::SoundFileName(c.id, c.nation), c.name) << c.id << " " << c.nation;
    }
}

TEST_F(SoundSystemTest, EachSixteenthOfATurnHasItsPan) {
    // A sound straight down -z from the camera; the camera turns so that the sound lies at the sector's middle.
    struct Case {
        float sector;
        std::int32_t pan;
    };
    const Case cases[] = {{0.5f, 0},     {2.0f, 500},    {4.0f, 1000},  {6.0f, 500}, {8.0f, 0},
                          {10.0f, -500}, {12.0f, -1000}, {14.0f, -500}, {15.5f, 0}};
    const engine::Vector3 sound{0.0f, 5.0f, -100.0f};
    // For sector 4 the yaw is 4 * pi / 8 + pi = 3 * pi / 2; for sector 12 the sum is 5 * pi / 2,
    // which fmod brings back to pi / 2, within one turn.
    for (const Case& c : cases) {
        // Seen from the sound the camera lies at heading pi: the yaw is half a turn past the sector.
        scene_.yaw = std::fmod(c.sector * kPi / 8.0f + kPi, 2.0f * kPi);
        EXPECT_EQ(sounds_.GetPan(sound), c.pan) << c.sector;
    }
    // A sound to the right of a camera looking down -z is louder on the right, and on the left to the left.
    scene_.yaw = 0.0f;
    EXPECT_EQ(sounds_.GetPan({100.0f, 0.0f, 0.0f}), 1000);
    EXPECT_EQ(sounds_.GetPan({-100.0f, 0.0f, 0.0f}), -1000);
}

TEST_F(SoundSystemTest, DistanceIsTheLargerOfTheTruncatedXAndZGaps) {
    scene_.camera = {10.9f, 500.0f, -3.5f};
    struct Case {
        engine::Vector3 sound;
        std::int32_t distance;
    };
    // Coordinates are truncated toward zero before they are subtracted, and the last row proves
    // it: -0.5 becomes 0 and 10.9 becomes 10, a gap of 10, where truncating the difference of 11.4
    // would give 11. Height plays no part: the third row lies 1400 below the camera and still gets
    // 50 from its z gap.
    for (const Case& c : {Case{{10.0f, 0.0f, -3.0f}, 0},
                          {{110.99f, 0.0f, 20.0f}, 100},
                          {{10.0f, -900.0f, 47.2f}, 50},
                          {{-0.5f, 0.0f, -3.0f}, 10}}) {
        EXPECT_EQ(sounds_.DistanceFromCamera(c.sound), c.distance) << c.sound.x << " " << c.sound.z;
    }
}

// The engine's loop keeps sounding while the camera drives past it and turns: its volume falls with distance and
// its pan follows the side it is on, and the mixer plays it so.
TEST_F(SoundSystemTest, APositionalSoundPansAndFadesAroundAMovingCamera) {
    const engine::Vector3 engineAt{1000.0f, 0.0f, 1000.0f};
    scene_.camera = {1000.0f, 30.0f, 1100.0f};
    const std::int32_t channel = sounds_.PlaySoundAt(4, engineAt, true, false, 0);
    ASSERT_EQ(channel, 1);
    // The volume drops by 12 for each unit of distance: the camera is 100 away along z, which
    // gives -1200. Its height of 30 does not count.
    EXPECT_EQ(get_channel_record(channel).volume, -1200);
    EXPECT_EQ(get_channel_record(channel).pan, 0) << "straight ahead";

    struct Step {
        engine::Vector3 camera;
        float yaw;
        std::int32_t volume;
        std::int32_t pan;
    };
    // Distances in order are 50, 100, 100, 300, 0 and 600, each times -12. A pan of 0 stands for
    // behind as well as ahead, so the fourth step cannot tell the two apart by pan.
    const Step steps[] = {
        {{1000.0f, 30.0f, 1050.0f}, 0.0f, -600, 0},        // closer, still ahead
        {{900.0f, 30.0f, 1000.0f}, 0.0f, -1200, 1000},     // passed: now to the right
        {{900.0f, 30.0f, 1000.0f}, kPi, -1200, -1000},     // turned round: on the left
        {{1300.0f, 30.0f, 1000.0f}, kPi / 2.0f, -3600, 0}, // far behind
        {{1000.0f, 30.0f, 1000.0f}, 0.0f, 0, 0},           // on top of it
        {{1000.0f, 30.0f, 1600.0f}, 0.0f, -7200, 0},       // beyond one-shot range: a loop goes on
    };
    for (const Step& step : steps) {
        scene_.camera = step.camera;
        scene_.yaw = step.yaw;
        EXPECT_EQ(sounds_.UpdatePositional(channel, engineAt, true), 1);
        EXPECT_EQ(get_channel_record(channel).volume, step.volume) << step.camera.x << " " << step.camera.z;
        EXPECT_EQ(get_channel_record(channel).pan, step.pan) << step.camera.x << " " << step.camera.z;
        // A volume of -1 makes Mix_Volume report the channel's volume without changing it, so this
        // reads what the mixer really holds and not just the shell's own record.
        EXPECT_EQ(Mix_Volume(channel, -1), MixerVolume(step.volume));
        EXPECT_TRUE(sounds_.IsPlaying(channel));
    }

    // What the mixer makes of a pan: louder on the side the sound is on.
    for (const std::int32_t yawQuarter : {0, 2}) {
        scene_.camera = {900.0f, 30.0f, 1000.0f};
        scene_.yaw = static_cast<float>(yawQuarter) * kPi / 2.0f;
        sounds_.UpdatePositional(channel, engineAt, true);
        // The camera has not moved since the update, so GetPan gives the same pan the channel was
        // just set to: 1000 at yaw 0 and -1000 after half a turn.
        const StereoLevels expected = PanLevels(sounds_.GetPan(engineAt));
        const HeardPeaks heard = ListenTo(channel);
        ASSERT_GT(heard.left + heard.right, 0) << "the dummy driver mixed nothing";
        const double expectedRatio = static_cast<double>(expected.left) / expected.right;
        // Left and right are compared as a ratio because the peaks themselves depend on how loud
        // the tone is. The peaks are whole numbers, hence the 5 percent of room.
        EXPECT_NEAR(static_cast<double>(heard.left) / heard.right, expectedRatio, expectedRatio * 0.05)
            << "yaw quarter " << yawQuarter;
    }

    // Passing false ends the loop while the call still returns 1. The channel is given time to
    // fall silent before IsPlaying is asked.
    EXPECT_EQ(sounds_.UpdatePositional(channel, engineAt, false), 1);
    EXPECT_TRUE(WaitUntilSilent(channel));
    EXPECT_FALSE(sounds_.IsPlaying(channel));
}

TEST_F(SoundSystemTest, SoundsPlayOnlyWhileTheBattleRuns) {
    scene_.running = false;
    // A battle that is not running gives kNoChannel, while a bad id or nation gives kInvalidSound;
    // callers can tell "not now" from "no such sound".
    EXPECT_EQ(sounds_.PlaySoundAt(4, {0.0f, 0.0f, 0.0f}, false, false, 0), kNoChannel);
    EXPECT_EQ(sounds_.PlayRandomSound(17, 0, {0.0f, 0.0f, 0.0f}, false), kNoChannel);
    EXPECT_FALSE(get_channel_record(1).hasSegment);
    scene_.running = true;
    EXPECT_EQ(sounds_.PlaySoundAt(0, {0.0f, 0.0f, 0.0f}, false, false, 0), SoundSystem::kInvalidSound);
    EXPECT_EQ(sounds_.PlaySoundAt(1000, {0.0f, 0.0f, 0.0f}, false, false, 7), SoundSystem::kInvalidSound);
    // A one-shot 501 units away is refused, but the same distance is accepted for a loop, at 501 *
    // -12 = -6012. The loop gets channel 1, so the refused calls before it used up no channel.
    EXPECT_EQ(sounds_.PlaySoundAt(4, {501.0f, 0.0f, 0.0f}, false, false, 0), kNoChannel);
    const std::int32_t loop = sounds_.PlaySoundAt(4, {501.0f, 0.0f, 0.0f}, true, false, 0);
    ASSERT_EQ(loop, 1);
    EXPECT_EQ(get_channel_record(loop).volume, -6012);
    EXPECT_EQ(sounds_.PlaySoundAt(5, {0.0f, 0.0f, 0.0f}, false, false, 0), kNoChannel) << "Snd005.wav is missing";
    EXPECT_FALSE(sounds_.IsPlaying(kNoChannel));
    EXPECT_FALSE(sounds_.IsPlaying(-1));
    EXPECT_EQ(sounds_.StopSound(loop), 1);
    EXPECT_FALSE(sounds_.IsPlaying(loop));
}

// The variant is this machine's own choice: the engine's generator and its tally stay where they were.
TEST_F(SoundSystemTest, RandomSoundsKeepToTheirGroupAndLeaveTheLockStepGeneratorsAlone) {
    struct Case {
        std::int32_t group;
        std::int32_t nation;
        bool native;
        std::int32_t channel;
        const char* file;
    };
    // Group 1 has several variants and the choice is not fixed, so its rows match only the start
    // of the name, "100", which fits the files 1000 to 1002. The three sounds that play take
    // channels 1, 2 and 3 in turn.
    const Case cases[] = {
        {17, 0, false, 1, "Voice\\Amr\\1100.wav."},
        {1, 4, false, 2, "Voice\\GerEng\\100"},
        {1, 4, true, 3, "Voice\\Ger\\100"},
        {0, 0, false, SoundSystem::kInvalidSound, nullptr},
        {47, 0, false, SoundSystem::kInvalidSound, nullptr},
        {-1, 0, false, SoundSystem::kInvalidSound, nullptr},
        {1000, 0, false, SoundSystem::kInvalidSound, nullptr},
    };
    for (const Case& c : cases) {
        options_->germanVoicesNative = c.native;
        log_.clear();
        // Tally and state are both compared, because a draw that bypassed the counter would still
        // show in the generator's state. In a lock-step game such a draw on one machine would put
        // it out of step with the others.
        const std::int32_t draws = QN_Util::EngineRandDrawCount;
        engine::RandomSnapshot before{};
        ASSERT_TRUE(engine::RandomGetState(before));
        const std::int32_t channel = sounds_.PlayRandomSound(c.group, c.nation, {0.0f, 0.0f, 0.0f}, false);
        EXPECT_EQ(QN_Util::EngineRandDrawCount, draws) << c.group;
        engine::RandomSnapshot after{};
        ASSERT_TRUE(engine::RandomGetState(after));
        EXPECT_EQ(before, after) << c.group;
        if (c.file == nullptr) {
            EXPECT_EQ(channel, c.channel) << c.group;
            continue;
        }
        ASSERT_FALSE(log_.empty());
        // The log was cleared at the top of the round, so its first line comes from this call.
        EXPECT_NE(log_.front().find(c.file), std::string::npos) << log_.front();
        EXPECT_EQ(channel, c.channel) << c.group;
    }
}

TEST_F(SoundSystemTest, PausingSilencesEverythingAndResumingPlaysWhatTheScreenWants) {
    struct Case {
        std::int32_t screen;
        bool musicOn;
        std::int32_t ambience;
        const char* plays;
    };
    // Off the battle screen musicOn decides. On the battle screen ambience decides and musicOn has
    // no say: 0 plays birds even with music off, and 2 plays nothing even with music on.
    const Case cases[] = {
        {1, true, 1, "play_music(music0.wav)"},
        {1, false, 1, nullptr},
        {kBattleScreen, false, 0, "play_music(birds.wav)"},
        {kBattleScreen, true, 1, "play_music(amb_gunshotsnobirds(lower).wav)"},
        {kBattleScreen, true, 2, nullptr},
    };
    for (const Case& c : cases) {
        ScreenState = c.screen;
        options_->musicOn = c.musicOn;
        options_->ambience = c.ambience;
        // Music, a looping effect and an interface sound are all started first, so that the pause
        // has something of each kind to silence.
        ASSERT_EQ(play_music(kMenuMusic), 1);
        ASSERT_NE(sounds_.PlaySoundAt(4, {0.0f, 0.0f, 0.0f}, true, false, 0), kNoChannel);
        ASSERT_EQ(play_wav("clickd.wav"), 1);

        sounds_.PauseAudio();
        EXPECT_FALSE(is_music_playing());
        // kNoChannel is one past the last channel, so this loop visits each of them, the music
        // channel included.
        for (std::int32_t channel = kMusicChannel; channel < kNoChannel; ++channel) {
            EXPECT_FALSE(is_channel_playing(channel)) << channel;
        }
        // Cleared so that what the round's own set-up logged cannot pass for music started by the
        // resume.
        log_.clear();
        sounds_.ResumeAudio();
        if (c.plays == nullptr) {
            EXPECT_FALSE(is_music_playing()) << c.screen << " " << c.ambience;
        } else {
            EXPECT_TRUE(Logged(c.plays)) << c.plays;
            EXPECT_TRUE(is_channel_playing(kMusicChannel)) << c.plays;
        }
        EXPECT_FALSE(is_channel_playing(1)) << "effects stay silent until the battle plays them again";
        clock_.Advance(1001);
    }
    // ScreenState is a global that outlives the test, so it is put back for the tests that follow.
    ScreenState = 0;
}

} // namespace
} // namespace shell
