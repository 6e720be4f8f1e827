#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "shell/windows/GameWindowClass.h"
#include "shell/windows/WindowStackNode.h"
#include "util/Installed.h"

#include <cstdint>
#include <vector>

namespace shell {

// The one window manager: the stack of open windows, drawn bottom-up, updated and handed input top-down, with the
// window flags deciding how far down updates and input reach. Every screen change is CloseAll followed by Open.
//
// A window may open and close windows from inside its own update or input handling (a screen switches in its
// update). Every pass therefore watches the stack: when a call changed it, the nodes the pass remembered may be gone,
// so the update pass starts again from the top, skipping the windows it has already updated, and the input and render
// passes stop.
class InterfaceControllerClass : public Renderable, public Updateable {
public:
    static constexpr std::int32_t kRenderPriority = kWindowsRenderPriority;
    static constexpr std::int32_t kUpdatePriority = 0;
    static constexpr const char* kName = "InterfaceController";

    InterfaceControllerClass() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {}
    ~InterfaceControllerClass() override;
    InterfaceControllerClass(const InterfaceControllerClass&) = delete;
    InterfaceControllerClass& operator=(const InterfaceControllerClass&) = delete;

    // A null window is ignored. A window opened twice has two entries.
    void Open(GameWindowClass* window, std::int32_t value);
    // Closes the topmost entry of the window; false when it is not on the stack.
    bool Close(GameWindowClass* window);
    void CloseTop();
    void CloseAll();
    bool IsBusy() const { return busy; }
    // Loads the fade picture and opens the first screen.
    void StartUp(GameWindowClass* firstScreen);
    // Closes every window and unloads the resident ones too, so that none keeps pictures past the device.
    void ShutDown();

    // Whether an open window covers the screen with its black fade, so that nothing drawn before the windows shows.
    bool HidesWorld() const;

    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }
    void Update(float step) override;
    // The mouse, then the keys, top-down; true when a window consumed the mouse.
    bool HandleInput(float step);

    bool busy = false;

private:
    void CloseNode(WindowStackNode* node);

    // The resident windows ever opened: they keep what they built when closed.
    std::vector<GameWindowClass*> residents_;
    // Grows with every change of the stack, so that a pass can tell that a call changed it.
    std::uint64_t changes_ = 0;
};

// The one made at start-up; the screens reach the stack through it.
inline QN_Util::Installed<InterfaceControllerClass> interfaceController;

} // namespace shell
