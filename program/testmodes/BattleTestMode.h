#pragma once

#include "program/GameProgram.h"

// The battle's end-to-end test (TAVO_TEST_BATTLE, whose value names a battle of "game\battles\"): once the game has
// started, the battle is played as a campaign of its own, created from the forces its file lists and freed again,
// each step reported on the standard error. The battle screen's stand-in opens first, so that no front-end screen
// stands in the way.
//
// With an order file in TAVO_TEST_ORDERS the battle is played instead, in the game's own loop, as the headless
// battle runner plays it: created at the first step, driven by the file for TAVO_TEST_STEPS steps (200) from the seed
// TAVO_TEST_SEED (1), its digest logged every TAVO_TEST_EVERY steps (10) in the runner's words, then freed. With
// TAVO_TEST_BATTLE_FRAMES set as well, the played battle is seen from the world test's camera.
void EnterBattleTestMode(ProgramSetup& setup, const char* name);
