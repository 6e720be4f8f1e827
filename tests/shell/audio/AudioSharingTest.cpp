#include "platform/fs/FileSystem.h"
#include "shell/audio/Audio.h"
#include "shell/audio/AudioStartup.h"
#include "shell/widgets/Gadget.h"
#include "tests/shell/audio/AudioFixture.h"
#include "tools/datakit/FilmWriter.h"
#include "util/2d/FilmSound.h"

#include <SDL2/SDL_mixer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace shell {
namespace {

bool MixerOpen() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

// Films play on the mixer channels beyond the audio layer's thirty.
bool FilmHeard() {
    return Mix_Playing(kSegmentCount) != 0 || Mix_Playing(kSegmentCount + 1) != 0;
}

class AudioSharingTest : public AudioFixture {
protected:
    AudioSharingTest() { folder_.WriteFile("videos/film.avi", datakit::FilmFile({})); }
    std::string FilmPath() const { return folder_.PathOf("videos/film.avi"); }
};

TEST_F(AudioSharingTest, AFilmPlaysBesideTheOpenAudioAndLeavesItsMixerOpen) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_music(kMenuMusic), 1);
    ASSERT_EQ(play_wav("clickd.wav"), 1);
    std::unique_ptr<QN_Util::FilmSound> film = QN_Util::FilmSound::Play(FilmPath());
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->Audible());
    EXPECT_TRUE(FilmHeard());
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel));

    film.reset();
    EXPECT_TRUE(MixerOpen());
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    EXPECT_EQ(play_wav("clickd.wav"), 1);
    close_audio();
    EXPECT_FALSE(MixerOpen());
}

TEST_F(AudioSharingTest, AudioOpenedDuringAFilmSharesTheFilmsMixer) {
    std::unique_ptr<QN_Util::FilmSound> film = QN_Util::FilmSound::Play(FilmPath());
    ASSERT_NE(film, nullptr);
    ASSERT_TRUE(film->Audible());
    ASSERT_EQ(Open(), 1);
    film.reset();
    EXPECT_TRUE(MixerOpen()) << "the audio's open still holds";
    EXPECT_EQ(play_wav("clickd.wav"), 1);
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel));
    close_audio();
    EXPECT_FALSE(MixerOpen());
}

// Start-up opens audio on the game's own folders, and the widgets' sounds play on the interface channels while it
// is open.
TEST_F(AudioSharingTest, WidgetSoundsPlayOnTheInterfaceChannelsWhileAudioIsOpen) {
    const std::string previous = std::filesystem::current_path().string();
    ASSERT_TRUE(platform::fs::SetCurrentFolder(folder_.Path()));
    QN_UI::Gadget button;
    button.SetRect({0, 0, 100, 20});
    button.SetHoverSound("highbeep.wav");
    button.SetClickSound("ClickD.wav");
    folder_.WriteFile("data/effects/highbeep.wav", "not a sound");

    ASSERT_TRUE(StartAudio(nullptr));
    button.OnMouseMove({10, 10});
    EXPECT_TRUE(Logged("Could not create segment #24 from Data\\Effects\\highbeep.wav."));
    button.OnLeftDown();
    button.OnLeftUp();
    EXPECT_TRUE(Logged("Loading segment #24 with Data\\Effects\\ClickD.wav."));
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel));
    for (std::int32_t channel = kMusicChannel; channel < kFirstInterfaceChannel; ++channel) {
        EXPECT_FALSE(is_channel_playing(channel)) << channel;
    }

    StopAudio();
    log_.clear();
    button.OnMouseMove({200, 10});
    button.OnMouseMove({10, 10});
    EXPECT_TRUE(log_.empty()) << "no sound once audio has closed";
    EXPECT_TRUE(platform::fs::SetCurrentFolder(previous));
}

} // namespace
} // namespace shell
