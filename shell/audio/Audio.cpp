/*
 * Plays WAV sounds out of one shared state: numbered channels hold the segments, and numbered
 * paths carry the volume and pan they are heard with. open_audio builds the manager and the paths
 * and must succeed before any sound can start. A sound then passes through load_segment_wav_file,
 * which replaces the channel's segment, and play_segment, which sets the levels, starts it and
 * records its start time, volume and pan. Those records later decide which channels are free,
 * which updates are worth applying and whether the music has to be started again. The state has no
 * lock, so calls must not overlap.
 */
#include "shell/audio/Audio.h"

#include "platform/fs/FileName.h"
#include "platform/fs/FileSystem.h"
#include "platform/timer/Clock.h"
#include "shell/audio/MusicManager.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace shell {
namespace {

constexpr std::int32_t kPerformanceChannels = 128;
constexpr std::int32_t kPathPerformanceChannels = 8;
constexpr std::size_t kFolderChars = 259;
// In hundredths of a decibel, so volume or pan changes of up to half a decibel are skipped.
constexpr std::int32_t kUnnoticedChange = 50;
// A just-started sound may not report playing yet: it is not taken as finished before this.
constexpr std::uint32_t kStartGraceMs = 1000;
// Counted from the recorded start of the music, which is taken as playing until this has passed.
constexpr std::uint32_t kMusicStartGraceMs = 6000;
constexpr std::uint32_t kPlayFlags = MusicSegment::kPlaySecondary | MusicSegment::kPlayDefaultBoundary;
constexpr const char* kMusicPattern = "music*.wav";
constexpr std::int32_t kSoundTestFiles = 5;
constexpr std::uint32_t kSoundTestGapMs = 500;
constexpr std::size_t kLogLineChars = 1024;
// Volumes far below silence all sound the same; the floor keeps huge distances from overflowing.
constexpr std::int64_t kVolumeFloor = -10'000'000;

// Segments and their records are indexed by channel (0 to 29), paths and buffers by path (0 to
// 23). Channels 0 to 23 use the path of their own number; the interface channels 24 to 29 have
// none and play on the music's path.
struct AudioState {
    bool logging = false;
    void* window = nullptr;
    std::string musicFolder;
    std::string effectsFolder;
    std::unique_ptr<MusicManager> manager;
    std::array<std::unique_ptr<AudioPath>, kAudioPathCount> paths;
    // Borrowed from the paths above and valid only as long as they live. The music's entry stays
    // null.
    std::array<AudioPath::SoundBuffer*, kAudioPathCount> buffers{};
    std::array<std::unique_ptr<MusicSegment>, kSegmentCount> segments;
    std::array<std::uint32_t, kSegmentCount> startMs{};
    std::array<std::int32_t, kSegmentCount> volume{};
    std::array<std::int32_t, kSegmentCount> pan{};
    std::int32_t channelCount = 0;
    std::int32_t interfaceChannelCount = 0;
    std::int32_t musicFileCount = 0;
    bool open = false;
    bool musicOn = false;
    std::int32_t roundRobin = 0;
};

// A function-local static is built on first use, so the state is ready even for a call made during
// static initialization.
AudioState& State() {
    static AudioState state;
    return state;
}

// Only the program's own formats reach here; names go in as %s arguments.
void Log(const char* format, ...) {
    if (!State().logging) {
        return;
    }
    char line[kLogLineChars];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts a longer line to 1023 characters and still terminates it.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    audio_log(line);
}

// True for 1 to 23, the channels whose path belongs to them alone, so that pan and volume can be
// set without touching another sound.
bool IsPositional(std::int32_t channel) {
    return channel >= kFirstEffectChannel && channel < kAudioPathCount;
}

bool ValidSegment(std::int32_t channel, const char* operation) {
    if (channel < 0 || channel >= kSegmentCount) {
        Log("Warning, invalid segment #%d! (%s)", channel, operation);
        return false;
    }
    return true;
}

// A path the layer made: paths beyond the channel count do not exist.
AudioPath* ValidPath(std::int32_t audiopath) {
    if (audiopath < 0 || audiopath >= kAudioPathCount || State().paths[audiopath] == nullptr) {
        Log("Warning, invalid audiopath #%d!", audiopath);
        return nullptr;
    }
    return State().paths[audiopath].get();
}

// Milliseconds in an unsigned 32-bit counter. Ages are taken as Now() minus a start, which stays
// right when the counter wraps round to 0.
std::uint32_t Now() {
    return platform::timer::TimeGetTime();
}

// Everything the layer made, in the order the manager needs: segments off their paths, then the paths and the
// manager.
void ReleaseAll() {
    AudioState& state = State();
    for (std::int32_t channel = 0; channel < kSegmentCount; ++channel) {
        if (state.segments[channel] == nullptr) {
            continue;
        }
        if (channel < kAudioPathCount && state.paths[channel] != nullptr) {
            state.segments[channel]->Unload(*state.paths[channel]);
        }
        state.segments[channel].reset();
    }
    // The buffers belong to the paths, so the pointers go before the paths they point into.
    state.buffers.fill(nullptr);
    for (std::unique_ptr<AudioPath>& path : state.paths) {
        path.reset();
    }
    if (state.manager != nullptr) {
        state.manager->Close();
        state.manager.reset();
    }
}

// Undoes a half-finished open. The open flag is not yet set at this point, so a later close_audio
// would return at once and release nothing.
std::int32_t FailOpen(const char* message, std::int32_t number) {
    ReleaseAll();
    Log(message, number);
    return 0;
}

std::int32_t VolumeAt(std::int32_t distance) {
    // The product is formed in 64 bits: distance 500 gives -6000, while 2,000,000,000 would give
    // -24,000,000,000, beyond 32 bits, and is raised to the floor before the cast.
    return static_cast<std::int32_t>(std::max(std::int64_t{kVolumePerDistance} * distance, kVolumeFloor));
}

} // namespace

void audio_log(std::string_view text) {
    if (State().logging) {
        // A string_view need not end in a null character, so the text is copied to get a C string.
        QN_Util::LogLine(audioLogSink, QN_Util::String(std::string(text).c_str()));
    }
}

std::int32_t open_audio(void* window, std::int32_t channelCount, std::string_view musicFolder,
                        std::string_view effectsFolder, std::string_view firstMusic, bool logging) {
    AudioState& state = State();
    if (state.open) {
        close_audio(); // a second open starts afresh rather than leaving the first one's mixer open
    }
    state.logging = logging;
    Log("Begin open_audio()");
    state.window = window;
    // The count includes the music channel, so the minimum of 2 leaves one positional channel; a
    // count of 10 gives paths 0 to 9, nine of them positional.
    state.channelCount = std::clamp(channelCount, kMinChannelCount, kAudioPathCount);
    ReleaseAll();
    state.startMs.fill(0);
    state.volume.fill(0);
    state.pan.fill(0);
    state.musicOn = false;
    state.interfaceChannelCount = kInterfaceChannelCount;
    if (musicFolder.empty() || effectsFolder.empty()) {
        Log("...open_audio() failed, no paths");
        return 0;
    }
    state.musicFolder = std::string(musicFolder.substr(0, kFolderChars));
    state.effectsFolder = std::string(effectsFolder.substr(0, kFolderChars));
    // Searches state.musicFolder, so the folder must be stored first. No match for the music
    // pattern fails the open before a manager exists.
    if (get_number_of_music_files() == 0) {
        Log("...open_audio() failed, no music files found.");
        return 0;
    }
    state.manager = std::make_unique<MusicManager>(kSegmentCount);
    if (!state.manager->Initialize(window, kPerformanceChannels, MusicManager::kPathSharedStereoReverb,
                                   MusicManager::kAllAudioFeatures)) {
        return FailOpen("open_audio() failed, could not init music manager.", 0);
    }
    Log("open_audio() succesfully initialized music manager.");
    for (std::int32_t path = 0; path < state.channelCount; ++path) {
        state.paths[path] =
            state.manager->CreateStandardAudioPath(MusicManager::kPathDynamicStereo, kPathPerformanceChannels, true);
        if (path == kMusicChannel) {
            if (state.paths[path] == nullptr) {
                return FailOpen("open_audio() failed, could not create music audiopath #%d.", path);
            }
            Log("open_audio() succesfully created music audiopath #%d.", path);
            // The music path skips the buffer step below, so it has a volume but no pan of its
            // own.
            continue;
        }
        if (state.paths[path] == nullptr) {
            return FailOpen("open_audio() failed, could not create audiopath #%d.", path);
        }
        Log("open_audio() succesfully created audiopath #%d.", path);
        state.buffers[path] = &state.paths[path]->GetSoundBuffer();
        Log("open_audio() succesfully retrieved s3d buffer #%d.", path);
    }
    // Set only when every path exists, and before the first music, because play_music refuses to
    // run while the layer is closed.
    state.open = true;
    Log("...open_audio() succeeded.");
    Log("......1 music channel available.");
    Log("......%d 2d channels available.", state.interfaceChannelCount);
    Log("......%d 3d channels available.", state.channelCount - 1);
    if (!firstMusic.empty()) {
        // The result is not looked at: the layer counts as open even if this file cannot be
        // played.
        play_music(firstMusic);
    }
    return 1;
}

std::int32_t close_audio() {
    AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    Log("Begin close_audio().");
    ReleaseAll();
    state.musicOn = false;
    Log("...close_audio() succeeded.");
    state.open = false;
    return 1;
}

// Has no check for an open layer, since open_audio calls it before the layer is open. The count is
// taken afresh from the folder at each call.
std::int32_t get_number_of_music_files() {
    AudioState& state = State();
    Log("Begin get_number_of_music_files() search for music files.");
    const std::vector<std::string> files =
        platform::fs::ListFiles(state.musicFolder, kMusicPattern, platform::fs::Origin::Program);
    for (const std::string& file : files) {
        Log("get_number_of_music_files() located file %s.", file.c_str());
    }
    state.musicFileCount = static_cast<std::int32_t>(files.size());
    Log("...get_number_of_music_files() located %d music files.", state.musicFileCount);
    return state.musicFileCount;
}

// Stops the sound and wipes its record but keeps the segment loaded. The start time of 0 puts the
// channel outside the grace period, so find_free_channel can hand it out again. An empty channel
// also succeeds.
std::int32_t clear_segment(std::int32_t channel) {
    AudioState& state = State();
    if (!state.open || !ValidSegment(channel, "clear_segment")) {
        return 0;
    }
    if (state.segments[channel] != nullptr) {
        state.segments[channel]->Stop(MusicSegment::kStopAtOnce);
    }
    state.startMs[channel] = 0;
    state.volume[channel] = kClearedVolume;
    state.pan[channel] = 0;
    return 1;
}

// Puts a new file on a channel in a fixed order: stop the old sound, drop its segment, let the
// manager collect what is unused, then create the new segment and download it to the path.
// Whatever the channel held is gone even when the new file fails to load.
std::int32_t load_segment_wav_file(std::string_view folder, std::string_view file, std::int32_t channel,
                                   std::int32_t audiopath) {
    AudioState& state = State();
    if (!state.open || !ValidSegment(channel, "load_segment_wav_file")) {
        return 0;
    }
    AudioPath* path = ValidPath(audiopath);
    if (path == nullptr) {
        return 0;
    }
    const std::string name = std::string(folder) + "\\" + std::string(file);
    Log("Loading segment #%d with %s.", channel, name.c_str());
    clear_segment(channel);
    state.segments[channel].reset();
    state.manager->CollectGarbage();
    // The folder is the layer's own; the file name must stay inside it.
    if (platform::fs::IsConfinedName(file)) {
        state.segments[channel] = state.manager->CreateSegmentFromFile(name, false, false, channel);
    }
    // A name that fails the confinement check leaves the slot null too, so it ends here just like
    // a file that cannot be read.
    if (state.segments[channel] == nullptr) {
        Log("Could not create segment #%d from %s.", channel, name.c_str());
        return 0;
    }
    if (!state.segments[channel]->Download(*path)) {
        Log("Could not download segment #%d from audiopath %d.", channel, audiopath);
        return 0;
    }
    return 1;
}

// Needs a segment already loaded on the channel. Pan goes to the buffer of the channel's number
// and volume to the path passed in, so positional callers pass the same number for both.
std::int32_t play_segment(bool loop, std::int32_t channel, std::int32_t audiopath, std::int32_t volume,
                          std::int32_t pan) {
    AudioState& state = State();
    if (!state.open || !ValidSegment(channel, "play_segment")) {
        return 0;
    }
    AudioPath* path = ValidPath(audiopath);
    MusicSegment* segment = state.segments[channel].get();
    if (path == nullptr || segment == nullptr) {
        return 0;
    }
    // Levels are set before the start, so the sound does not begin with those of the path's
    // previous one. Music and interface channels have no buffer, and their pan is only recorded.
    if (IsPositional(channel)) {
        if (state.buffers[channel] == nullptr || !state.buffers[channel]->SetPan(pan)) {
            return 0;
        }
    }
    segment->SetRepeats(loop);
    // Volume 0 leaves a shared path as it was; a positional sound always sets its own path, or a sound at the
    // camera would play at whatever volume its path had last.
    if (volume != 0 || IsPositional(channel)) {
        if (!path->SetVolume(volume)) {
            return 0;
        }
    }
    if (!segment->Play(*path, kPlayFlags)) {
        return 0;
    }
    // Recorded only after a successful start; a failed one leaves the record as it was.
    state.volume[channel] = volume;
    state.startMs[channel] = Now();
    state.pan[channel] = pan;
    return 1;
}

// Adjusts or stops a sound already started. The channel number doubles as the path number, so
// interface channels 24 to 29 are refused by ValidPath. Without keepPlaying the sound stops at the
// beat and the levels are ignored.
std::int32_t update_segment(std::int32_t channel, std::int32_t volume, std::int32_t pan, bool keepPlaying) {
    AudioState& state = State();
    if (!state.open || !ValidSegment(channel, "update_segment")) {
        return 0;
    }
    AudioPath* path = ValidPath(channel);
    if (path == nullptr) {
        return 0;
    }
    if (!keepPlaying) {
        if (state.segments[channel] != nullptr) {
            state.segments[channel]->Stop(MusicSegment::kStopAtBeat);
        }
        return 1;
    }
    // Widened to 64 bits because the difference of two 32-bit values can overflow.
    const std::int64_t volumeChange = std::int64_t{volume} - state.volume[channel];
    const std::int64_t panChange = std::int64_t{pan} - state.pan[channel];
    // Skipped updates leave the record alone, so small steps add up until they count. With -1200
    // recorded (distance 100), distance 104 gives -1248, a change of 48, and is skipped; distance
    // 105 gives -1260, a change of 60, and is applied.
    if (std::abs(volumeChange) <= kUnnoticedChange && std::abs(panChange) <= kUnnoticedChange) {
        return 1;
    }
    if (IsPositional(channel)) {
        state.buffers[channel]->SetPan(pan);
    }
    if (!path->SetVolume(volume)) {
        Log("Failed update segment #%d.", channel);
        return 0;
    }
    state.volume[channel] = volume;
    state.pan[channel] = pan;
    Log("updated segment #%d.", channel);
    return 1;
}

std::int32_t update_channel_at(std::int32_t channel, std::int32_t distance, std::int32_t pan, bool keepPlaying) {
    if (!State().open) {
        return 0;
    }
    return update_segment(channel, VolumeAt(distance), pan, keepPlaying);
}

// Loads and starts the file as a loop on the music channel. Volume 0 makes play_segment leave the
// shared path's volume unchanged. A failure returns before musicOn is touched, so music that was
// wanted before stays wanted.
std::int32_t play_music(std::string_view fileName) {
    AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    const std::string name(fileName);
    Log("play_music(%s)", name.c_str());
    if (load_segment_wav_file(state.musicFolder, fileName, kMusicChannel, kMusicChannel) == 0) {
        Log("...could not load music segment.");
        Log("...play_music() failed.");
        return 0;
    }
    if (play_segment(true, kMusicChannel, kMusicChannel, 0, 0) == 0) {
        Log("...could not play music segment.");
        Log("...play_music() failed.");
        return 0;
    }
    state.musicOn = true;
    Log("...play_music() succeeded.");
    return 1;
}

std::int32_t stop_music() {
    AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    // Cleared so that update_music does not take the silence for music that ended and start the
    // menu music.
    state.musicOn = false;
    return clear_segment(kMusicChannel);
}

bool is_music_playing() {
    const AudioState& state = State();
    if (!state.open || !state.musicOn) {
        return false;
    }
    // Within the grace period the answer is yes without asking the segment: music started at 10000
    // counts as playing up to 15999.
    return Now() - state.startMs[kMusicChannel] < kMusicStartGraceMs ||
           (state.segments[kMusicChannel] != nullptr && state.segments[kMusicChannel]->IsPlaying());
}

std::int32_t update_music() {
    const AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    // Music that is wanted but silent is replaced by the menu music, whichever file played before.
    // If that fails, musicOn stays set and a later call tries again.
    if (state.musicOn && !is_music_playing()) {
        play_music(kMenuMusic);
    }
    return 1;
}

bool is_channel_playing(std::int32_t channel) {
    const AudioState& state = State();
    return state.open && channel >= 0 && channel < kSegmentCount && state.segments[channel] != nullptr &&
           state.segments[channel]->IsPlaying();
}

// Scans from first up to but not including end and returns the lowest channel that is empty or
// finished. With all busy, takeOldest picks the earliest start: starts of 5000, 3000 and 4000 give
// the second channel, and equal starts the lower number.
std::int32_t find_free_channel(std::int32_t first, std::int32_t end, bool takeOldest) {
    const AudioState& state = State();
    if (!state.open) {
        return kNoChannel;
    }
    const std::uint32_t now = Now();
    std::int32_t oldest = kNoChannel;
    for (std::int32_t channel = std::max(first, 0); channel < std::min(end, kSegmentCount); ++channel) {
        const MusicSegment* segment = state.segments[channel].get();
        if (segment == nullptr) {
            return channel;
        }
        // At an age of exactly 1000 ms the channel still counts as busy; from 1001 ms IsPlaying
        // decides.
        if (now - state.startMs[channel] > kStartGraceMs && !segment->IsPlaying()) {
            return channel;
        }
        if (oldest == kNoChannel || state.startMs[channel] < state.startMs[oldest]) {
            oldest = channel;
        }
    }
    return takeOldest ? oldest : kNoChannel;
}

std::int32_t play_wav(std::string_view fileName) {
    AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    // kNoChannel equals kSegmentCount, so it serves as the end of the interface range. When all
    // six are busy it is also the result, and the load below rejects it as an invalid segment.
    const std::int32_t channel = find_free_channel(kFirstInterfaceChannel, kNoChannel, false);
    if (load_segment_wav_file(state.effectsFolder, fileName, channel, kMusicChannel) == 0) {
        return 0;
    }
    return play_segment(false, channel, kMusicChannel, 0, 0);
}

std::int32_t play_wav_at(std::string_view fileName, std::int32_t distance, std::int32_t pan, bool loop,
                         bool takeOldest) {
    AudioState& state = State();
    // Only one-shots are dropped for distance: 501 is refused, 500 still plays. A loop starts at
    // any distance, and update_channel_at can change its level later.
    if (!state.open || (distance > kMaxOneShotDistance && !loop)) {
        return kNoChannel;
    }
    const std::int32_t channel = find_free_channel(kFirstEffectChannel, state.channelCount, takeOldest);
    if (channel == kNoChannel) {
        return kNoChannel;
    }
    // A sound that did not start gives no channel, so that no caller keeps updating a silent one.
    if (load_segment_wav_file(state.effectsFolder, fileName, channel, channel) == 0 ||
        play_segment(loop, channel, channel, VolumeAt(distance), pan) == 0) {
        return kNoChannel;
    }
    return channel;
}

// Acts on positional channels only; the music, interface and out-of-range numbers are ignored but
// still return 1. Unlike clear_segment it leaves the record as it was.
std::int32_t stop_channel(std::int32_t channel) {
    AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    if (channel >= kFirstEffectChannel && channel < state.channelCount && state.segments[channel] != nullptr) {
        state.segments[channel]->Stop(MusicSegment::kStopAtOnce);
    }
    return 1;
}

std::int32_t reset_channels() {
    if (!State().open) {
        return 0;
    }
    // Starts past channel 0, so the music plays on while effects and interface sounds stop.
    for (std::int32_t channel = kFirstEffectChannel; channel < kSegmentCount; ++channel) {
        clear_segment(channel);
    }
    return 1;
}

// Blocks the calling thread for about two and a half seconds, five gaps of 500 ms. A file that
// does not play still takes its gap.
std::int32_t sound_test() {
    if (!State().open) {
        return 0;
    }
    for (std::int32_t test = 0; test < kSoundTestFiles; ++test) {
        play_wav("test" + std::to_string(test) + ".wav");
        const std::uint32_t start = Now();
        while (Now() - start < kSoundTestGapMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return 1;
}

std::int32_t next_round_robin(std::int32_t limit) {
    AudioState& state = State();
    // Starting from 0, a limit of 3 gives 1, 2, 3, 1 and so on; 0 is never returned again after
    // the start.
    state.roundRobin = state.roundRobin == limit ? 1 : state.roundRobin + 1;
    return state.roundRobin;
}

std::int32_t get_audio_status(AudioStatus& status) {
    const AudioState& state = State();
    if (!state.open) {
        return 0;
    }
    // Reset first because the counts below are added up from zero.
    status = AudioStatus{};
    status.managerInitialized = state.manager != nullptr && state.manager->IsInitialized();
    for (std::int32_t path = 0; path < kAudioPathCount; ++path) {
        status.audiopaths[path] = state.paths[path] != nullptr;
        status.soundBuffers[path] = state.buffers[path] != nullptr;
        status.audiopathCount += status.audiopaths[path] ? 1 : 0;
        status.soundBufferCount += status.soundBuffers[path] ? 1 : 0;
    }
    return 1;
}

// Also answers while the layer is closed: the segment is then gone, but start time, volume and pan
// keep their last values until the next open. An invalid channel gives an empty record.
ChannelRecord get_channel_record(std::int32_t channel) {
    const AudioState& state = State();
    if (channel < 0 || channel >= kSegmentCount) {
        return {};
    }
    return {state.segments[channel] != nullptr, state.startMs[channel], state.volume[channel], state.pan[channel]};
}

} // namespace shell
