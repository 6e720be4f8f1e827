// tavo-coverkit <data folder> [threads]: the cover map of every world of the data set, made by the game's own builder
// on the battle grid the game makes of the world, and written beside the world file, so that no battle of the data set
// builds one at set-up. The build takes the threads given, all cores when none or 0 are.

#include "gamedata/ElementTable.h"
#include "platform/fs/FileSystem.h"
#include "tools/coverkit/WorldGround.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/cover/CoverMap.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The worlds the data set's battles are fought on.
constexpr const char* kWorlds[] = {"models\\world\\hill 108.wld", "models\\world\\hill 115.wld"};
constexpr const char* kElementFile = "3d_elements.txt";

bool WriteCoverMap(const char* world, unsigned threads) {
    coverkit::WorldGround ground;
    std::string message;
    if (!ground.Load(world, message)) {
        std::fprintf(stderr, "tavo-coverkit: %s\n", message.c_str());
        return false;
    }
    CoverMap cover;
    if (!cover.Allocate(ground.Grid(), ground.Heights())) {
        std::fprintf(stderr, "tavo-coverkit: no cover map for %s\n", world);
        return false;
    }
    cover.Build(threads);
    if (!cover.Save(std::string(world) + CoverMap::kExtension)) {
        std::fprintf(stderr, "tavo-coverkit: cannot write the cover map of %s\n", world);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: tavo-coverkit <data folder> [threads]\n");
        return 2;
    }
    if (!platform::fs::SetCurrentFolder(argv[1])) {
        std::fprintf(stderr, "tavo-coverkit: no data folder %s\n", argv[1]);
        return 1;
    }
    const auto threads = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 0u;
    // The octants of the lines take the engine's vector maths.
    const modelkit::ModelEngine engine;
    if (!engine.Started() || !RV_GameSystem::LoadElementDatabase(kElementFile)) {
        std::fprintf(stderr, "tavo-coverkit: cannot start the engine or read the element table\n");
        return 1;
    }
    for (const char* world : kWorlds) {
        if (!WriteCoverMap(world, threads)) {
            return 1;
        }
    }
    return 0;
}
