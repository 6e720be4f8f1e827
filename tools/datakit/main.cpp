// tavo-datakit <folder>: writes the default data set into <folder>.
#include "tools/datakit/DefaultDataSet.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!datakit::WriteDefaultDataSet(argv[1], error)) {
        std::fprintf(stderr, "tavo-datakit: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
