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

// Whether the mixer mixes more than `milliseconds` of the channel's sound before it falls silent, waiting for the
// mixer's buffers as they come (at most a few seconds). A sound that long does so only when it loops.
bool MixesMoreThan(int mixerChannel, int milliseconds);

} // namespace shell
