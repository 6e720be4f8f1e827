/*
 * Checks how films and the audio layer share one SDL mixer. Opening the layer publishes a mixer
 * through filmMixer and closing it takes that away, so a film can be heard only between the two.
 * The tests play films and layer sounds side by side, close the layer under a running film, and
 * follow widget sounds from mouse events to the interface channels. What is really heard is
 * measured on the mixer's output, in real time.
 */
#include "platform/fs/FileSystem.h"
#include "shell/audio/Audio.h"
#include "shell/audio/AudioStartup.h"
#include "shell/widgets/Gadget.h"
#include "tests/shell/audio/AudioFixture.h"
#include "tests/shell/audio/HeardLevels.h"
#include "tools/datakit/formats/FilmWriter.h"
#include "util/2d/FilmMixer.h"
#include "util/2d/FilmSound.h"

#include <SDL2/SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>

namespace shell {
namespace {

// Mix_QuerySpec answers how many times the device has been opened, so zero means closed; the three
// values it fills in are not used here.
bool MixerOpen() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

// A film's sound of one steady level.
class SteadyStream : public QN_Util::FilmSoundStream {
public:
    // A constant level makes the expected peak exact: any scaling on the way to the output would
    // show as a value other than 3000.
    static constexpr std::int16_t kLevel = 3000;
    void Pull(std::span<std::int16_t> samples) override { std::fill(samples.begin(), samples.end(), kLevel); }
};

// Waits (in real time, for at most a few seconds) until the mixer has taken some of the film's sound.
bool Heard(const QN_Util::FilmSound& film) {
    // 300 polls of 10 ms allow about three seconds.
    for (int poll = 0; poll < 300 && film.PlayedSamples() == 0; ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return film.PlayedSamples() > 0;
}

class AudioSharingTest : public AudioFixture {
protected:
    // The base constructor has already made the folder, so the film joins the tones there.
    AudioSharingTest() { folder_.WriteFile("videos/film.avi", datakit::FilmFile({})); }
    std::string FilmPath() const { return folder_.PathOf("videos/film.avi"); }
};

TEST_F(AudioSharingTest, TheAudioLayerLendsItsMixerToFilmsOnlyWhileItIsOpen) {
    EXPECT_EQ(QN_Util::filmMixer.Get(), nullptr);
    EXPECT_EQ(QN_Util::FilmSound::Play(FilmPath()), nullptr) << "a film without the audio layer is silent";
    EXPECT_FALSE(MixerOpen()) << "and never opens the mixer itself";

    ASSERT_EQ(Open(), 1);
    QN_Util::FilmMixer* mixer = QN_Util::filmMixer.Get();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->Rate(), 44100);
    EXPECT_EQ(mixer->Channels(), 2);
    close_audio();
    EXPECT_EQ(QN_Util::filmMixer.Get(), nullptr);
    EXPECT_FALSE(MixerOpen());
}

TEST_F(AudioSharingTest, AFilmIsHeardThroughTheMixersMusicHookOverTheLayersChannels) {
    ASSERT_EQ(Open(), 1);
    SteadyStream film;
    ASSERT_TRUE(QN_Util::filmMixer.Get()->Play(film));
    // MIX_CHANNEL_POST is the finished mix, after music and channels; with nothing else playing,
    // the peak is the film's own level.
    const HeardPeaks heard = ListenTo(MIX_CHANNEL_POST);
    EXPECT_EQ(heard.left, SteadyStream::kLevel);
    EXPECT_EQ(heard.right, SteadyStream::kLevel);
    // The mixer was given a reference to a local stream, so it must be stopped before the stream
    // goes out of scope.
    QN_Util::filmMixer.Get()->Stop(film);
    EXPECT_EQ(ListenTo(MIX_CHANNEL_POST).left, 0) << "stopped";
}

TEST_F(AudioSharingTest, AFilmPlaysBesideTheLayersSoundsAndLeavesTheMixerOpen) {
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(play_music(kMenuMusic), 1);
    ASSERT_EQ(play_wav("clickd.wav"), 1);
    std::unique_ptr<QN_Util::FilmSound> film = QN_Util::FilmSound::Play(FilmPath());
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(Heard(*film));
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    EXPECT_TRUE(is_channel_playing(kFirstInterfaceChannel));

    // Destroying the film object ends only the film; the music and the mixer must outlive it.
    film.reset();
    EXPECT_TRUE(MixerOpen());
    EXPECT_TRUE(is_channel_playing(kMusicChannel));
    // The first click lasts three seconds and still holds its channel, so this one needs another
    // interface channel.
    EXPECT_EQ(play_wav("clickd.wav"), 1);
}

TEST_F(AudioSharingTest, ClosingAudioSilencesAPlayingFilmAndTheNextOpenLendsAFreshMixer) {
    ASSERT_EQ(Open(), 1);
    std::unique_ptr<QN_Util::FilmSound> first = QN_Util::FilmSound::Play(FilmPath());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Heard(*first));
    close_audio();
    EXPECT_FALSE(MixerOpen());

    ASSERT_EQ(Open(), 1);
    // The first film object still exists here, although the mixer it played on is gone.
    EXPECT_EQ(ListenTo(MIX_CHANNEL_POST).left, 0) << "the film of the closed mixer is not heard on the new one";
    std::unique_ptr<QN_Util::FilmSound> second = QN_Util::FilmSound::Play(FilmPath());
    ASSERT_NE(second, nullptr);
    // Destroyed late on purpose: its clean-up runs while the second film is playing on the new
    // mixer.
    first.reset();
    EXPECT_TRUE(Heard(*second)) << "the film of the closed mixer stops nothing of the new one";
}

// Start-up opens audio on the game's own folders, and the widgets' sounds play on the interface channels while it
// is open.
TEST_F(AudioSharingTest, WidgetSoundsPlayOnTheInterfaceChannelsWhileAudioIsOpen) {
    // StartAudio takes no folders and finds the sounds relative to the current folder, so the test
    // moves there and goes back at the end.
    const std::string previous = std::filesystem::current_path().string();
    ASSERT_TRUE(platform::fs::SetCurrentFolder(folder_.Path()));
    QN_UI::Gadget button;
    button.SetRect({0, 0, 100, 20});
    button.SetHoverSound("highbeep.wav");
    button.SetClickSound("ClickD.wav");
    // A hover sound that cannot load leaves channel #24 free, so the click sound below gets the
    // same number.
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
    // The pointer leaves the 100 wide button and enters it again, so the hover sound would be due
    // once more.
    button.OnMouseMove({200, 10});
    button.OnMouseMove({10, 10});
    EXPECT_TRUE(log_.empty()) << "no sound once audio has closed";
    EXPECT_TRUE(platform::fs::SetCurrentFolder(previous));
}

} // namespace
} // namespace shell
