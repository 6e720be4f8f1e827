#pragma once

namespace screens {

// The end of a network game for this machine (a cancel, the other player gone, the link lost, data that differ):
// the open screen of the current screen state winds itself down toward the multiplayer choice or out of the
// battle, and the player slots return to single play. A screen state whose screen is not open (a window without a
// state of its own is shown) arms nothing, so that no closed screen jumps away at its next opening.
void DispatchClientCanceled();
// This machine's player cancels: both machines learn of it through the lock-step queue at the next frame.
void PostClientCanceled();

} // namespace screens
