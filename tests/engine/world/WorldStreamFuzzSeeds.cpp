// Writes the seeds of the world-stream fuzz target into the folder given: the model kit's world as the data set has
// it, the same world with a small collision block in each sector, with collision trees and user data in the sectors'
// extensions, and marked native (sector heads only).

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/sectors/SectorWalk.h"
#include "engine/world/sectors/WorldStream.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/engine/world/WorldStreamPlugins.h"
#include "tools/modelkit/world/KitWorld.h"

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

void GiveExtensions(engine::EngineWorld* world) {
    engine::WorldBuildCollisionData(world, nullptr);
    engine::ForEachWorldSector(world->root, [](engine::WorldSector* sector) {
        engine::WorldSectorAddUserDataArray(sector, "cover", engine::UserDataInt, 2);
        const std::int32_t words = engine::WorldSectorAddUserDataArray(sector, "words", engine::UserDataString, 2);
        engine::UserDataArraySetString(engine::WorldSectorGetUserDataArray(sector, words), 1, "hedge");
        return true;
    });
}

std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    engine::EngineWorld* world = enginetest::StartEngineOnScriptedDevice(enginetest::AttachWorldStreamPlugins)
                                     ? modelkit::MakeKitWorld()
                                     : nullptr;
    if (world != nullptr) {
        seeds.push_back(modelkit::WorldFile(world));
        GiveCollisionBlocks(world);
        seeds.push_back(modelkit::WorldFile(world));
        GiveExtensions(world);
        seeds.push_back(modelkit::WorldFile(world));
        world->flags |= engine::WorldInstanced;
        seeds.push_back(modelkit::WorldFile(world));
        world->flags &= ~engine::WorldInstanced;
        engine::WorldDestroy(world);
    }
    enginetest::ShutDownEngine();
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
