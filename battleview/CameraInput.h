#pragma once

#include "util/Installed.h"

#include <cstdint>

// The keys, cursor, buttons and wheel the camera reads. This class reads the shell's input devices and the wheel
// state its window procedure keeps; tests install their own.
class CameraInputSource {
public:
    static constexpr std::int32_t kScreenWidth = 1024;
    static constexpr std::int32_t kScreenHeight = 768;

    virtual ~CameraInputSource() = default;

    // By DirectInput key code.
    virtual bool KeyHeld(std::int32_t keyCode) const;
    // Screen pixels.
    virtual std::int32_t CursorX() const;
    virtual std::int32_t CursorY() const;
    // The cursor's motion of the last poll, positive when it moved left or up.
    virtual float MotionX() const;
    virtual float MotionY() const;
    virtual bool RightButtonHeld() const;
    // The wheel, 120 a notch with away from the user positive; and the wheel turned while the middle button was
    // held. Both stay until a reader takes them.
    virtual std::int32_t WheelDelta() const;
    virtual std::int32_t WheelDeltaMiddle() const;
    virtual void ClearWheel();
    virtual bool MiddleButtonHeld() const;
    // Set when the middle button was released after a press; stays until a follow state takes it.
    virtual bool MiddleClicked() const;
    virtual void ClearMiddleClick();
};

inline QN_Util::Installed<CameraInputSource> cameraInputSource;

// The installed source, or the shell's devices.
CameraInputSource& CameraInput();

// The readers the camera's control states steer by. Each takes the step in seconds.
float CameraMoveSpeed(const CameraInputSource& input, float step);
float CameraTurnFactor(const CameraInputSource& input, float step);
float CameraPitchInput(const CameraInputSource& input, float step);
float CameraYawInput(const CameraInputSource& input, float step);
float CameraStrafeInput(const CameraInputSource& input, float step);
float CameraForwardInput(CameraInputSource& input, float step);
float CameraRiseInput(CameraInputSource& input, float step);
