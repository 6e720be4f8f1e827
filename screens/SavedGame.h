#pragma once

#include "gamedata/AIOptionsC.h"
#include "util/String.h"

// The saved game of a running operation or campaign, which the debriefing writes between two battles.
namespace screens {

// The name a new game's automatic saves go under.
inline constexpr const char* kDefaultSaveName = "default";

// Writes the running game to `path`: the current campaign (when there is one), the options' game choice, every player
// slot, then the battle state's carried-over groups, each followed by its men. The earlier file stays whole unless
// every part was made and the whole file written and closed; false then, for the screen to report.
bool SaveCurrentGame(const QN_Util::String& path);
// The same under the options' save path, in a save folder made when missing.
bool SaveCurrentGame();

// The save name of a new game of the options' game type: the first of "default", "default 2", "default 3", ... that no
// saved game in its save folder uses, so that a second new game never writes over the first one's saves.
QN_Util::String NewGameSaveName(const QN_AI::AIOptionsC& options);

} // namespace screens
