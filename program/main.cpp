#include "program/GameProgram.h"

// The game: the intro first. It holds none of the end-to-end tests' modes (program/testmodes/).
int main(int argc, char** argv) {
    return RunGameProgram(argc, argv, ProgramSetup{});
}
