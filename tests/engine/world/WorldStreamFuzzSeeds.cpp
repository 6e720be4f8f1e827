// Writes the seeds of the world-stream fuzz target into the folder given: the model kit's world as the data set has
// it, the same world marked native (sector heads only) and with a small collision block in each sector.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/sectors/WorldStream.h"
#include "tools/modelkit/KitWorld.h"
#include "tools/modelkit/ModelEngine.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Node 1 with two leaves: 9 bytes, the rest of the block unused.
constexpr std::uint8_t kSmallCollisionBlock[12] = {0, 0, 0, 0x80, 0, 1, 0, 0, 2, 0, 0, 3};

void GiveCollisionBlocks(engine::EngineWorld* world) {
    engine::ForEachWorldSector(world->root, [](engine::WorldSector* sector) {
        sector->collisionTree = engine::EngineMalloc(sizeof kSmallCollisionBlock);
        std::memcpy(sector->collisionTree, kSmallCollisionBlock, sizeof kSmallCollisionBlock);
        return true;
    });
}

std::vector<std::string> Seeds() {
    const modelkit::ModelEngine started;
    std::vector<std::string> seeds;
    engine::EngineWorld* world = started.Started() ? modelkit::MakeKitWorld() : nullptr;
    if (world == nullptr) {
        return seeds;
    }
    seeds.push_back(modelkit::WorldFile(world));
    GiveCollisionBlocks(world);
    seeds.push_back(modelkit::WorldFile(world));
    world->flags |= engine::WorldInstanced;
    seeds.push_back(modelkit::WorldFile(world));
    world->flags &= ~engine::WorldInstanced;
    engine::WorldDestroy(world);
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_world_stream_seeds <folder>\n");
        return 2;
    }
    std::int32_t number = 0;
    const std::vector<std::string> seeds = Seeds();
    for (const std::string& seed : seeds) {
        if (seed.empty()) {
            return 1;
        }
        std::ofstream out(std::string(argv[1]) + "/world" + std::to_string(number++) + ".bsp", std::ios::binary);
        out.write(seed.data(), static_cast<std::streamsize>(seed.size()));
    }
    return seeds.empty() ? 1 : 0;
}
