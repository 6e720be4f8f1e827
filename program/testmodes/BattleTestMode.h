#pragma once

#include "program/GameProgram.h"

// The battle's end-to-end test (TAVO_TEST_BATTLE, whose value names a battle of "game\battles\"): once the game has
// started, the battle is played as a campaign of its own, created from the forces its file lists and freed again,
// each step reported on the standard error. The battle screen's stand-in opens first, so that no front-end screen
// stands in the way.
void EnterBattleTestMode(ProgramSetup& setup, const char* name);
