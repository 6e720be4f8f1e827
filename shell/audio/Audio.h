#pragma once

#include "util/DebugLog.h"
#include "util/Installed.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace shell {

// The audio layer: music and ambience on one looping channel, positional effects and voices on their own stereo
// paths, interface sounds on six more channels, all from WAV files. Every operation returns 1 (or a channel) on
// success and 0 on failure, does nothing while the layer is closed, and logs its steps while logging is on.

// Channel numbers.
inline constexpr std::int32_t kMusicChannel = 0;
inline constexpr std::int32_t kFirstEffectChannel = 1;
inline constexpr std::int32_t kFirstInterfaceChannel = 24;
inline constexpr std::int32_t kSegmentCount = 30;
// What a sound call that plays nothing answers: never 0, which is the music's channel.
inline constexpr std::int32_t kNoChannel = 30;
inline constexpr std::int32_t kAudioPathCount = 24;
inline constexpr std::int32_t kInterfaceChannelCount = 6;
inline constexpr std::int32_t kMinChannelCount = 2;
// The volume a cleared channel records, so that its next update always applies.
inline constexpr std::int32_t kClearedVolume = -99999;
// One-shot positional sounds farther than this are not played.
inline constexpr std::int32_t kMaxOneShotDistance = 500;
// Hundredths of a decibel per unit of distance.
inline constexpr std::int32_t kVolumePerDistance = -12;
inline constexpr const char* kMenuMusic = "music0.wav";

// Where the layer's log lines go besides the debugger output; tests install a sink to read them.
inline QN_Util::Installed<QN_Util::DebugLogSink> audioLogSink;

// `firstMusic` empty: no music yet. The window is kept for the record only: the mixer needs none.
std::int32_t open_audio(void* window, std::int32_t channelCount, std::string_view musicFolder,
                        std::string_view effectsFolder, std::string_view firstMusic, bool logging);
std::int32_t close_audio();
std::int32_t get_number_of_music_files();
std::int32_t clear_segment(std::int32_t channel);
std::int32_t load_segment_wav_file(std::string_view folder, std::string_view file, std::int32_t channel,
                                   std::int32_t audiopath);
std::int32_t play_segment(bool loop, std::int32_t channel, std::int32_t audiopath, std::int32_t volume,
                          std::int32_t pan);
std::int32_t update_segment(std::int32_t channel, std::int32_t volume, std::int32_t pan, bool keepPlaying);
std::int32_t update_channel_at(std::int32_t channel, std::int32_t distance, std::int32_t pan, bool keepPlaying);
std::int32_t play_music(std::string_view fileName);
std::int32_t stop_music();
bool is_music_playing();
std::int32_t update_music();
bool is_channel_playing(std::int32_t channel);
// kNoChannel when none is free (and none is taken) or the layer is closed.
std::int32_t find_free_channel(std::int32_t first, std::int32_t end, bool takeOldest);
std::int32_t play_wav(std::string_view fileName);
// The channel the sound plays on, or kNoChannel when it plays nothing.
std::int32_t play_wav_at(std::string_view fileName, std::int32_t distance, std::int32_t pan, bool loop,
                         bool takeOldest);
std::int32_t stop_channel(std::int32_t channel);
std::int32_t reset_channels();
void audio_log(std::string_view text);

// Plays "test0.wav" to "test4.wav" on the interface channels, half a second apart.
std::int32_t sound_test();
// 1 when the counter equals the limit, else the counter plus one; the counter keeps the result.
std::int32_t next_round_robin(std::int32_t limit);

struct AudioStatus {
    bool managerInitialized = false;
    std::int32_t audiopathCount = 0;
    std::int32_t soundBufferCount = 0;
    std::array<bool, kAudioPathCount> audiopaths{};
    std::array<bool, kAudioPathCount> soundBuffers{};
};
// 0 (leaving the record alone) while the layer is closed.
std::int32_t get_audio_status(AudioStatus& status);

// What the layer recorded of a channel's last start and settings.
struct ChannelRecord {
    bool hasSegment = false;
    std::uint32_t startMs = 0;
    std::int32_t volume = 0;
    std::int32_t pan = 0;
};
ChannelRecord get_channel_record(std::int32_t channel);

} // namespace shell
