/*
 * Maps each command word to its handler; loops over the table stop at the null handler, so that
 * entry must stay last.
 */
#include "shell/console/ConsoleCommands.h"

namespace shell {

// Order matters to Tab, which takes the first name that fits: "s" completes to "save_scen", and
// "savereplay" needs at least "saver".
const ConsoleCommand ConsoleCommandTable[] = {
    {"help", ConsoleHelp},
    {"fps", ConsoleFps},
    {"gring", ConsoleGroupRing},
    {"save_scen", ConsoleSaveScenario},
    {"loadreplay", ConsoleLoadReplay},
    {"savereplay", ConsoleSaveReplay},
    {"runreplay", ConsoleRunReplay},
    {"soundtest", ConsoleSoundTest},
    {"opentcpip", ConsoleOpenTcpip},
    {"closeconnection", ConsoleCloseConnection},
    {"createsession", ConsoleCreateSession},
    {"skirt", ConsoleSkirt},
    {"checkdemo", ConsoleCheckDemo},
    {"lostest", ConsoleLineOfSightTest},
    {"gactive", ConsoleGlobeActive},
    {"gsize", ConsoleGlobeSize},
    {"fc", ConsoleFrameNumber},
    {"dv", ConsoleFrameDivide},
    {"dsp", ConsoleShowPaths},
    {"gclip", ConsoleGrassClip},
    {"wts", ConsolePathMode},
    {"statehash", ConsoleStateHash},
    {"", nullptr},
};

} // namespace shell
