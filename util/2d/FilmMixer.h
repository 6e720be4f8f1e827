#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <span>

namespace QN_Util {

// A film's sound as the mixer takes it: 16-bit signed samples in the machine's byte order, the mixer's channels
// interleaved, at the mixer's rate.
class FilmSoundStream {
public:
    virtual ~FilmSoundStream() = default;
    // Runs on the mixer's own thread: fills all of `samples`, with silence where nothing is ready.
    virtual void Pull(std::span<std::int16_t> samples) = 0;
};

// The mixer of the game's audio layer, which opens it, owns it and lends it to films while it is open. A film plays
// its sound through it and never opens or closes it; without one lent, films are silent.
class FilmMixer {
public:
    virtual ~FilmMixer() = default;
    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    // Starts pulling `stream` in place of any stream before it; false when the mixer cannot play it.
    virtual bool Play(FilmSoundStream& stream) = 0;
    // Stops pulling `stream` when it is the one pulled; once this returns, the mixer's thread no longer touches it.
    virtual void Stop(FilmSoundStream& stream) = 0;
};

// The audio layer installs its mixer once it has opened it and removes it before closing it, stopping the film it
// pulls.
inline Installed<FilmMixer> filmMixer;

} // namespace QN_Util
