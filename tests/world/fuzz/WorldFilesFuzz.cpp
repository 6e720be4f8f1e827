// Reads bytes as one of the world's files: the first byte chooses a world file (".wld") read into a land, a
// terrain-logic grid, the lights (in a battle world), the dividers, the trees, the buildings and the scenery models
// through the chunk loop (the engine runs, so that the models the placements name are looked for), a texture picture
// (BMP), the terrain-logic grid's element table ("3D_Elements.txt"), its debug colours ("TerrainColors.txt") or the
// vegetation sections of the mini-data file; the rest is the file. The text files go through a folder in memory, since
// their readers take names.

#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/world/fuzz/FuzzMemoryFolder.h"
#include "world/EnvironmentSystem.h"
#include "world/WorldTextureSource.h"
#include "world/buildings/Buildings.h"
#include "world/dividers/DividerClass.h"
#include "world/file/WorldFileChunks.h"
#include "world/file/WorldFileStream.h"
#include "world/lights/LightSystemClass.h"
#include "world/models/ModelManager.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/terrainlogic/TerrainLogicUI.h"
#include "world/textures/TexturePicture.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"
#include "world/trees/Trees.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

enum Form : std::uint8_t { WorldFile, Picture, Elements, Colours, MiniData, FormCount };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Textures that are never there: the land draws untextured and the colour view paints nothing.
class NoTextures : public WorldTextureSource {
public:
    WorldTexture* Load16GeneratedTexture(WorldStream&) override { return nullptr; }
    WorldTexture* Load(const std::string&, std::int32_t) override { return nullptr; }
    void Release(WorldTexture*) override {}
    void Write16(WorldTexture&, WorldStream&) override {}
    std::unique_ptr<WorldStream> OpenWorldFile(const std::string&) override { return nullptr; }
};

const std::string& MemoryFolder() {
    return worldtest::FuzzMemoryFolder("world-files-fuzz");
}

// The file's path.
std::string WriteMemoryFile(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = MemoryFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static NoTextures textures;
    static LandSystemClass land(&textures);
    static TerrainLogicGrid grid;
    static const bool started =
        enginetest::StartEngineOnScriptedDevice([] { return shell::AttachEnginePlugins() != 0; });
    static ModelManager models;
    static engine::EngineWorld* const world = started ? CreateBattleWorld() : nullptr;
    static LightSystemClass lights(world);
    if (!started) {
        return 0;
    }
    const auto form = static_cast<Form>(data[0] % FormCount);
    std::unique_ptr<std::FILE, FileCloser> file(fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb"));
    if (!file) {
        return 0;
    }
    switch (form) {
        case WorldFile: {
            WorldFileStream stream(file.get());
            EnvironmentSettings settings;
            WorldFileReader reader(stream, &settings);
            EnvironmentLand = &land;
            EnvironmentTerrainLogic = &grid;
            TheModelManager = &models;
            EnvironmentLights = &lights;
            SetEnvironmentChunkOwners(reader);
            reader.ReadChunks();
            DestroyTrees();
            FreeBuildings();
            models.Clear();
            TheModelManager = nullptr;
            FreeAllDividers();
            // The lights live on from one file to the next, as they do from one battle map to the next.
            lights.Reset();
            EnvironmentLights = nullptr;
            EnvironmentLand = nullptr;
            EnvironmentTerrainLogic = nullptr;
            break;
        }
        case Picture: {
            TexturePicture picture;
            ReadTexturePicture(file.get(), picture);
            break;
        }
        case Elements:
            grid.LoadElements(WriteMemoryFile("3D_Elements.txt", data + 1, size - 1).c_str());
            break;
        case Colours: {
            // The colour view reads its file from the working folder; libFuzzer's own files stay where they were.
            WriteMemoryFile("TerrainColors.txt", data + 1, size - 1);
            const std::filesystem::path here = std::filesystem::current_path();
            std::filesystem::current_path(MemoryFolder());
            { const TerrainLogicUIClass view(grid, textures); }
            std::filesystem::current_path(here);
            break;
        }
        case MiniData: {
            std::filesystem::create_directories(MemoryFolder() + "/data/base");
            WriteMemoryFile("data/base/MINI_DATA.TXT", data + 1, size - 1);
            const std::filesystem::path here = std::filesystem::current_path();
            std::filesystem::current_path(MemoryFolder());
            LoadMiniData();
            ClearTrees();
            ResetTreeSettings();
            std::filesystem::current_path(here);
            break;
        }
        case FormCount:
            break;
    }
    return 0;
}
