#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// Turns sound ids into WAV files, places them in the stereo field around the camera and plays them on the audio
// layer's positional channels. It keeps no sound state: the channels live in the audio layer.
class SoundSystem {
public:
    static constexpr std::int32_t kFirstSoundId = 1;
    static constexpr std::int32_t kLastSoundId = 12205;
    static constexpr std::int32_t kFirstVoiceId = 1000;
    // The answer to an id, nation or variant group that names no sound.
    static constexpr std::int32_t kInvalidSound = -1;

    // The effect ("Snd%03d.wav") or voice ("Voice\<nation folder>\<id>.wav") below the effects folder; nothing for
    // an id outside 1-12205 or a voice of a nation outside 0-4.
    static std::optional<std::string> SoundFileName(std::int32_t id, std::int32_t nation);

    // The channel (1-23), kNoChannel when nothing plays (no battle runs, no channel is free, a one-shot sound is
    // too far, the file does not play) or kInvalidSound.
    std::int32_t PlaySoundAt(std::int32_t id, const engine::Vector3& position, bool loop, bool takeOldest,
                             std::int32_t nation);
    // One of the group's three variants, drawn from a generator of this machine's own (not the lock-step ones).
    std::int32_t PlayRandomSound(std::int32_t group, std::int32_t nation, const engine::Vector3& position, bool loop);
    // Moves a playing sound's volume and pan with its position; without keepPlaying it stops at the next beat.
    std::int32_t UpdatePositional(std::int32_t channel, const engine::Vector3& position, bool keepPlaying);
    std::int32_t StopSound(std::int32_t channel);
    bool IsPlaying(std::int32_t channel) const;
    // Silence while the program is in the background, and the music or ambience again on return.
    void PauseAudio();
    void ResumeAudio();
    // The pan of a sound at the position, by the sixteenth of a turn it lies in seen from the camera.
    std::int32_t GetPan(const engine::Vector3& position) const;
    // Max(|dx|, |dz|) from the camera, x and z truncated to whole units; height does not count.
    std::int32_t DistanceFromCamera(const engine::Vector3& position) const;
};

// The one sound system, made and destroyed with the environment.
inline QN_Util::Installed<SoundSystem> TheSoundSystem;

} // namespace shell
