// write-carry-over-seeds <folder>: the starting inputs of the carry-over fuzz target, the data kit's carry-over
// saves without their file header.
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/scenarios/CarryOverSaves.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    constexpr std::size_t kHeaderBytes = 8;
    const datakit::DataSetWriter out(argv[1]);
    for (const datakit::CarryOverFile& file : datakit::CarryOverSaves()) {
        if (!out.WriteFile(file.name, file.bytes.substr(kHeaderBytes))) {
            std::fprintf(stderr, "cannot write %s\n", file.name.c_str());
            return 1;
        }
    }
    return 0;
}
