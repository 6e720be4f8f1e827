#include "tools/datakit/DefaultDataSet.h"

#include "tools/datakit/LowResolutionTextures.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/films/DataSetFilms.h"
#include "tools/datakit/fixtures/EngineTextures.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/formats/BitmapFontWriter.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/formats/FilmWriter.h"
#include "tools/datakit/formats/TextureFile.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/BattleOrderFiles.h"
#include "tools/datakit/scenarios/BattleSettingsFiles.h"
#include "tools/datakit/scenarios/BridgeheadOperation.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"
#include "tools/datakit/scenarios/TwinHillsCampaign.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "tools/datakit/screens/DebriefingPictures.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/FrontEndGizmoPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/LobbyPictures.h"
#include "tools/datakit/screens/MarkerPictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"
#include "tools/datakit/screens/OverlayPictures.h"
#include "tools/datakit/screens/PanelPictures.h"
#include "tools/datakit/screens/RosterPictures.h"
#include "tools/datakit/screens/ScreenPictures.h"
#include "tools/datakit/screens/StrategicPictures.h"
#include "tools/datakit/screens/TaskForcePictures.h"
#include "tools/datakit/screens/TrainingPictures.h"
#include "tools/datakit/sounds/GameSounds.h"
#include "tools/datakit/units/ModelTextures.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/datakit/units/UnitAnimations.h"
#include "tools/datakit/units/UnitTextures.h"
#include "tools/datakit/world/BuildingPictures.h"
#include "tools/datakit/world/EffectFramePictures.h"
#include "tools/datakit/world/EffectPictures.h"
#include "tools/datakit/world/GroundTextures.h"
#include "tools/datakit/world/Hill115World.h"
#include "tools/datakit/world/KitTrees.h"
#include "tools/datakit/world/TreePictures.h"
#include "tools/datakit/world/WaterPictures.h"
#include "tools/datakit/world/WeatherPictures.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace datakit {
namespace {

// The folders the game reads from and writes to, relative to its install folder.
constexpr std::array<std::string_view, 19> kFolders = {
    "data/base",
    "data/music",
    "data/effects",
    "game/battles",
    "game/operations",
    "game/campaigns",
    "game/save/custombattles",
    "game/save/operations",
    "game/save/campaigns",
    "models/trees",
    "models/units",
    "models/vflags",
    "models/world",
    "models/wrenns_objects",
    // The console's "savereplay" writes here.
    "replays",
    "textures",
    "textures/models",
    "textureslr",
    "videos",
};

constexpr std::int32_t kModelTextureSize = 64;
constexpr std::int32_t kFadePictureSize = 64;
constexpr std::uint32_t kBlack = 0x000000;

struct SampleFile {
    std::string name;
    std::string bytes;
};

// The windows' fade picture; the soldier's skeleton (a frame list carrying its animation hierarchy) and its two
// cycles.
std::vector<SampleFile> SampleFiles() {
    std::vector<SampleFile> files{
        // The black every window fades from and to, stretched over the whole screen.
        {"menus/common/blackfade.bmp", Bmp24File(Picture(kFadePictureSize, kFadePictureSize, kBlack))},
        {"models/units/soldier.frl", SkeletonFrameListChunk(SoldierSkeleton())},
        {"models/units/soldier_walk.anm", AnimationChunk(PlayOrderedAnimation(SoldierWalk(), kSoldierWalkDuration))},
        {"models/units/soldier_idle.anm", AnimationChunk(PlayOrderedAnimation(SoldierIdle(), kSoldierIdleDuration))}};
    for (UnitAnimationSample& animation : UnitAnimationFiles()) {
        files.push_back({std::move(animation.file), std::move(animation.bytes)});
    }
    // The victory flags' and the debris' animations beside their models (the model kit writes the models).
    for (TextureFile& animation : EffectAnimationFiles()) {
        files.push_back({std::move(animation.name), std::move(animation.bytes)});
    }
    // The pictures the models' materials name (the model kit writes the models).
    for (const ModelTexture& texture : kModelTextures) {
        const std::optional<Picture> painted = WorldModelPicture(texture.name, kModelTextureSize);
        files.push_back({"textures/models/" + std::string(texture.name) + ".bmp",
                         Bmp24File(painted ? *painted : PaintedSurface(texture.colour, kModelTextureSize))});
    }
    // The units' uniforms, faces, paints and markings.
    for (const UnitTexture& texture : UnitTextures()) {
        files.push_back({"textures/models/" + texture.name + ".bmp", Bmp24File(texture.picture)});
    }
    // The tree species' pictures (the model kit writes their models).
    for (const KitTreeSpecies& tree : kKitTreeSpecies) {
        files.push_back({"textures/" + std::string(tree.name) + ".bmp", Bmp24File(TreeSpeciesPicture(tree))});
    }
    // The sky's pictures in the sky's folder; the weather globe's frames, the bird's picture and the effects' pictures.
    for (TextureFile& texture : SkyPictureFiles()) {
        files.push_back({"textures/sky/" + texture.name, std::move(texture.bytes)});
    }
    for (TextureFile& texture : WeatherPictureFiles()) {
        files.push_back({"textures/" + texture.name, std::move(texture.bytes)});
    }
    for (std::vector<TextureFile> textures : {EffectPictureFiles(), EffectFrameFiles()}) {
        for (TextureFile& texture : textures) {
            files.push_back({"textures/" + texture.name, std::move(texture.bytes)});
        }
    }
    // The order and selection markers' pictures and the overlays', for either texture resolution.
    for (const char* folder : {"textures/interface/", "textureslr/interface/"}) {
        for (std::vector<TextureFile> textures : {MarkerPictureFiles(), OverlayPictureFiles()}) {
            for (TextureFile& texture : textures) {
                files.push_back({folder + texture.name, std::move(texture.bytes)});
            }
        }
    }
    // The battles' two worlds, the land's detail picture (grain about a mid grey, which changes nothing where it is
    // added),
    // and the terrain-logic grid's element table and debug colours, which it reads from the working folder.
    files.push_back({"models/world/hill 108.wld", Hill108World()});
    files.push_back({"models/world/hill 115.wld", Hill115World()});
    files.push_back({"textures/detail.bmp", Bmp24File(GroundDetailPicture(64))});
    // Its wall's texture and the frames of its pond (the model kit writes the pond's model).
    for (auto& [name, bytes] : WaterFrameFiles(kKitWaterSet, kKitWaterFrames)) {
        files.push_back({name, std::move(bytes)});
    }
    files.push_back({WallTextureFile().first, WallTextureFile().second});
    files.push_back({"3d_elements.txt", TerrainElementsFile()});
    files.push_back({"terraincolors.txt", TerrainColorsFile()});
    for (NamedPicture& file : ScreenPictureFiles()) {
        files.push_back({std::move(file.file), Bmp24File(file.picture)});
    }
    for (auto& [name, bytes] : SampleBattleSettingsFiles()) {
        files.push_back({name, std::move(bytes)});
    }
    // The low-resolution set the texture option chooses: every world texture again, at half its size.
    const std::size_t highResolutionFiles = files.size();
    for (std::size_t k = 0; k < highResolutionFiles; ++k) {
        if (std::optional<LowResolutionFile> copy = LowResolutionCopy(files[k].name, files[k].bytes)) {
            files.push_back({std::move(copy->name), std::move(copy->bytes)});
        }
    }
    return files;
}

} // namespace

bool WriteDefaultDataSet(const std::string& root, std::string& error) {
    const DataSetWriter writer(root);
    for (const std::string_view folder : kFolders) {
        if (!writer.CreateFolder(folder)) {
            error = "cannot create folder " + root + "/" + std::string(folder);
            return false;
        }
    }
    for (const SampleFile& sample : SampleFiles()) {
        if (!writer.WriteFile(sample.name, sample.bytes)) {
            error = "cannot write " + root + "/" + sample.name;
            return false;
        }
    }
    // A bitmap font of the kit's capitals.
    const BitmapFontFiles font = LabelBitmapFont(" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:-!?", 2);
    if (!writer.WriteFile("textures/interface/labelfont.bmp", Bmp24File(font.picture)) ||
        !writer.WriteFile("textures/interface/labelfont.txt", font.table)) {
        error = "cannot write " + root + "/textures/interface/labelfont";
        return false;
    }
    std::vector<DataSetFilm> films = IntroFilms();
    for (DataSetFilm& film : ResultFilms()) {
        films.push_back(std::move(film));
    }
    for (const DataSetFilm& film : films) {
        if (!writer.WriteFile(film.file, FilmFile(film.plan))) {
            error = "cannot write " + root + "/" + film.file;
            return false;
        }
    }
    for (const SoundFileSample& file : SampleSoundFiles()) {
        if (!writer.WriteFile(file.name, file.bytes)) {
            error = "cannot write " + root + "/" + file.name;
            return false;
        }
    }
    for (const DataFileSample& file : SampleDataFiles()) {
        if (!writer.WriteFile(file.name, file.bytes)) {
            error = "cannot write " + root + "/" + file.name;
            return false;
        }
    }
    std::vector<ScenarioFileSample> scenarioFiles = SampleScenarioFiles();
    for (std::vector<ScenarioFileSample> more : {SampleOrderFiles(), TwinHillsFiles()}) {
        for (ScenarioFileSample& file : more) {
            scenarioFiles.push_back(std::move(file));
        }
    }
    for (ScenarioFileSample& file : BridgeheadFiles()) {
        scenarioFiles.push_back(std::move(file));
    }
    for (const ScenarioFileSample& file : scenarioFiles) {
        if (!writer.WriteFile(file.name, file.bytes)) {
            error = "cannot write " + root + "/" + file.name;
            return false;
        }
    }
    // The player's settings as the game first writes them.
    if (!writer.WriteFile("options.sav", OptionsFile())) {
        error = "cannot write " + root + "/options.sav";
        return false;
    }
    return true;
}

} // namespace datakit
