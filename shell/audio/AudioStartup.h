#pragma once

namespace shell {

// The audio layer as the program opens it at start-up (music from "Data\Music", effects and voices from
// "Data\Effects", 24 channels, logging on), with the widgets' hover and click sounds played through it while it is
// open. False when audio could not open: the game then runs silent.
bool StartAudio(void* window);
void StopAudio();

} // namespace shell
