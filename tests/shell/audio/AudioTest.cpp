/*
 * Drives the audio layer through its public calls and compares three views of the result: return
 * values and channel records, the state of the SDL mixer, and the logged lines. Channel 0 is the
 * music, 1 to 23 are effects, 24 to 29 are interface sounds, and 30 means no channel. Two times
 * run side by side: the layer's grace periods follow the fixture's clock, which moves only when a
 * test advances it, while the mixer plays in real time. Freeing a finished channel therefore takes
 * both a wait for silence and an advance of the clock.
 */
#include "shell/audio/Audio.h"
#include "shell/audio/AudioLevels.h"
#include "tests/shell/audio/AudioFixture.h"
#include "tests/shell/audio/HeardLevels.h"
#include "tools/datakit/sounds/GameSounds.h"

#include <SDL2/SDL_mixer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

// One millisecond beyond the second in which a just started channel counts as busy.
constexpr std::uint32_t kPastStartGraceMs = 1001;
// One millisecond beyond the six seconds for which a music start is believed.
constexpr std::uint32_t kPastMusicGraceMs = 6001;

// A volume of -1 makes Mix_Volume report the current value without changing it.
int MixerVolumeOf(int channel) {
    return Mix_Volume(channel, -1);
}

using AudioTest = AudioFixture;

TEST_F(AudioTest, OpeningLogsEachStepAndMakesAPathPerChannel) {
    ASSERT_EQ(Open(), 1);
    const std::vector<std::string> start = {
        "Begin open_audio()",
        "Begin get_number_of_music_files() search for music files.",
        "get_number_of_music_files() located file music0.wav.",
        "...get_number_of_music_files() located 1 music files.",
        "open_audio() succesfully initialized music manager.",
        "open_audio() succesfully created music audiopath #0.",
        "open_audio() succesfully created audiopath #1.",
        "open_audio() succesfully retrieved s3d buffer #1.",
    };
    // Checked first, because the slice below would run past the end of a shorter log.
    ASSERT_GE(log_.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
    const std::vector<std::string> end = {"...open_audio() succeeded.", "......1 music channel available.",
                                          "......6 2d channels available.", "......23 3d channels available."};
    // Only the first and last lines are compared in full and in order; the repeated lines for each
    // path between them are sampled through buffer #23.
    EXPECT_EQ(std::vector<std::string>(log_.end() - static_cast<std::ptrdiff_t>(end.size()), log_.end()), end);
    EXPECT_TRUE(Logged("open_audio() succesfully retrieved s3d buffer #23."));

    log_.clear();
    EXPECT_EQ(close_audio(), 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"Begin close_audio().", "...close_audio() succeeded."}));
    EXPECT_EQ(close_audio(), 0) << "closing a closed layer does nothing";
}

// 30 is lowered to 24, while 1 and -5 are raised to 2, which leaves the music path and one effect
// path.
TEST_F(AudioTest, TheChannelCountIsKeptWithinTwoAndTwentyFour) {
    struct Case {
        std::int32_t asked;
        std::int32_t paths;
    };
    for (const Case c : {Case{30, 24}, {24, 24}, {10, 10}, {2, 2}, {1, 2}, {-5, 2}}) {
        ASSERT_EQ(Open(c.asked), 1) << c.asked;
        AudioStatus status;
        ASSERT_EQ(get_audio_status(status), 1);
        EXPECT_TRUE(status.managerInitialized);
        EXPECT_EQ(status.audiopathCount, c.paths) << c.asked;
        // Path 0 carries the music and has no buffer, so 10 paths come with 9 buffers.
        EXPECT_EQ(status.soundBufferCount, c.paths - 1) << "no buffer on the music path";
        EXPECT_FALSE(status.soundBuffers[0]);
        // Each count needs a fresh opening, so the layer is closed before the next case.
        close_audio();
    }
    // On a closed layer the call answers 0 and must not write to the caller's struct; 99 is a
    // marker that would show any write.
    AudioStatus untouched;
    untouched.audiopathCount = 99;
    EXPECT_EQ(get_audio_status(untouched), 0);
    EXPECT_EQ(untouched.audiopathCount, 99);
}

TEST_F(AudioTest, WithoutFoldersOrMusicFilesTheGameIsSilent) {
    folder_.WriteFile("data/nomusic/readme.txt", "no music here");
    struct Case {
        std::string music;
        std::string effects;
        std::string message;
    };
    // A folder without music and a folder that does not exist end in the same message, whereas an
    // empty path is refused with its own.
    const Case cases[] = {
        {"", EffectsFolder(), "...open_audio() failed, no paths"},
        {MusicFolder(), "", "...open_audio() failed, no paths"},
        {folder_.PathOf("data/nomusic"), EffectsFolder(), "...open_audio() failed, no music files found."},
        {folder_.PathOf("data/missing"), EffectsFolder(), "...open_audio() failed, no music files found."},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(open_audio(nullptr, 24, c.music, c.effects, "", true), 0) << c.message;
        EXPECT_EQ(log_.back(), c.message);
        // After a failed opening the game goes on calling these, so each must answer its failure
        // value. play_wav_at answers kNoChannel instead of 0, because 0 is the number of the music
        // channel.
        EXPECT_EQ(play_music(kMenuMusic), 0);
        EXPECT_EQ(play_wav("clickd.wav"), 0);
        EXPECT_EQ(play_wav_at("short.wav", 0, 0, false, false), kNoChannel);
        EXPECT_FALSE(is_music_playing());
        EXPECT_EQ(close_audio(), 0);
    }
}

TEST_F(AudioTest, TheFirstMusicPlaysWhenOpeningAndNothingLogsWhileLoggingIsOff) {
    // The first music is given by name here, so no play_music call is needed; the last argument
    // switches logging off.
    ASSERT_EQ(open_audio(nullptr, 24, MusicFolder(), EffectsFolder(), kMenuMusic, false), 1);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
}

TEST_F(AudioTest, MenuMusicLoopsAndRestartsWhenItFallsSilent) {
    // A tune far shorter than one of the mixer's buffers, which the first buffer holds several times over when it
    // loops: no waiting for the tune to end.
    constexpr int kTuneMs = 10;
    // Replaces the fixture's 200 ms tone before the layer is opened.
    folder_.WriteFile("data/music/music0.wav", datakit::WavFile(datakit::ToneSound(440, kTuneMs, 8000)));
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_music(kMenuMusic), 1);
    EXPECT_TRUE(Logged("play_music(music0.wav)"));
    EXPECT_TRUE(Logged("...play_music() succeeded."));
    // More than 30 ms of sound from a 10 ms tune can only come from looping.
    EXPECT_TRUE(MixesMoreThan(kMusicChannel, 3 * kTuneMs));
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    EXPECT_EQ(MixerVolumeOf(kMusicChannel), kMixerFullVolume) << "the music's volume is never set";

    // Something silences the music channel behind the layer's back.
    Mix_HaltChannel(kMusicChannel);
    log_.clear();
    EXPECT_TRUE(is_music_playing()) << "a music start is trusted for six seconds";
    // Inside the grace period the update trusts the earlier start, so the silent channel is not
    // restarted yet.
    update_music();
    EXPECT_TRUE(log_.empty());
    clock_.Advance(kPastMusicGraceMs);
    EXPECT_FALSE(is_music_playing());
    // Now the silence counts, and the update starts the same tune again by itself.
    update_music();
    EXPECT_TRUE(Logged("play_music(music0.wav)"));
    EXPECT_TRUE(is_channel_playing(kMusicChannel));

    // Stopped music stays stopped.
    EXPECT_EQ(stop_music(), 1);
    EXPECT_FALSE(is_channel_playing(kMusicChannel));
    // Moves beyond the grace period again, so that a wrongly remembered tune would be restarted by
    // the next update.
    clock_.Advance(kPastMusicGraceMs);
    log_.clear();
    update_music();
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(is_music_playing());
}

TEST_F(AudioTest, MusicThatCannotLoadFailsAndLeavesTheMusicOff) {
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(play_music("nothing.wav"), 0);
    EXPECT_TRUE(Logged("...could not load music segment."));
    EXPECT_EQ(log_.back(), "...play_music() failed.");
    // The clock has not moved since the attempt, so this also shows that a failed start gets no
    // six second grace.
    EXPECT_FALSE(is_music_playing());
}

TEST_F(AudioTest, InterfaceSoundsTakeTheSixInterfaceChannelsAndNoMore) {
    ASSERT_EQ(Open(), 1);
    // The tones last three seconds and the clock stands still, so each call has to move on to the
    // next channel, 24 up to 29.
    for (std::int32_t channel = kFirstInterfaceChannel; channel < kNoChannel; ++channel) {
        ASSERT_EQ(play_wav("ClickD.wav"), 1) << channel;
        EXPECT_TRUE(is_channel_playing(channel));
        // A volume of 0 means no attenuation, which is the mixer's full gain.
        EXPECT_EQ(get_channel_record(channel).volume, 0);
        EXPECT_EQ(MixerVolumeOf(channel), kMixerFullVolume);
    }
    EXPECT_EQ(play_wav("ClickD.wav"), 0);
    // With all six channels taken, the search ends on number 30, and it is the loader that refuses
    // it.
    EXPECT_EQ(log_.back(), "Warning, invalid segment #30! (load_segment_wav_file)");
    // Interface sounds must not spill over into the effect channels when their own are full.
    for (std::int32_t channel = kFirstEffectChannel; channel < kFirstInterfaceChannel; ++channel) {
        EXPECT_FALSE(get_channel_record(channel).hasSegment) << channel;
    }
}

TEST_F(AudioTest, OneShotsBeyond500AreSkippedAndLoopsPlayAtAnyDistance) {
    ASSERT_EQ(Open(), 1);
    struct Case {
        std::int32_t distance;
        bool loop;
        std::int32_t channel;
        std::int32_t volume;
    };
    // Each unit of distance costs 12 hundredths of a decibel: 500 gives -6000 and 501 gives -6012.
    // The skipped one-shot uses up no channel, so the loop after it gets channel 2.
    const Case cases[] = {
        {500, false, 1, -6000}, {501, false, kNoChannel, 0}, {501, true, 2, -6012}, {100, false, 3, -1200}};
    for (const Case& c : cases) {
        EXPECT_EQ(play_wav_at("long.wav", c.distance, 0, c.loop, false), c.channel) << c.distance;
        // kNoChannel stands for no channel at all, so there is no record to compare.
        if (c.channel != kNoChannel) {
            EXPECT_EQ(get_channel_record(c.channel).volume, c.volume);
            EXPECT_EQ(MixerVolumeOf(c.channel), MixerVolume(c.volume));
        }
    }
}

TEST_F(AudioTest, ASoundAtTheCameraAlwaysPlaysAtFullVolume) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_wav_at("short.wav", 400, 0, false, false), 1);
    // 400 * -12 = -4800, nearly silent, so a gain left over from this sound would be plain to see
    // on the next one.
    EXPECT_EQ(MixerVolumeOf(1), MixerVolume(-4800));
    // Channel 1 is free again only when the mixer has finished the tone and the layer's clock has
    // passed the one second grace.
    ASSERT_TRUE(WaitUntilSilent(1));
    clock_.Advance(kPastStartGraceMs);
    ASSERT_EQ(play_wav_at("short.wav", 0, 0, false, false), 1) << "the finished channel is free again";
    EXPECT_EQ(MixerVolumeOf(1), kMixerFullVolume);
    EXPECT_EQ(get_channel_record(1).volume, 0);
}

TEST_F(AudioTest, UpdatesOfFiftyOrLessAreIgnored) {
    ASSERT_EQ(Open(), 1);
    struct Case {
        std::int32_t volumeChange;
        std::int32_t panChange;
        bool applied;
    };
    // The limit holds for volume and pan separately: both may differ by 50 without effect, but 51
    // in either one, up or down, applies the update.
    for (const Case c : {Case{50, 50, false}, {-50, -50, false}, {51, 0, true}, {0, 51, true}, {0, -51, true}}) {
        // Frees channel 1 for each case, so that every update starts from volume -1200 (distance
        // 100) and pan 500.
        stop_channel(1);
        clock_.Advance(kPastStartGraceMs);
        ASSERT_EQ(play_wav_at("long.wav", 100, 500, true, false), 1);
        log_.clear();
        // An ignored update still answers 1; only the log line and the record tell it from an
        // applied one.
        EXPECT_EQ(update_segment(1, -1200 + c.volumeChange, 500 + c.panChange, true), 1);
        EXPECT_EQ(Logged("updated segment #1."), c.applied) << c.volumeChange << " " << c.panChange;
        EXPECT_EQ(get_channel_record(1).volume, c.applied ? -1200 + c.volumeChange : -1200);
        EXPECT_EQ(get_channel_record(1).pan, c.applied ? 500 + c.panChange : 500);
        EXPECT_EQ(MixerVolumeOf(1), MixerVolume(get_channel_record(1).volume));
    }
    // Without keep playing the sound ends at the next beat.
    EXPECT_EQ(update_channel_at(1, 10, 0, false), 1);
    // The tone loops and would never end by itself, so silence proves that the update ended it.
    EXPECT_TRUE(WaitUntilSilent(1));
}

TEST_F(AudioTest, WithEveryEffectChannelBusyTheOldestIsTakenOnlyWhenAsked) {
    ASSERT_EQ(Open(), 1);
    for (std::int32_t channel = kFirstEffectChannel; channel < kFirstInterfaceChannel; ++channel) {
        // Looping sounds keep all 23 effect channels busy for the whole test.
        ASSERT_EQ(play_wav_at("long.wav", 10, 0, true, false), channel);
        // Ten milliseconds apart, the starts have distinct times, so it is clear which one is the
        // oldest.
        clock_.Advance(10);
    }
    // Channel 1 starts again later, so channel 2 holds the oldest sound.
    stop_channel(1);
    // Channel 1 started only 230 ms ago, so even when stopped it counts as busy until the grace
    // has passed.
    clock_.Advance(kPastStartGraceMs);
    ASSERT_EQ(play_wav_at("long.wav", 10, 0, true, false), 1);
    EXPECT_EQ(play_wav_at("long.wav", 10, 0, true, false), kNoChannel);
    // The search only names the channel to take; channel 2 keeps its sound until the next call
    // plays over it.
    EXPECT_EQ(find_free_channel(kFirstEffectChannel, kFirstInterfaceChannel, true), 2);
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, true), 2);
    // Taking channel 2 renewed its start time, which leaves channel 3 as the oldest.
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, true), 3) << "channel 2 is now the newest";
}

TEST_F(AudioTest, AJustStartedSoundIsBusyEvenWhenItHasEnded) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_wav_at("short.wav", 10, 0, false, false), 1);
    ASSERT_TRUE(WaitUntilSilent(1));
    // The mixer has finished, but the layer's clock has not moved, so the search passes over
    // channel 1.
    EXPECT_EQ(find_free_channel(1, 24, false), 2) << "started less than a second ago";
    clock_.Advance(kPastStartGraceMs);
    EXPECT_EQ(find_free_channel(1, 24, false), 1);
    close_audio();
    // A closed layer answers 30 and not 0, since a caller would take 0 for a usable channel.
    EXPECT_EQ(find_free_channel(1, 24, false), kNoChannel) << "not the music's channel";
}

TEST_F(AudioTest, StoppingAChannelReachesOnlyTheEffectChannels) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_music(kMenuMusic), 1);
    ASSERT_EQ(play_wav("clickd.wav"), 1);
    ASSERT_EQ(play_wav_at("long.wav", 10, 0, false, false), 1);
    // The music, an interface channel, the no-channel value and a negative number: all answer 1
    // and none of them stops a sound.
    for (const std::int32_t channel : {0, 24, 30, -1}) {
        EXPECT_EQ(stop_channel(channel), 1) << channel;
    }
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel));
    EXPECT_TRUE(is_channel_playing(1));
    EXPECT_EQ(stop_channel(1), 1);
    EXPECT_FALSE(is_channel_playing(1));

    // Resetting the channels leaves the music alone.
    ASSERT_EQ(play_wav_at("long.wav", 10, 0, false, false), 2);
    // The second sound went to channel 2 because channel 1, though stopped, is still within its
    // first second.
    EXPECT_EQ(reset_channels(), 1);
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    // Unlike stop_channel, the reset reaches the interface channels as well, and each record goes
    // back to the cleared volume.
    for (std::int32_t channel = kFirstEffectChannel; channel < kNoChannel; ++channel) {
        EXPECT_FALSE(is_channel_playing(channel)) << channel;
        EXPECT_EQ(get_channel_record(channel).volume, kClearedVolume) << channel;
    }
}

// A sound that did not start gives no channel, and the channel stays free.
TEST_F(AudioTest, ASoundThatCannotPlayGivesNoChannel) {
    ASSERT_EQ(Open(), 1);
    struct Case {
        const char* file;
        const char* message;
    };
    // The layer joins folder and file name with a backslash, and the expected messages must match
    // that exactly.
    const std::string effects = EffectsFolder() + "\\";
    // One file is missing, one cannot be decoded, and the third exists but lies outside the
    // effects folder; all three give the same message.
    const Case cases[] = {
        {"missing.wav", "Could not create segment #1 from "},
        {"broken.wav", "Could not create segment #1 from "},
        {"..\\music\\music0.wav", "Could not create segment #1 from "},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(play_wav_at(c.file, 10, 0, false, false), kNoChannel) << c.file;
        EXPECT_TRUE(Logged(c.message + effects + c.file + ".")) << c.file;
        // The clock has not moved, so a failed start recorded as a real one would make channel 1
        // look busy here.
        EXPECT_EQ(find_free_channel(1, 24, false), 1);
        EXPECT_EQ(play_wav(c.file), 0);
    }
}

TEST_F(AudioTest, AChannelUpdateAnswersWhatTheUpdateDid) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_wav_at("long.wav", 10, 0, true, false), 1);
    struct Case {
        std::int32_t channel;
        std::int32_t result;
        const char* warning;
    };
    // Channel 24 has a segment but no audiopath, since the paths end at 23, so it passes the
    // segment check and fails the next one.
    const Case cases[] = {
        {1, 1, nullptr},
        {30, 0, "Warning, invalid segment #30! (update_segment)"},
        {-1, 0, "Warning, invalid segment #-1! (update_segment)"},
        {24, 0, "Warning, invalid audiopath #24!"},
    };
    for (const Case& c : cases) {
        log_.clear();
        EXPECT_EQ(update_channel_at(c.channel, 200, 1000, true), c.result) << c.channel;
        if (c.warning != nullptr) {
            // The whole log is compared, so a refused update must write its warning and nothing
            // more.
            EXPECT_EQ(log_, std::vector<std::string>{c.warning});
        }
    }
    // 200 * -12 = -2400, set by the first case; the refused updates after it left channel 1 alone.
    EXPECT_EQ(get_channel_record(1).volume, -2400);
    EXPECT_EQ(get_channel_record(1).pan, 1000);
    close_audio();
    EXPECT_EQ(update_channel_at(1, 0, 0, true), 0);
}

TEST_F(AudioTest, SegmentsAndPathsOutsideTheTablesAreRefusedWithAWarning) {
    // Four paths, numbered 0 to 3, so path 5 is out of range here although it would exist in a
    // full opening.
    ASSERT_EQ(Open(4), 1);
    struct Case {
        std::int32_t result;
        const char* warning;
    };
    // The calls run from top to bottom while the table is being filled, so every warning is
    // already in the log when the loop looks for it.
    const Case cases[] = {
        {clear_segment(31), "Warning, invalid segment #31! (clear_segment)"},
        {load_segment_wav_file(EffectsFolder(), "short.wav", 2, 24), "Warning, invalid audiopath #24!"},
        {load_segment_wav_file(EffectsFolder(), "short.wav", 2, 5), "Warning, invalid audiopath #5!"},
        {play_segment(false, 40, 0, 0, 0), "Warning, invalid segment #40! (play_segment)"},
        {play_segment(false, 2, -1, 0, 0), "Warning, invalid audiopath #-1!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 0) << c.warning;
        EXPECT_TRUE(Logged(c.warning)) << c.warning;
    }
    // Segment 2 and path 2 are both valid numbers, but the two loads into segment 2 were refused,
    // so it has nothing to play.
    EXPECT_EQ(play_segment(false, 2, 2, 0, 0), 0) << "no segment loaded";
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, false), 1);
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, false), 2);
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, false), 3);
    EXPECT_EQ(play_wav_at("short.wav", 10, 0, false, false), kNoChannel) << "three effect channels of four";
}

// Every sound the game names by a fixed name, and a sample of effects and voices, in a form the mixer plays.
TEST_F(AudioTest, TheDefaultDataSetHoldsSoundsTheLayerPlays) {
    folder_.WriteDefaultDataSet();
    ASSERT_EQ(Open(), 1);
    for (const char* music : {"music0.wav", "birds.wav", "amb_gunshotsnobirds(lower).wav"}) {
        EXPECT_EQ(play_music(music), 1) << music;
    }
    for (const char* sound : {"ClickD.wav", "highbeep.wav", "ClickA.wav", "ClickC.wav", "ClickF.wav", "quickstatic.wav",
                              "test0.wav", "test4.wav"}) {
        EXPECT_EQ(play_wav(sound), 1) << sound;
        // Eight sounds would not fit into six interface channels, so each is cleared away, and the
        // clock moved on, before the next.
        reset_channels();
        clock_.Advance(kPastStartGraceMs);
    }
    for (const char* sound : {"Snd001.wav", "Snd002.wav", "Snd003.wav", "Snd004.wav", "Voice\\Amr\\1000.wav",
                              "Voice\\Brit\\1001.wav", "Voice\\Can\\1002.wav", "Voice\\Fr\\1100.wav",
                              "Voice\\FrEng\\1200.wav", "Voice\\Ger\\1000.wav", "Voice\\GerEng\\1000.wav"}) {
        EXPECT_NE(play_wav_at(sound, 0, 0, false, true), kNoChannel) << sound;
    }
}

// A clock that moves on by itself each time it is read, so that waiting on it ends at once.
class RunningClock : public platform::timer::ManualClock {
public:
    // A wait of one second on this clock is over after about ten reads, with hardly any real time
    // spent.
    std::uint32_t Milliseconds() override {
        Advance(kStepMs);
        return ManualClock::Milliseconds();
    }
    static constexpr std::uint32_t kStepMs = 100;
};

TEST_F(AudioTest, TheSoundTestPlaysItsFiveTonesInTurn) {
    for (int test = 0; test < 5; ++test) {
        // Files that fail to load keep their channel free, which is what makes the channel numbers
        // below predictable.
        folder_.WriteFile("data/effects/test" + std::to_string(test) + ".wav", "not yet a sound");
    }
    folder_.WriteFile("data/effects/test2.wav", datakit::WavFile(datakit::ToneSound(440, kLongToneMs, 8000)));
    ASSERT_EQ(Open(), 1);
    RunningClock running;
    // Takes the place of the fixture's standing clock, on which a wait inside sound_test would not
    // end.
    platform::timer::ScopedClock useRunning(running);
    EXPECT_EQ(sound_test(), 1);
    std::vector<std::string> loads;
    for (const std::string& line : log_) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind("Loading segment", 0) == 0) {
            loads.push_back(line);
        }
    }
    const std::string effects = EffectsFolder() + "\\";
    // The first two tones fail and leave #24 free for test2.wav, which plays and holds it;
    // test3.wav and test4.wav then both try #25.
    EXPECT_EQ(loads, (std::vector<std::string>{
                         "Loading segment #24 with " + effects + "test0.wav.",
                         "Loading segment #24 with " + effects + "test1.wav.",
                         "Loading segment #24 with " + effects + "test2.wav.",
                         "Loading segment #25 with " + effects + "test3.wav.",
                         "Loading segment #25 with " + effects + "test4.wav.",
                     }));
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel)) << "test2.wav, the one sound that plays";
    close_audio();
    EXPECT_EQ(sound_test(), 0);
}

TEST_F(AudioTest, TheRoundRobinCounterWrapsToOneAtItsLimit) {
    std::vector<std::int32_t> counts;
    for (int i = 0; i < 5; ++i) {
        counts.push_back(next_round_robin(3));
    }
    // The counter is shared by the whole run: it starts wherever an earlier test left it.
    for (std::size_t i = 1; i < counts.size(); ++i) {
        // Compares neighbours instead of fixed values: with a limit of 3 the five counts may be 2,
        // 3, 1, 2, 3, and any such run passes through the wrap.
        EXPECT_EQ(counts[i], counts[i - 1] == 3 ? 1 : counts[i - 1] + 1);
    }
}

} // namespace
} // namespace shell
