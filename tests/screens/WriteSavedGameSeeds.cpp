// write-saved-game-seeds <folder>: the saved-game fuzz target's first inputs, the data kit's saved games (whole
// ones and the refused kinds).
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/SavedGames.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const datakit::DataSetWriter folder(argv[1]);
    const auto files = datakit::SavedGames();
    const bool written = std::all_of(files.begin(), files.end(), [&folder](const datakit::SavedGameFile& file) {
        return folder.WriteFile(file.name, file.bytes);
    });
    return written ? 0 : 1;
}
