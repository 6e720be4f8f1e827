/*
 * Sets the shared closing screen as the program's first screen.
 */
#include "program/testmodes/ClosingTestMode.h"

void EnterClosingTestMode(ProgramSetup& setup, const char*) {
    setup.firstScreen = &screens::demoCloseScreen;
}
