#pragma once

namespace screens {

// "Loading Battlefield...", from the forces settled on the purchase to the battle's first frame: the purchase shows it
// before the build and keeps it through its switch, and it stays above the battle screen, whose panels open beneath
// it, until the battle fades in. The debug log gets how long it was shown ("Load: loading box shown <n> ms").
void ShowLoadingBox();
// Closes the box at its next update, so that the frame of that step is the battle's; nothing when another box has
// taken its place (a network notice stays for its answer).
void CloseLoadingBox();

} // namespace screens
