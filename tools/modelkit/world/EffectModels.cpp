/*
 * Builds the flags, the debris and the grenades as clumps, turns them into file bytes one at a
 * time and returns those under their names. A maker puts boxes on frames and hands its clump to
 * AddModel, which takes ownership, so no more than one clump is alive at a time. Flags and debris
 * hang on a second frame with a hierarchy, while grenades hang on the root itself. The engine
 * object in EffectModelFiles has to outlive this whole sequence.
 */
#include "tools/modelkit/world/EffectModels.h"

#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"

#include <string>

namespace modelkit {
namespace {

constexpr engine::Rgba kRubble{150, 140, 120, 255};
constexpr engine::Rgba kWhiteTint{255, 255, 255, 255};
constexpr int kOwners = 3;
constexpr int kSets = 2;
constexpr int kDebrisPieces = 5;

// The frame the animation moves, at the root's origin (its keys replace its whole matrix).
engine::EngineFrame* AnimatedFrameBelow(engine::EngineFrame* root) {
    // The frame's node id and the hierarchy's id list use the same constant, which ties the frame
    // to its node. The count of 1 passed below is the length of both arrays.
    engine::EngineFrame* animated = FrameAt(root, {0, 0, 0});
    engine::FrameSetNodeId(animated, kEffectNodeId);
    const std::int32_t nodeFlags[] = {engine::HierarchyPopParentMatrix};
    const std::int32_t nodeIds[] = {kEffectNodeId};
    engine::FrameSetHierarchy(animated, engine::HierarchyCreate(1, nodeFlags, nodeIds,
                                                                engine::HierarchyUpdateModellingMatrices |
                                                                    engine::HierarchyUpdateWorldMatrices,
                                                                engine::kStdKeyFrameSize));
    return animated;
}

// A bark pole and a cloth in the colour of the side it shows, tinting the wall picture.
engine::Clump* MakeFlag(int owner, int set) {
    // Half the pole serves as the centre's height and as the half size, so the foot stays at 0: a
    // 4 high pole is centred at 2. The cloth starts at x 0.8 - 0.7 = 0.1, flush with the pole's
    // side.
    const float pole = set == 0 ? 4.0f : 6.0f;
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    engine::EngineFrame* flag = AnimatedFrameBelow(root);
    engine::Clump* clump =
        Assemble(root, {{flag, {0, pole / 2, 0}, {0.1f, pole / 2, 0.1f}, "tree_bark", kWhiteTint},
                        {flag, {0.8f, pole - 0.5f, 0}, {0.7f, 0.45f, 0.05f}, "house_wall", kFlagColours[owner]}});
    if (clump != nullptr) {
        TintParts(clump);
    }
    return clump;
}

engine::Clump* MakeDebris(int piece) {
    // Piece 1 gets 0.3 and piece 5 gets 0.7. Lifting the centre by the same size rests the box on
    // the ground.
    const float size = 0.2f + 0.1f * static_cast<float>(piece);
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    engine::EngineFrame* rubble = AnimatedFrameBelow(root);
    return Assemble(root, {{rubble, {0, size, 0}, {size, size, size * 0.5f}, "bldg_wall", kRubble}});
}

engine::Clump* MakeGrenade(bool stick) {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    if (!stick) {
        return Assemble(root, {{root, {0, 0, 0}, {0.25f, 0.35f, 0.25f}, "qn_us_grenade_qz", kWhiteTint}});
    }
    return Assemble(root, {{root, {0, 0.35f, 0}, {0.22f, 0.2f, 0.22f}, "qn_ge_grenade_qz", kWhiteTint},
                           {root, {0, -0.2f, 0}, {0.08f, 0.4f, 0.08f}, "qn_ge_grenade_qz", kWhiteTint}});
}

// Takes over the clump and destroys it once its bytes are copied out. A null clump adds no entry,
// so the list can come back shorter.
void AddModel(std::vector<ModelFile>& files, const std::string& name, engine::Clump* clump) {
    if (clump != nullptr) {
        files.push_back({name, ClumpFile(clump)});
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
            AddModel(files, "models/vflags/vflag_" + std::to_string(owner) + std::to_string(set) + ".dff",
                     MakeFlag(owner, set));
        }
    }
    // Counts from 1 because the number goes into both the name and the size. The literal 0 in the
    // name leaves room for one digit.
    for (int piece = 1; piece <= kDebrisPieces; ++piece) {
        AddModel(files, "models/vflags/exp_debree_0" + std::to_string(piece) + ".dff", MakeDebris(piece));
    }
    AddModel(files, "models/qn_us_grenade_qz.dff", MakeGrenade(false));
    AddModel(files, "models/qn_ge_grenade_qz.dff", MakeGrenade(true));
    return files;
}

} // namespace modelkit
