// write-kit-save <file>: the data kit's saved operation (Advance after its first battle, two squads carried over), as
// the save and replay regressions record it.
#include "tools/datakit/scenarios/SavedGames.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
        return 2;
    }
    for (const datakit::SavedGameFile& file : datakit::SavedGames()) {
        if (file.name == "saved-operation.sav") {
            std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
            out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
            out.close();
            return out ? 0 : 1;
        }
    }
    std::fprintf(stderr, "%s: the data kit has no saved operation\n", argv[0]);
    return 1;
}
