// tavo-modelkit <data folder>: writes the default data set's models and its engine world with the engine's own
// writers, the soldier on the skeleton the data kit wrote there before.

#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/KitWorld.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kSkeleton = "/models/units/soldier.frl";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo-modelkit <data folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    std::ifstream skeletonFile(root + kSkeleton, std::ios::binary);
    const std::string skeleton{std::istreambuf_iterator<char>(skeletonFile), std::istreambuf_iterator<char>()};
    std::vector<modelkit::ModelFile> files = modelkit::KitModelFiles(skeleton);
    files.push_back({modelkit::kKitWorldName, modelkit::KitWorldFile()});
    if (files.size() != 6 || files.back().bytes.empty()) {
        std::fprintf(stderr, "tavo-modelkit: the engine could not make the models\n");
        return 1;
    }
    for (const modelkit::ModelFile& file : files) {
        std::ofstream out(root + "/" + file.name, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "tavo-modelkit: cannot write %s/%s\n", root.c_str(), file.name.c_str());
            return 1;
        }
    }
    return 0;
}
