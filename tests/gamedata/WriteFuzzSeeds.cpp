// write-gamedata-fuzz-seeds <options folder> <data table folder>: the starting inputs of the two fuzz targets,
// made by the data kit's writers: option files with defaults and with values out of range, and each file of the
// default data folder behind the byte that chooses it.
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/SampleDatabases.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <options folder> <data table folder>\n", argv[0]);
        return 2;
    }
    const datakit::DataSetWriter options(argv[1]);
    datakit::OptionsFields odd;
    odd.playerName = "Fuzz";
    odd.soldierViewRange = 450;
    odd.cameraMinHeight = 1;
    odd.ambience = 7;
    odd.scoreHandicap = {5, -1};
    odd.delays = {1, 2000000, 30000};
    bool written = options.WriteFile("defaults.sav", datakit::OptionsFile()) &&
                   options.WriteFile("out-of-range.sav", datakit::OptionsFile(odd));
    const datakit::DataSetWriter tables(argv[2]);
    const auto files = datakit::SampleDataFiles();
    for (std::size_t index = 0; index < files.size(); ++index) {
        written = tables.WriteFile("seed-" + std::to_string(index),
                                   std::string(1, static_cast<char>(index)) + files[index].bytes) &&
                  written;
    }
    return written ? 0 : 1;
}
