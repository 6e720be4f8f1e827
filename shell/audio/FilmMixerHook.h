#pragma once

#include "util/2d/FilmMixer.h"

namespace shell {

// The audio layer's mixer as films borrow it: a film's sound is pulled through the mixer's music hook, which the
// audio layer's own sounds, all on channels, leave free. The music manager lends it while the mixer is open.
class FilmMixerHook : public QN_Util::FilmMixer {
public:
    int Rate() const override;
    int Channels() const override;
    bool Play(QN_Util::FilmSoundStream& stream) override;
    void Stop(QN_Util::FilmSoundStream& stream) override;
    // Stops whichever stream is pulled, before the mixer closes.
    void StopAll();

private:
    QN_Util::FilmSoundStream* playing_ = nullptr;
};

} // namespace shell
