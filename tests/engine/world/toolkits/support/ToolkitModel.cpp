/*
 * Attaches the model toolkits and builds one clump that carries data for them. The clump starts as
 * the world tests' model; user data, sequences and an animation are put on it first, then each
 * atomic is named and its geometry prepared. The first atomic gets its levels of detail last, from
 * its own geometry and one coarse ring. The plugins must be attached before the model is made.
 */
#include "tests/engine/world/toolkits/support/ToolkitModel.h"

#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/keyframe/ClumpAnimation.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "engine/world/toolkits/names/AtomicName.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "tests/engine/world/support/TestModels.h"

#include <string>

namespace enginetest {

// The chain stops at the first attach that fails and does not undo the earlier ones. The name
// plugin's result must be above zero, where the other numeric results need only differ from zero.
bool AttachModelToolkits() {
    return engine::WorldPluginAttach() != 0 && engine::CollisionPluginAttach() &&
           engine::KeyframeAnimationPluginAttach() != 0 && engine::HierarchicalAnimationPluginAttach() != 0 &&
           engine::SkinPluginAttach() != 0 && engine::LODAtomicPluginAttach() != 0 &&
           engine::UserDataPluginAttach() != 0 && engine::AttachNamePlugin() > 0;
}

namespace {

// A turn of the root and a walk of its child (tagged 1) under one name, the walk of two interpolators.
void AddWalk(engine::EngineFrame* root) {
    // The turn takes 0.5 and the walk 1 + 1 = 2, so the two sequences named "walk" differ in
    // length. Only the turn's key 1 is set here: (0, 0.7071, 0, 0.7071) is a quarter turn about y.
    engine::Sequence* turn = engine::SequenceCreate("walk", engine::SequenceTypeRotate, 2, 1);
    const engine::Quaternion quarter{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    engine::SequenceSetRotateKey(turn, 1, &quarter);
    engine::SequenceSetInterpolator(turn, 0, 0, 1, 0.5f);
    engine::Sequence* walk = engine::SequenceCreate("walk", engine::SequenceTypeTranslate, 3, 2);
    const engine::Vector3 points[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    for (std::int32_t i = 0; i < 3; ++i) {
        engine::SequenceSetTranslateKey(walk, i, &points[i]);
    }
    engine::SequenceSetInterpolator(walk, 0, 0, 1, 1.0f);
    engine::SequenceSetInterpolator(walk, 1, 1, 2, 1.0f);
    engine::FrameAddSequence(root, turn);
    engine::FrameAddSequence(root->firstChild, walk);
    engine::FrameSetAnimationTag(root->firstChild, 1);
    // The frames hold the sequences now, so the references from creation are dropped.
    engine::SequenceRelease(turn);
    engine::SequenceRelease(walk);
}

} // namespace

engine::Clump* MakeToolkitModel() {
    engine::Clump* clump = MakeTestModel();
    engine::EngineFrame* root = engine::ClumpGetFrame(clump);
    engine::FrameAddUserDataArray(root, "tree", engine::UserDataInt, 1);
    // Array 0 is the one just added only while the frame had no user data before. The same holds
    // for the child frame below, where just the first of the two strings is set.
    engine::UserDataArraySetInt(engine::FrameGetUserDataArray(root, 0), 0, 22005);
    engine::FrameAddUserDataArray(root->firstChild, "keywords", engine::UserDataString, 2);
    engine::UserDataArraySetString(engine::FrameGetUserDataArray(root->firstChild, 0), 0, "turret\tgun");
    AddWalk(root);
    engine::ClumpAddAnimation(clump, "walk", nullptr, nullptr);
    std::int32_t number = 0;
    engine::EngineLink* atomics = &clump->atomics;
    for (engine::EngineLink* link = atomics->next; link != atomics; link = link->next) {
        engine::Atomic* atomic = engine::AtomicOfClumpLink(link);
        engine::AtomicSetName(atomic, ("part" + std::to_string(number++)).c_str());
        engine::GeometryBuildCollisionData(atomic->geometry);
        // A geometry shared by several atomics comes up once for each, and this check keeps it
        // from getting a second "scale" array.
        if (engine::GeometryGetUserDataArrayCount(atomic->geometry) == 0) {
            engine::GeometryAddUserDataArray(atomic->geometry, "scale", engine::UserDataReal, 1);
            engine::UserDataArraySetReal(engine::GeometryGetUserDataArray(atomic->geometry, 0), 0, 1.5f);
        }
    }
    // Needs at least one atomic; in an empty list next would be the list head itself.
    engine::Atomic* first = engine::AtomicOfClumpLink(atomics->next);
    engine::Geometry* coarse = MakeRingGeometry(5, engine::GeometryPositions, {});
    engine::GeometryBuildCollisionData(coarse);
    // Level 1 keeps the geometry the atomic came with, levels 0 and 4 share the coarse ring, and
    // levels 2 and 3 are given nothing.
    engine::Geometry* own = first->geometry;
    engine::LODAtomicSetGeometry(first, 1, own);
    engine::LODAtomicSetGeometry(first, 0, coarse);
    engine::LODAtomicSetGeometry(first, 4, coarse);
    engine::GeometryDestroy(coarse);
    engine::LODAtomicSetRange(first, 120.0f);
    engine::LODAtomicSetCurrentLevel(first, 1);
    engine::LODAtomicHookRender(first);
    return clump;
}

} // namespace enginetest
