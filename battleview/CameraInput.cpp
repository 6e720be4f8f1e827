/*
 * Turns keys, cursor, drag and wheel into signed amounts for one step of camera movement or
 * turning. CameraInputSource reads the shell's devices and gives a neutral answer where a device
 * object is absent, and the free functions combine those readings with the speed or turn factor
 * that Shift and Control select. Wheel counts persist until cleared, so the forward and rise
 * readers clear them on use. The middle button decides which of the two takes the wheel, so their
 * call order does not matter.
 */
#include "battleview/CameraInput.h"

#include "shell/MainLoop.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"

namespace {

constexpr std::int32_t kRightButton = 1;
constexpr float kFastSpeed = 126.0f;
constexpr float kSlowSpeed = 10.5f;
constexpr float kNormalSpeed = 63.0f;
constexpr float kFastTurn = 2.0f;
constexpr float kSlowTurn = 0.25f;
constexpr float kDragPitchShare = -0.5f;
constexpr float kDragYawShare = -0.25f;
// A wheel notch of 120 moves two steps forward (whole steps only) with the middle button held, three up without.
constexpr std::int32_t kForwardWheelDivisor = 48;
constexpr float kRiseWheelShare = 0.025f;

bool ShiftHeld(const CameraInputSource& input) {
    return input.KeyHeld(shell::KeyLeftShift) || input.KeyHeld(shell::KeyRightShift);
}

bool ControlHeld(const CameraInputSource& input) {
    return input.KeyHeld(shell::KeyLeftControl) || input.KeyHeld(shell::KeyRightControl);
}

bool EitherHeld(const CameraInputSource& input, std::int32_t first, std::int32_t second) {
    return input.KeyHeld(first) || input.KeyHeld(second);
}

// The cursor on the outermost two pixels of a side of the screen.
bool AtLowEdge(std::int32_t position) {
    return position == 0 || position == 1;
}

// For a width of 1024 these are 1023 and 1024; 1022 does not scroll.
bool AtHighEdge(std::int32_t position, std::int32_t size) {
    return position == size - 1 || position == size;
}

} // namespace

// The range is checked before the array is read, so a code outside it counts as not held.
bool CameraInputSource::KeyHeld(std::int32_t keyCode) const {
    const shell::DirectInputClass* devices = shell::directInputClass.Get();
    return devices != nullptr && keyCode >= 0 && keyCode < static_cast<std::int32_t>(devices->keyState.size()) &&
           (devices->keyState[static_cast<std::size_t>(keyCode)] & shell::DirectInputClass::kPressedBit) != 0;
}

// Without a mouse object the cursor is taken at the centre, 512, which touches no edge and so does
// not scroll.
std::int32_t CameraInputSource::CursorX() const {
    const shell::MouseState* mouse = shell::mouseState.Get();
    return mouse != nullptr ? mouse->mouseX : kScreenWidth / 2;
}

std::int32_t CameraInputSource::CursorY() const {
    const shell::MouseState* mouse = shell::mouseState.Get();
    return mouse != nullptr ? mouse->mouseY : kScreenHeight / 2;
}

float CameraInputSource::MotionX() const {
    const shell::DirectInputClass* devices = shell::directInputClass.Get();
    return devices != nullptr ? devices->smoothedDX : 0.0f;
}

float CameraInputSource::MotionY() const {
    const shell::DirectInputClass* devices = shell::directInputClass.Get();
    return devices != nullptr ? devices->smoothedDY : 0.0f;
}

bool CameraInputSource::RightButtonHeld() const {
    const shell::InputClass* input = shell::inputClass.Get();
    return input != nullptr && input->Buttons() != nullptr && input->Buttons()->IsDown(kRightButton);
}

std::int32_t CameraInputSource::WheelDelta() const {
    return shell::MouseWheelDelta;
}

std::int32_t CameraInputSource::WheelDeltaMiddle() const {
    return shell::MouseWheelDeltaMiddle;
}

// Both counts go together, so taking one also drops the other.
void CameraInputSource::ClearWheel() {
    shell::MouseWheelDelta = 0;
    shell::MouseWheelDeltaMiddle = 0;
}

bool CameraInputSource::MiddleButtonHeld() const {
    return shell::MiddleButtonDown;
}

bool CameraInputSource::MiddleClicked() const {
    return shell::MiddleButtonClicked;
}

void CameraInputSource::ClearMiddleClick() {
    shell::MiddleButtonClicked = false;
}

CameraInputSource& CameraInput() {
    return InstalledOrBase(cameraInputSource);
}

float CameraMoveSpeed(const CameraInputSource& input, float /*step*/) {
    if (ShiftHeld(input)) {
        return kFastSpeed;
    }
    return ControlHeld(input) ? kSlowSpeed : kNormalSpeed;
}

float CameraTurnFactor(const CameraInputSource& input, float /*step*/) {
    if (ShiftHeld(input)) {
        return kFastTurn;
    }
    return ControlHeld(input) ? kSlowTurn : 1.0f;
}

// Holding the right button replaces the keys. At factor 1 a motion of 10 over 0.02 s gives 10 *
// 0.02 * -0.5 = -0.1 radians. With T and G both held, G wins because it is assigned last.
float CameraPitchInput(const CameraInputSource& input, float step) {
    const float factor = CameraTurnFactor(input, step);
    if (input.RightButtonHeld()) {
        const float motion = input.MotionY();
        return motion == 0.0f ? 0.0f : factor * motion * step * kDragPitchShare;
    }
    float pitch = 0.0f;
    if (input.KeyHeld(shell::KeyT)) {
        pitch = -factor * step;
    }
    if (input.KeyHeld(shell::KeyG)) {
        pitch = factor * step;
    }
    return pitch;
}

// The turn factor counts twice: Shift multiplies yaw by 4 and Control by 0.0625, against 2 and
// 0.25 for pitch. E wins over Q.
float CameraYawInput(const CameraInputSource& input, float step) {
    const float factor = CameraTurnFactor(input, step);
    if (input.RightButtonHeld()) {
        const float motion = input.MotionX();
        return motion == 0.0f ? 0.0f : factor * (factor * motion * step * kDragYawShare);
    }
    float yaw = 0.0f;
    if (input.KeyHeld(shell::KeyQ)) {
        yaw = -factor * factor * step;
    }
    if (input.KeyHeld(shell::KeyE)) {
        yaw = factor * factor * step;
    }
    return yaw;
}

float CameraStrafeInput(const CameraInputSource& input, float step) {
    const float speed = CameraMoveSpeed(input, step);
    // A drag with the right button may carry the cursor to an edge, which must not scroll; the
    // keys still work.
    const bool edgeScroll = !input.RightButtonHeld();
    const std::int32_t x = input.CursorX();
    float strafe = 0.0f;
    if ((edgeScroll && AtHighEdge(x, CameraInputSource::kScreenWidth)) ||
        EitherHeld(input, shell::KeyRight, shell::KeyD)) {
        strafe = speed * step;
    }
    // Assigned last, so left replaces right when both apply; they do not cancel out.
    if ((edgeScroll && AtLowEdge(x)) || EitherHeld(input, shell::KeyLeft, shell::KeyA)) {
        strafe = -speed * step;
    }
    return strafe;
}

float CameraForwardInput(CameraInputSource& input, float step) {
    const float speed = CameraMoveSpeed(input, step);
    if (input.MiddleButtonHeld()) {
        // Integer division: 120 / 48 gives 2, which at normal speed over 0.02 s is 2.52 units; a
        // delta smaller than 48 either way gives 0.
        const std::int32_t notches = input.WheelDeltaMiddle() / kForwardWheelDivisor;
        // Without this the same notch would move the camera again at the next step.
        input.ClearWheel();
        return speed * step * static_cast<float>(notches);
    }
    const std::int32_t y = input.CursorY();
    float forward = 0.0f;
    if (AtLowEdge(y) || EitherHeld(input, shell::KeyUp, shell::KeyW)) {
        forward = speed * step;
    }
    if (AtHighEdge(y, CameraInputSource::kScreenHeight) || EitherHeld(input, shell::KeyDown, shell::KeyS)) {
        forward = -speed * step;
    }
    return forward;
}

float CameraRiseInput(CameraInputSource& input, float step) {
    const float speed = CameraMoveSpeed(input, step);
    const std::int32_t delta = input.WheelDelta();
    // With the middle button held the wheel is left for CameraForwardInput. Otherwise it outranks
    // the keys: 120 gives -3, at normal speed over 0.02 s a drop of 3.78 units.
    if (!input.MiddleButtonHeld() && delta != 0) {
        input.ClearWheel();
        return speed * step * (static_cast<float>(-delta) * kRiseWheelShare);
    }
    if (EitherHeld(input, shell::KeyPageUp, shell::KeyR)) {
        return speed * step;
    }
    return EitherHeld(input, shell::KeyPageDown, shell::KeyF) ? -speed * step : 0.0f;
}
