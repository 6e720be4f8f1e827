/*
 * Takes a full start-up through loss of focus, return and shutdown, checking the audio at each
 * stage. The fixture has already moved into the folder with the sounds and installed a sound
 * system and AI options when InitApplication runs. The test then hands activation messages
 * straight to the window procedure and reads the result from the channel state and the fixture's
 * log.
 */
#include "gamedata/AIOptionsC.h"
#include "platform/fs/FileSystem.h"
#include "shell/Application.h"
#include "shell/MainLoop.h"
#include "shell/audio/Audio.h"
#include "shell/audio/SoundSystem.h"
#include "tests/shell/audio/AudioFixture.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace shell {
namespace {

using platform::window::Message;

// The whole program's start-up on a real window, in a folder that has the game's music and effects.
class AudioFocusTest : public AudioFixture {
protected:
    AudioFocusTest()
        : previous_(std::filesystem::current_path().string()), useSounds_(TheSoundSystem, sounds_),
          useOptions_(QN_AI::TheOptions, *options_) {
        platform::fs::SetCurrentFolder(folder_.Path());
    }
    ~AudioFocusTest() override { platform::fs::SetCurrentFolder(previous_); }

    // Declaration order matters: the old folder is read before the constructor body changes it,
    // and sounds_ and options_ exist before the installs that refer to them.
    std::string previous_;
    SoundSystem sounds_;
    QN_Util::ScopedInstall<decltype(TheSoundSystem)> useSounds_;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_;
};

TEST_F(AudioFocusTest, StartUpOpensAudioLeavingTheProgramPausesItAndComingBackResumesIt) {
    ASSERT_EQ(InitApplication({}), 1);
    AudioStatus status;
    ASSERT_EQ(get_audio_status(status), 1) << "start-up opened audio";
    EXPECT_EQ(status.audiopathCount, kAudioPathCount);
    SkipNextAppActivation = false;
    ASSERT_EQ(play_music(kMenuMusic), 1);
    ASSERT_EQ(play_wav_at("long.wav", 0, 0, true, false), 1);

    MainWindowProc({Message::ActivateApp, 0, 0});
    EXPECT_FALSE(is_music_playing());
    for (std::int32_t channel = kMusicChannel; channel < kNoChannel; ++channel) {
        EXPECT_FALSE(is_channel_playing(channel)) << channel;
    }

    // Emptied so that the play_music entry checked below can only come from the return, not from
    // the call that started the music.
    log_.clear();
    MainWindowProc({Message::ActivateApp, 1, 0});
    EXPECT_TRUE(Logged("play_music(music0.wav)"));
    EXPECT_TRUE(is_music_playing());
    EXPECT_TRUE(is_channel_playing(kMusicChannel));

    ShutdownApplication();
    EXPECT_TRUE(Logged("...close_audio() succeeded."));
    EXPECT_EQ(get_audio_status(status), 0);
}

} // namespace
} // namespace shell
