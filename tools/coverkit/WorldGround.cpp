/*
 * Fills the object's own land and terrain logic from a world file by lending them to the
 * environment's globals, then sets up its grids from both.
 */
#include "tools/coverkit/WorldGround.h"

#include "world/EnvironmentSystem.h"
#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"

namespace coverkit {

bool WorldGround::Load(const char* worldPath, std::string& message) {
    // The game's own chunk readers, through the environment's globals for as long as the file is read.
    EnvironmentLand = &land_;
    EnvironmentTerrainLogic = &terrain_;
    WorldFileStream stream(worldPath, "rb");
    bool read = false;
    if (stream.IsOpen()) {
        WorldFileReader reader(stream, nullptr);
        SetEnvironmentChunkOwners(reader);
        // Comes after SetEnvironmentChunkOwners, so that null is the owner left for these four
        // types.
        for (const ChunkType other : {ChunkTrees, ChunkBuildings, ChunkModels, ChunkDivider}) {
            reader.SetOwner(other, nullptr);
        }
        read = reader.ReadChunks();
    }
    // Cleared before any return, since both globals point into this object and could outlive it.
    EnvironmentLand = nullptr;
    EnvironmentTerrainLogic = nullptr;
    if (!read || terrain_.Columns() <= 0) {
        message = std::string("no land and terrain-logic grid in ") + worldPath;
        return false;
    }
    return grids_.SetUp(terrain_, land_.GetHeightField(), message);
}

} // namespace coverkit
