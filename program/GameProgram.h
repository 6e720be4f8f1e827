#pragma once

#include "screens/StaticScreens.h"
#include "shell/MainLoop.h"
#include "shell/windows/GameWindowClass.h"
#include "world/ShellEnvironment.h"

#include <memory>

// What the program starts with: the game's own choices, which only the test build's modes replace.
struct ProgramSetup {
    // The screen the window stack opens first.
    shell::GameWindowClass* firstScreen = &screens::introVideoScreen;
    // The environment the program installs; the game's own when null.
    std::unique_ptr<ShellEnvironment> environment;
    // Where the main loop takes its messages from; the window's when null.
    std::unique_ptr<shell::MessageSource> messages;
};

// Runs the shell with every subsystem that exists installed behind its interfaces, as `setup` says. Returns the
// program's exit code.
int RunGameProgram(int argc, char** argv, ProgramSetup setup);
