/*
 * Checks the functions that turn held keys, mouse motion, cursor position and wheel into camera
 * speeds and angles, using a fake input whose fields a test sets directly. One test runs a table:
 * each row prepares a fresh input, and seven readers are then called on it in a fixed order. That
 * order matters because reading the wheel can use it up, so an earlier reader affects what a later
 * one sees. The second test follows one wheel delta through several reads.
 */
#include "battleview/CameraInput.h"
#include "shell/input/KeyCodes.h"
#include "tests/battleview/CameraFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace battleviewtest {
namespace {

using namespace shell;

// What every reader gives for one input, read in the free camera's order (the wheel readers take the wheel).
struct Readings {
    // The table fills these by position and all are floats, so reordering them would still compile
    // but compare the wrong numbers.
    float speed, turn, pitch, yaw, strafe, forward, rise;
};

// One table row: `set` changes a default input, `step` goes to every reader, and `name` labels a
// failure.
struct ReaderCase {
    const char* name;
    std::function<void(FakeCameraInput&)> set;
    float step;
    Readings expected;
};

// Exactly representable in binary, so products such as 63 * 0.5 = 31.5 carry no rounding.
constexpr float kHalf = 0.5f;
constexpr float kStep = 0.035f;

// Speed and turn do not scale with the step: both stay 63 and 1 at either step. Movement is speed
// times step, so W gives 63 * 0.5 = 31.5. The first row also relies on the fake's default cursor
// lying away from the screen edges.
const ReaderCase kCases[] = {
    {"nothing held", [](FakeCameraInput&) {}, kHalf, {63, 1, 0, 0, 0, 0, 0}},
    {"W", [](FakeCameraInput& in) { in.keys = {KeyW}; }, kHalf, {63, 1, 0, 0, 0, 31.5f, 0}},
    {"Shift W",
     [](FakeCameraInput& in) {
         in.keys = {KeyRightShift, KeyW};
     },
     kHalf,
     {126, 2, 0, 0, 0, 63, 0}},
    {"Ctrl W",
     [](FakeCameraInput& in) {
         // Ctrl cuts the speed to a sixth, 10.5, but the turn factor to a quarter.
         in.keys = {KeyLeftControl, KeyW};
     },
     kHalf,
     {10.5f, 0.25f, 0, 0, 0, 5.25f, 0}},
    {"Shift beats Ctrl",
     [](FakeCameraInput& in) {
         in.keys = {KeyLeftShift, KeyRightControl};
     },
     kHalf,
     {126, 2, 0, 0, 0, 0, 0}},
    {"T pitches up", [](FakeCameraInput& in) { in.keys = {KeyT}; }, kHalf, {63, 1, -0.5f, 0, 0, 0, 0}},
    {"G after T wins",
     [](FakeCameraInput& in) {
         in.keys = {KeyT, KeyG};
     },
     kHalf,
     {63, 1, 0.5f, 0, 0, 0, 0}},
    {"Shift G: the turn factor once",
     [](FakeCameraInput& in) {
         // Pitch is step times factor: 0.5 * 2 = 1.
         in.keys = {KeyLeftShift, KeyG};
     },
     kHalf,
     {126, 2, 1, 0, 0, 0, 0}},
    {"E", [](FakeCameraInput& in) { in.keys = {KeyE}; }, kHalf, {63, 1, 0, 0.5f, 0, 0, 0}},
    {"Shift E: the turn factor squared",
     [](FakeCameraInput& in) {
         // Yaw applies the factor twice: 0.5 * 2 * 2 = 2.
         in.keys = {KeyLeftShift, KeyE};
     },
     kHalf,
     {126, 2, 0, 2, 0, 0, 0}},
    {"Ctrl Q",
     [](FakeCameraInput& in) {
         // The square also holds below one: 0.5 * 0.25 * 0.25 = 0.03125, negative for Q.
         in.keys = {KeyLeftControl, KeyQ};
     },
     kHalf,
     {10.5f, 0.25f, 0, -0.03125f, 0, 0, 0}},
    {"right drag down and left",
     [](FakeCameraInput& in) {
         // At this step and factor 1, pitch changes by -0.25 per unit of motion and yaw by -0.125,
         // hence -2.5 and -0.5.
         in.rightHeld = true;
         in.motionY = 10;
         in.motionX = 4;
     },
     kHalf,
     {63, 1, -2.5f, -0.5f, 0, 0, 0}},
    {"Shift right drag: yaw by the factor squared",
     [](FakeCameraInput& in) {
         // The same motion gave -0.5 without Shift; the squared factor of 4 makes it -2.
         in.keys = {KeyLeftShift};
         in.rightHeld = true;
         in.motionX = 4;
     },
     kHalf,
     {126, 2, 0, -2, 0, 0, 0}},
    {"keys do not turn while the right button is held",
     [](FakeCameraInput& in) {
         // Both keys turn the view on their own, so the zeros come from the button, with no motion
         // to replace them.
         in.keys = {KeyT, KeyE};
         in.rightHeld = true;
     },
     kHalf,
     {63, 1, 0, 0, 0, 0, 0}},
    {"cursor at x 1023", [](FakeCameraInput& in) { in.cursorX = 1023; }, kHalf, {63, 1, 0, 0, 31.5f, 0, 0}},
    {"cursor at x 1024", [](FakeCameraInput& in) { in.cursorX = 1024; }, kHalf, {63, 1, 0, 0, 31.5f, 0, 0}},
    {"cursor at x 1022", [](FakeCameraInput& in) { in.cursorX = 1022; }, kHalf, {63, 1, 0, 0, 0, 0, 0}},
    {"cursor at x 0", [](FakeCameraInput& in) { in.cursorX = 0; }, kHalf, {63, 1, 0, 0, -31.5f, 0, 0}},
    {"cursor at x 1", [](FakeCameraInput& in) { in.cursorX = 1; }, kHalf, {63, 1, 0, 0, -31.5f, 0, 0}},
    {"edge with the right button held",
     [](FakeCameraInput& in) {
         // This column alone strafes by 31.5; the held button suppresses it.
         in.cursorX = 1023;
         in.rightHeld = true;
     },
     kHalf,
     {63, 1, 0, 0, 0, 0, 0}},
    {"D and A: left wins",
     [](FakeCameraInput& in) {
         // Opposite keys do not cancel out; one direction takes over at full speed.
         in.keys = {KeyD, KeyA};
     },
     kHalf,
     {63, 1, 0, 0, -31.5f, 0, 0}},
    {"Right arrow", [](FakeCameraInput& in) { in.keys = {KeyRight}; }, kHalf, {63, 1, 0, 0, 31.5f, 0, 0}},
    {"cursor at y 0", [](FakeCameraInput& in) { in.cursorY = 0; }, kHalf, {63, 1, 0, 0, 0, 31.5f, 0}},
    {"cursor at y 768", [](FakeCameraInput& in) { in.cursorY = 768; }, kHalf, {63, 1, 0, 0, 0, -31.5f, 0}},
    {"W and S: back wins",
     [](FakeCameraInput& in) {
         in.keys = {KeyW, KeyS};
     },
     kHalf,
     {63, 1, 0, 0, 0, -31.5f, 0}},
    {"Down arrow", [](FakeCameraInput& in) { in.keys = {KeyDown}; }, kHalf, {63, 1, 0, 0, 0, -31.5f, 0}},
    {"a notch toward the user rises three steps",
     [](FakeCameraInput& in) { in.wheel = -120; },
     kStep,
     {63, 1, 0, 0, 0, 0, 6.615f}},
    {"a notch away with the middle held moves two steps on",
     [](FakeCameraInput& in) {
         // Two steps are 2 * 63 * 0.035 = 4.41. Both deltas are set, so the zero rise shows that
         // one notch is not counted as both movements.
         in.middleHeld = true;
         in.wheel = 120;
         in.wheelMiddle = 120;
     },
     kStep,
     {63, 1, 0, 0, 0, 4.41f, 0}},
    {"a part notch with the middle held moves nothing",
     [](FakeCameraInput& in) {
         // 40 is short of the 120 of a whole notch, and no fraction of a step is given.
         in.middleHeld = true;
         in.wheelMiddle = 40;
     },
     kStep,
     {63, 1, 0, 0, 0, 0, 0}},
    {"R", [](FakeCameraInput& in) { in.keys = {KeyR}; }, kHalf, {63, 1, 0, 0, 0, 0, 31.5f}},
    {"Page Down", [](FakeCameraInput& in) { in.keys = {KeyPageDown}; }, kHalf, {63, 1, 0, 0, 0, 0, -31.5f}},
    {"R and F: R wins",
     [](FakeCameraInput& in) {
         // Here the positive direction wins, unlike W with S or D with A.
         in.keys = {KeyR, KeyF};
     },
     kHalf,
     {63, 1, 0, 0, 0, 0, 31.5f}},
};

TEST(CameraInputTest, ReadersTurnKeysMouseAndWheelIntoSpeedsAndAngles) {
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new input per row keeps keys and wheel deltas from leaking into the next.
        FakeCameraInput input;
        c.set(input);
        EXPECT_FLOAT_EQ(CameraMoveSpeed(input, c.step), c.expected.speed);
        EXPECT_FLOAT_EQ(CameraTurnFactor(input, c.step), c.expected.turn);
        EXPECT_FLOAT_EQ(CameraPitchInput(input, c.step), c.expected.pitch);
        EXPECT_FLOAT_EQ(CameraYawInput(input, c.step), c.expected.yaw);
        EXPECT_FLOAT_EQ(CameraStrafeInput(input, c.step), c.expected.strafe);
        // Must stay ahead of the rise reader, which clears both wheel deltas when it takes the
        // wheel.
        EXPECT_FLOAT_EQ(CameraForwardInput(input, c.step), c.expected.forward);
        EXPECT_FLOAT_EQ(CameraRiseInput(input, c.step), c.expected.rise);
    }
}

TEST(CameraInputTest, AWheelDeltaStaysUntilAReaderTakesItAndThenIsGone) {
    FakeCameraInput input;
    input.wheel = -120;
    // Nonzero so that the later check can show the rise reader clears this delta too, though the
    // middle button is up.
    input.wheelMiddle = 48;
    EXPECT_FLOAT_EQ(CameraForwardInput(input, kStep), 0.0f) << "without the middle button the wheel does not move on";
    EXPECT_EQ(input.wheel, -120);
    // Three steps for the notch: 3 * 63 * 0.035 = 6.615.
    EXPECT_FLOAT_EQ(CameraRiseInput(input, kStep), 6.615f);
    EXPECT_EQ(input.wheel, 0);
    EXPECT_EQ(input.wheelMiddle, 0);
    // A second read in the same state finds nothing, so one notch cannot move the camera twice.
    EXPECT_FLOAT_EQ(CameraRiseInput(input, kStep), 0.0f);
}

} // namespace
} // namespace battleviewtest
