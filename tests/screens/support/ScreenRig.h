#pragma once

#include "shell/input/InputClass.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "shell/windows/WindowStackNode.h"
#include "util/Installed.h"

#include <cstdint>

namespace screens::test {

// The window stack and a mouse that tests move and press, installed for the screens while the rig lives; every
// window is closed again at its end.
class ScreenRig {
public:
    static constexpr float kStep = 0.035f;

    ScreenRig() : installStack_(shell::interfaceController, stack), installMouse_(shell::mouseState, mouse) {}
    ~ScreenRig() { stack.ShutDown(); }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    // One pass of the loop: the windows' input, then their update.
    void Pass() {
        stack.HandleInput(kStep);
        stack.Update(kStep);
    }
    void Passes(int count) {
        for (int pass = 0; pass < count; ++pass) {
            Pass();
        }
    }
    void MoveTo(std::int32_t x, std::int32_t y) {
        mouse.mouseX = x;
        mouse.mouseY = y;
    }
    void SetLeft(bool down) { mouse.buttons[0] = down ? shell::MouseState::kDownBit : 0; }
    // A left click at the point, pressed in one pass and released in the next.
    void Click(std::int32_t x, std::int32_t y) {
        MoveTo(x, y);
        SetLeft(true);
        Pass();
        SetLeft(false);
        Pass();
    }

    static bool OnTop(const shell::GameWindowClass& window) {
        const shell::WindowStackNode* top = shell::GetTopWindowNode();
        return top != nullptr && top->window == &window;
    }
    static bool IsOpen(const shell::GameWindowClass& window) {
        for (const shell::WindowStackNode* node = shell::GetTopWindowNode(); node != nullptr; node = node->below) {
            if (node->window == &window) {
                return true;
            }
        }
        return false;
    }

    shell::InterfaceControllerClass stack;
    shell::MouseState mouse;

private:
    QN_Util::ScopedInstall<decltype(shell::interfaceController)> installStack_;
    QN_Util::ScopedInstall<decltype(shell::mouseState)> installMouse_;
};

// A keyboard for the screens while it lives, whose keys a test presses for one pass of the rig.
class ScreenKeyboard {
public:
    ScreenKeyboard() { input.Initialize(); }
    ScreenKeyboard(const ScreenKeyboard&) = delete;
    ScreenKeyboard& operator=(const ScreenKeyboard&) = delete;

    void PressFor(ScreenRig& rig, std::int32_t keyCode) {
        input.Keyboard()->Press(keyCode);
        rig.Pass();
        input.Keyboard()->Release(keyCode);
        input.Keyboard()->ResetStep();
    }

    shell::InputClass input;

private:
    QN_Util::ScopedInstall<decltype(shell::inputClass)> installInput_{shell::inputClass, input};
};

} // namespace screens::test
