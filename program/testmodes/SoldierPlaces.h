#pragma once

#include <string>

// Where the battle's soldiers are drawn in the frame just drawn, for a test to find a man in its capture of that frame:
// one line a soldier, "soldier <index> side <side> life <life state> posture <posture> at <x> <y>", his position
// projected through the frame's camera to the screen's pixels, or "behind" for a place behind the camera;
// nothing without a battle or a camera.
std::string SoldierPlaces();
