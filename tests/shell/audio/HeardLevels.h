#pragma once

namespace shell {

// The loudest sample of each side that the mixer made of a channel's sound, after its pan, before its volume.
struct HeardPeaks {
    int left = 0;
    int right = 0;
};

// Listens to the mixer channel for a few of the mixer's buffers (real time: the dummy driver mixes as a device
// would play).
HeardPeaks ListenTo(int mixerChannel);

} // namespace shell
