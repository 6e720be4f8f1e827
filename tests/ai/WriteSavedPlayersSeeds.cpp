// write-saved-players-seeds <folder>: the saved-players fuzz target's first inputs, the data kit's saved players
// (two whole slots and the broken kinds).
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/SavedPlayers.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const datakit::DataSetWriter seeds(argv[1]);
    bool written = true;
    for (const datakit::SavedPlayersFile& file : datakit::SavedPlayersFiles()) {
        written = seeds.WriteFile(file.name, file.bytes) && written;
    }
    return written ? 0 : 1;
}
