#pragma once

#include "shell/base/Neighbours.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/MouseCursorClass.h"
#include "shell/windows/GameWindowClass.h"
#include "shell/windows/InputControllerClass.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <memory>
#include <string>

// The window stack with the 29 screens, the input devices and tables, the input routing and the cursor, made and
// deleted when start-up and shut-down ask, each lent to its users through its holder while it exists.
class WindowStackLink : public shell::ScreenServices {
public:
    // The stack opens `firstScreen` when it starts: the intro screen, or a test screen.
    explicit WindowStackLink(shell::GameWindowClass& firstScreen) : firstScreen_(firstScreen) {}
    ~WindowStackLink() override;
    WindowStackLink(const WindowStackLink&) = delete;
    WindowStackLink& operator=(const WindowStackLink&) = delete;

    void SetAutoHost(const std::string& name, const std::string& address) override;
    void SetAutoJoin(const std::string& name, const std::string& address) override;
    void CreateInput() override;
    void CreateWindowStack() override;
    void StartUp() override;
    void ShutDown() override;
    void DeleteCursor() override;
    void DeleteInput() override;
    void DeleteWindowStack() override;
    bool ChatTyping() const override;
    bool BattleOrMapScreenLoaded() const override;
    void OpenOrdersMenu() override;
    bool WorldHidden() const override;

private:
    shell::GameWindowClass& firstScreen_;
    std::unique_ptr<shell::DirectInputClass> devices_;
    std::unique_ptr<shell::InputClass> input_;
    std::unique_ptr<shell::InterfaceControllerClass> stack_;
    std::unique_ptr<shell::InputControllerClass> routing_;
    std::unique_ptr<shell::MouseCursorClass> cursor_;
};
