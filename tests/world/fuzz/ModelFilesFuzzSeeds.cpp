// Writes the seeds of the model files' fuzz target into the folder given: the default data set's models, a model with
// tagged frames, the figure whose hierarchy sits on a child frame and a model behind other chunks, each in every form,
// the soldier's walk as an animation image, and the first debris piece's and flag's model with its animation.

#include "engine/core/stream/ChunkHeader.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/datakit/world/EffectPictures.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"
#include "tools/modelkit/world/EffectModels.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

std::string FileOf(engine::Clump* clump) {
    if (clump == nullptr) {
        return {};
    }
    std::string bytes = modelkit::ClumpFile(clump);
    engine::ClumpDestroy(clump);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_model_files_seeds <folder>\n");
        return 2;
    }
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    std::vector<std::string> models;
    for (const modelkit::ModelFile& file : modelkit::KitModelFiles(skeleton)) {
        models.push_back(file.bytes);
    }
    if (enginetest::StartEngineOnScriptedDevice(AttachGamePlugins)) {
        const std::string tagged = FileOf(modelkit::MakeTaggedModel(
            {{{-1, 0, 0}, {{{"2000"}, false}}}, {{1, 0, 0}, {{{"7 door"}, false}, {{"", ""}, true}}}}, 0.5f));
        models.push_back(tagged);
        models.push_back(modelkit::AfterOtherChunks(tagged));
        models.push_back(FileOf(modelkit::MakeFigureBelowBareRoot(skeleton.substr(engine::kChunkHeaderSize))));
    }
    enginetest::ShutDownEngine();
    // The effects' inputs: the form, a byte unread, the model's length in four little-endian bytes, the model and
    // its animation.
    std::vector<std::string> effects;
    const std::vector<datakit::TextureFile> animations = datakit::EffectAnimationFiles();
    // The kit makes these on an engine of its own.
    const std::vector<modelkit::ModelFile> effectModels = modelkit::EffectModelFiles();
    for (const char* stem : {"models/vflags/exp_debree_01", "models/vflags/vflag_10"}) {
        std::string model;
        std::string animation;
        for (const modelkit::ModelFile& file : effectModels) {
            model = file.name == std::string(stem) + ".dff" ? file.bytes : model;
        }
        for (const datakit::TextureFile& file : animations) {
            animation = file.name == std::string(stem) + ".anm" ? file.bytes : animation;
        }
        const auto length = static_cast<std::uint32_t>(model.size());
        std::string input = {static_cast<char>(effects.empty() ? 3 : 4), '\0'};
        for (int shift = 0; shift < 32; shift += 8) {
            input.push_back(static_cast<char>(length >> shift & 0xFF));
        }
        effects.push_back(input + model + animation);
    }
    std::vector<std::string> seeds = effects;
    for (const std::string& model : models) {
        for (const char form : {'\0', '\1', '\2'}) {
            seeds.push_back(std::string(1, form) + std::string(1, '\1') + model);
        }
    }
    seeds.push_back(std::string("\2\0", 2) + datakit::AnimationChunk(datakit::PlayOrderedAnimation(
                                                 datakit::SoldierWalk(), datakit::kSoldierWalkDuration)));
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary);
        out << seeds[i];
    }
    return models.size() > 4 ? 0 : 1;
}
