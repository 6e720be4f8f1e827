#pragma once

#include "tests/e2e/ScriptedBattle.h"

#include <optional>
#include <vector>

namespace e2e {

// What the battle screen's jump map shows of the groups and the camera, found by the kit's pictures.

// The jump map's picture on the screen.
inline constexpr int kJumpMapLeft = 839;
inline constexpr int kJumpMapTop = 5;
inline constexpr int kJumpMapRight = 1019;
inline constexpr int kJumpMapBottom = 185;

// Every place on the jump map where the screen shows the dot's picture (its file), by its top-left corner.
std::vector<Point> JumpMapDots(const Pixels& pixels, const char* file);

// The camera's arrow: the kit's picture turned about its tip, which stands on the camera's place, to the camera's
// heading. Its tip and which way it points, a unit vector in screen pixels (y down).
struct CameraArrow {
    double tipX = 0.0;
    double tipY = 0.0;
    double towardsX = 0.0;
    double towardsY = 0.0;
};
// The arrow with its tip within `reach` of the point, turned any way: nearly every pixel its picture covers wholly
// shows the picture's white, and nearly none of the ground it leaves clear about it does; none when no turn and place
// shows it so.
std::optional<CameraArrow> CameraArrowNear(const Pixels& pixels, Point near, int reach);

} // namespace e2e
