#include "program/GameProgram.h"
#include "program/testmodes/TestModes.h"

// The game with the end-to-end tests' modes, which only test builds make.
int main(int argc, char** argv) {
    return RunGameProgram(argc, argv, testmodes::EnterTestModes());
}
