#pragma once

#include <string_view>

namespace shell {

// From now on a message box the system cannot show is drawn in the main window with the interface's font: its
// caption over the text on a parchment panel, an OK button below. Nothing changes while no main window exists.
void ShowMessageBoxesInMainWindow();

// The box as the main window shows it; returns once the player has dismissed it.
void ShowMessageBoxInMainWindow(std::string_view caption, std::string_view text);

} // namespace shell
