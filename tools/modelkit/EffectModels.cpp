/*
 * Builds flags on poles and lumps of rubble out of boxes and returns them as named model files.
 * EffectModelFiles starts the engine, then has each clump made, written to bytes and destroyed
 * before the next is begun. A clump that could not be made is left out, so the list holds at most
 * eleven files.
 */
#include "tools/modelkit/EffectModels.h"

#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"

#include <string>

namespace modelkit {
namespace {

constexpr engine::Rgba kPole{110, 80, 50, 255};
constexpr engine::Rgba kRubble{150, 140, 120, 255};
constexpr int kOwners = 3;
constexpr int kSets = 2;
constexpr int kDebrisPieces = 5;

engine::Clump* MakeFlag(int owner, int set) {
    const float pole = set == 0 ? 4.0f : 6.0f;
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    // A part's second triple is half extents: centred at pole / 2, the pole stands on y = 0, and
    // set 0's cloth spans heights 3.05 to 3.95, just under the pole's top at 4.
    return Assemble(root, {{root, {0, pole / 2, 0}, {0.1f, pole / 2, 0.1f}, "tree_bark", kPole},
                           {root, {0.8f, pole - 0.5f, 0}, {0.7f, 0.45f, 0.05f}, "house_wall", kFlagColours[owner]}});
}

engine::Clump* MakeDebris(int piece) {
    // Half extents: 0.3 for piece 1 up to 0.7 for piece 5.
    const float size = 0.2f + 0.1f * static_cast<float>(piece);
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    return Assemble(root, {{root, {0, size, 0}, {size, size, size * 0.5f}, "bldg_wall", kRubble}});
}

void AddModel(std::vector<ModelFile>& files, const std::string& name, engine::Clump* clump) {
    if (clump != nullptr) {
        files.push_back({"models/vflags/" + name + ".dff", ClumpFile(clump)});
        engine::ClumpDestroy(clump);
    }
}

} // namespace

std::vector<ModelFile> EffectModelFiles() {
    const ModelEngine started;
    std::vector<ModelFile> files;
    if (!started.Started()) {
        return files;
    }
    for (int owner = 0; owner < kOwners; ++owner) {
        for (int set = 0; set < kSets; ++set) {
            AddModel(files, "vflag_" + std::to_string(owner) + std::to_string(set), MakeFlag(owner, set));
        }
    }
    for (int piece = 1; piece <= kDebrisPieces; ++piece) {
        AddModel(files, "exp_debree_0" + std::to_string(piece), MakeDebris(piece));
    }
    return files;
}

} // namespace modelkit
