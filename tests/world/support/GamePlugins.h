#pragma once

#include "shell/EnginePlugins.h"

namespace worldtest {

// The plugins the game attaches to its engine, for a rig's or a scripted device's start.
inline bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

} // namespace worldtest
