/*
 * Owns a model's clump from loading to destruction and keeps the engine's frame and the collision
 * spheres in step with the position and angles the battle sets. Setters change only the wrapper's
 * own values; Update copies them into a pending placement, and Place later applies it to the frame
 * and the part spheres. Line tests and drawing call Place first, so they see the latest placement.
 * Positions and spheres are relative to the world's origin, while the clump's frame includes it. A
 * static list links the live wrappers for the calls that treat them all.
 */
#include "world/models/ClumpWrapper.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/math/Angles.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "shell/base/Neighbours.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/FixedName.h"
#include "world/WorldDebug.h"
#include "world/collide/LineHitList.h"
#include "world/collide/SegmentTests.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ModelFiles.h"
#include "world/models/TranslucentAtomics.h"
#include "world/trees/TreeSettings.h"

#include <cmath>

namespace {

constexpr std::int32_t kUpdatePriority = 0;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kNoHitYet = 100000000.0f;

// Zero without a world, so that battle and engine coordinates are then the same.
engine::Vector3 WorldOrigin() {
    const engine::EngineWorld* world = TheEnvironment.world;
    return world != nullptr ? world->origin : engine::Vector3{0.0f, 0.0f, 0.0f};
}

} // namespace

ClumpWrapperClass* ClumpWrapperClass::first_ = nullptr;

// next_ takes the old head before first_ is changed, which puts the newest wrapper in front.
ClumpWrapperClass::ClumpWrapperClass()
    : Collideable(CategoryPlacedModel), Updateable(kUpdatePriority, "ClumpWrapper"), next_(first_) {
    earlyPass = 1;
    first_ = this;
    SetUpParts();
}

ClumpWrapperClass::~ClumpWrapperClass() {
    if (clump_ != nullptr) {
        if ((flags_ & InWorld) != 0) {
            WorldDebug("~ClumpWrapperClass() - Clump %s was still in world.\n", name_.data());
            RemoveFromWorld();
        }
        DestroyOwnClump();
    }
    // Walks the links themselves rather than the wrappers, so removing the head needs no case of
    // its own.
    for (ClumpWrapperClass** link = &first_; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

std::int32_t ClumpWrapperClass::LoadClump(const char* fileName, std::int32_t partMode) {
    // The old model goes before the new one is read, so a failed read does not bring it back. The
    // name is copied after this, because emptying clears it.
    EmptyWrapper();
    CopyFixedName(name_, fileName != nullptr ? fileName : "");
    if (!TakeClump(read_dff_file(fileName, nullptr))) {
        return 0;
    }
    MakeParts(partMode);
    return 1;
}

std::int32_t ClumpWrapperClass::CreateFromTemplate(engine::StreamMemory* model, std::uint8_t keepBuffer,
                                                   std::int32_t partMode) {
    EmptyWrapper();
    if (!TakeClump(read_dff_from_memory(model, keepBuffer))) {
        return 0;
    }
    // From memory only the tagged mode chooses; every other mode makes every atomic a part.
    MakeParts(partMode == kPartsTagged ? kPartsTagged : kPartsAtomics);
    return 1;
}

bool ClumpWrapperClass::TakeClump(engine::Clump* clump) {
    if (clump == nullptr) {
        return false;
    }
    clump_ = clump;
    // A placement taken for the clump before is not this one's.
    placementDue_ = false;
    // The frame gets its first position here, before the bounds are measured through the frames'
    // world matrices. The callers make the parts only after this has succeeded.
    AddToWorld();
    UpdateBounds();
    return true;
}

void ClumpWrapperClass::EmptyWrapper() {
    // With no clump nothing is reset, neither the name nor the parts.
    if (clump_ == nullptr) {
        return;
    }
    RemoveFromWorld();
    DestroyOwnClump();
    flags_ = 0;
    partCount_ = 0;
    // The spheres of the parts that went must not answer sphere queries any more.
    SetUpParts();
    name_.fill('\0');
}

void ClumpWrapperClass::UnloadClump() {
    // The two pointers below are cleared even when there was no clump to empty.
    EmptyWrapper();
    animation_ = nullptr;
    hierarchy_ = nullptr;
}

void ClumpWrapperClass::DestroyClump() {
    if (clump_ == nullptr) {
        return;
    }
    if (TheEnvironment.world != nullptr && (flags_ & InWorld) != 0) {
        flags_ &= ~InWorld;
        RemoveClumpFromWorld(clump_);
    }
    DestroyOwnClump();
}

// Needs a clump: each caller tests clump_ first. It does not take the clump out of the world,
// which must be done before.
void ClumpWrapperClass::DestroyOwnClump() {
    // Its atomics leave the translucent list first: a later atomic at the same address is another model's.
    UnregisterTranslucentAtomics(clump_);
    engine::ClumpDestroy(clump_);
    clump_ = nullptr;
}

void ClumpWrapperClass::AddToWorld() {
    if ((flags_ & InWorld) != 0 || clump_ == nullptr) {
        return;
    }
    // Added to whatever matrix the frame has, without the world's origin; the next Place builds
    // the matrix anew.
    engine::FrameTranslate(engine::ClumpGetFrame(clump_), &position_, engine::MatrixCombinePostConcat);
    // Without an engine world (a headless battle) the model is placed all the same, only never drawn.
    if (TheEnvironment.world == nullptr || engine::WorldAddClump(TheEnvironment.world, clump_) == nullptr) {
        return;
    }
    if (TreeAlphaSort != 0) {
        if ((flags_ & AllTranslucent) != 0) {
            RegisterAllAtomicsTranslucent(clump_);
        } else {
            RegisterTranslucentAtomics(clump_);
            InstallSortedDrawing(clump_, TreeAlphaSort);
        }
    }
    // Set only once the engine has accepted the clump, so RemoveFromWorld never takes out one that
    // was not added.
    flags_ |= InWorld;
}

void ClumpWrapperClass::RemoveFromWorld() {
    if ((flags_ & InWorld) == 0 || clump_ == nullptr) {
        return;
    }
    RemoveClumpFromWorld(clump_);
    flags_ &= ~InWorld;
}

// Heading alone counts, not pitch or roll: heading 0 faces (0, 0, -1) and a quarter turn faces (1,
// 0, 0).
engine::Vector3 ClumpWrapperClass::GetForward() const {
    return {std::sin(heading_), 0.0f, -std::cos(heading_)};
}

engine::Vector3 ClumpWrapperClass::GetRight() const {
    return {std::sin(heading_ + kQuarterTurn), 0.0f, -std::cos(heading_ + kQuarterTurn)};
}

float ClumpWrapperClass::PitchFromPoints(const engine::Vector3& a, const engine::Vector3& b) {
    return QN_Util::VectorPitch(engine::Vector3Sub(b, a));
}

// The same calculation as the pitch; only the caller's choice of points makes it a roll.
float ClumpWrapperClass::RollFromPoints(const engine::Vector3& a, const engine::Vector3& b) {
    return QN_Util::VectorPitch(engine::Vector3Sub(b, a));
}

void ClumpWrapperClass::Update(float /*stepSeconds*/) {
    if (shell::CurrentUpdatePass != 0 || shell::Net().Stalled() || shell::Net().Paused() || clump_ == nullptr) {
        return;
    }
    // A copy, so setters called after this pass do not show until the next one. Several passes
    // without a reader simply overwrite it, and Place then works once.
    placement_ = {position_, heading_, pitch_, roll_, WorldOrigin()};
    placementDue_ = true;
}

void ClumpWrapperClass::Place() {
    // The clump test also keeps Place away from part atomics that went with a clump destroyed by
    // DestroyClump, which leaves partCount_ as it was.
    if (!placementDue_ || clump_ == nullptr) {
        return;
    }
    placementDue_ = false;
    engine::EngineFrame* frame = engine::ClumpGetFrame(clump_);
    const engine::Vector3 zAxis{0.0f, 0.0f, 1.0f};
    const engine::Vector3 xAxis{1.0f, 0.0f, 0.0f};
    const engine::Vector3 downAxis{0.0f, -1.0f, 0.0f};
    const Placement& at = placement_;
    // Replace drops the previous placement; the steps after it build on this one. Roll, pitch and
    // heading must come before the translation, or they would swing the model around the origin
    // instead of turning it in place.
    engine::FrameRotate(frame, &zAxis, at.roll * engine::kDegreesPerRadian, engine::MatrixCombineReplace);
    engine::FrameRotate(frame, &xAxis, at.pitch * engine::kDegreesPerRadian, engine::MatrixCombinePostConcat);
    // The half turn matches GetForward: at heading 0 it carries the model's +z axis to -z, the
    // direction GetForward gives.
    engine::FrameRotate(frame, &downAxis, at.heading * engine::kDegreesPerRadian + 180.0f,
                        engine::MatrixCombinePostConcat);
    const engine::Vector3 placed = engine::Vector3Add(at.position, at.origin);
    engine::FrameTranslate(frame, &placed, engine::MatrixCombinePostConcat);
    for (std::int32_t index = 0; index < partCount_; ++index) {
        ClumpPart& part = parts_[static_cast<std::size_t>(index)];
        engine::Atomic* atomic = part.atomic;
        // The model sphere is read just below, so one marked as out of date is renewed first.
        if ((atomic->interpolation.flags & engine::AtomicRecomputeSphere) != 0) {
            engine::AtomicUpdateBoundingSphere(atomic);
        }
        engine::Vector3 centre{};
        engine::Vector3TransformPoints(&centre, &atomic->modelSphere.centre, 1,
                                       engine::FrameGetWorldMatrix(engine::AtomicGetFrame(atomic)));
        // Back to battle coordinates: with the origin at x 100 and the model at x 5 the frame
        // stands at 105, and an atomic centred at 106 gets its sphere at 6.
        part.sphere->centre = engine::Vector3Sub(centre, at.origin);
        part.sphere->radius = atomic->modelSphere.radius;
        part.sphere->radiusSquared = atomic->modelSphere.radius * atomic->modelSphere.radius;
    }
    // Only the centre follows the placement; the radius stays as UpdateBounds measured it.
    bounds.Root().centre = at.position;
}

void ClumpWrapperClass::PlaceAllClumps() {
    for (ClumpWrapperClass* wrapper = first_; wrapper != nullptr; wrapper = wrapper->next_) {
        wrapper->Place();
    }
}

// Sizes the whole sphere from a box around the atomics' own spheres. Atomics without geometry or
// morph targets are left out; when none remain, the radius is 0.
void ClumpWrapperClass::UpdateBounds() {
    if (clump_ == nullptr) {
        return;
    }
    const engine::Vector3 origin = WorldOrigin();
    bool first = true;
    engine::Vector3 low{0.0f, 0.0f, 0.0f};
    engine::Vector3 high{0.0f, 0.0f, 0.0f};
    for (engine::Atomic* atomic : ClumpAtomics(clump_)) {
        if (atomic->geometry == nullptr || atomic->geometry->numMorphTargets < 1) {
            continue;
        }
        engine::Sphere sphere{};
        engine::MorphTargetCalcBoundingSphere(&atomic->geometry->morphTargets[0], &sphere);
        engine::Vector3 centre{};
        engine::Vector3TransformPoints(&centre, &sphere.centre, 1,
                                       engine::FrameGetWorldMatrix(engine::AtomicGetFrame(atomic)));
        centre = engine::Vector3Sub(centre, origin);
        const engine::Vector3 reach{sphere.radius, sphere.radius, sphere.radius};
        const engine::Vector3 atomicLow = engine::Vector3Sub(centre, reach);
        const engine::Vector3 atomicHigh = engine::Vector3Add(centre, reach);
        // The first atomic seeds the box; starting from the zero vectors would stretch it to the
        // origin.
        if (first) {
            low = atomicLow;
            high = atomicHigh;
            first = false;
            continue;
        }
        low = {std::fmin(low.x, atomicLow.x), std::fmin(low.y, atomicLow.y), std::fmin(low.z, atomicLow.z)};
        high = {std::fmax(high.x, atomicHigh.x), std::fmax(high.y, atomicHigh.y), std::fmax(high.z, atomicHigh.z)};
    }
    // The box gives only the radius, the centre being the model's position. A single atomic of
    // radius 2 makes a box of 4 x 4 x 4 and a radius of about 3.46.
    const engine::Vector3 halfDiagonal = engine::Vector3Scale(engine::Vector3Sub(high, low), 0.5f);
    BoundingSphere& whole = bounds.Root();
    whole.centre = position_;
    whole.radius = engine::Vector3Length(halfDiagonal);
    whole.radiusSquared = whole.radius * whole.radius;
}

bool ClumpWrapperClass::FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) {
    Place();
    // The whole sphere is a cheap first test: when the line misses it, no part is looked at.
    if (!LineNearSphere(start, end, bounds.Root())) {
        return false;
    }
    float best = kNoHitYet;
    const BoundingSphere* nearest = nullptr;
    for (std::int32_t index = 0; index < partCount_; ++index) {
        const BoundingSphere& sphere = *parts_[static_cast<std::size_t>(index)].sphere;
        if (!LineNearSphere(start, end, sphere)) {
            continue;
        }
        // Measured from the line's start to the sphere's centre: of parts at 12 and 7 the one at 7
        // wins, and of equal ones the earlier part.
        const float distance = engine::Vector3Length(engine::Vector3Sub(sphere.centre, start));
        if (distance < best) {
            best = distance;
            nearest = &sphere;
        }
    }
    // A line that meets the whole sphere but no part is a miss, so a model without parts is never
    // hit.
    if (nearest == nullptr) {
        return false;
    }
    TheLineHitList.Add(this, nearest->centre);
    return true;
}

// Stops at the first part met and records nothing, where FindAgainstLine must compare them all.
bool ClumpWrapperClass::HitsLine(const engine::Vector3& start, const engine::Vector3& end) {
    Place();
    if (!LineNearSphere(start, end, bounds.Root())) {
        return false;
    }
    for (std::int32_t index = 0; index < partCount_; ++index) {
        if (LineNearSphere(start, end, *parts_[static_cast<std::size_t>(index)].sphere)) {
            return true;
        }
    }
    return false;
}

void ClumpWrapperClass::AddAllToStateHash(QN_Util::StateHasher& hasher) {
    std::int32_t count = 0;
    for (const ClumpWrapperClass* wrapper = first_; wrapper != nullptr; wrapper = wrapper->next_) {
        // The values the battle set, not the placement copied from them, which is missing or old
        // for a wrapper without a clump.
        hasher.AddFloat(wrapper->position_.x);
        hasher.AddFloat(wrapper->position_.y);
        hasher.AddFloat(wrapper->position_.z);
        hasher.AddFloat(wrapper->heading_);
        hasher.AddFloat(wrapper->pitch_);
        hasher.AddFloat(wrapper->roll_);
        ++count;
    }
    hasher.AddInt32(count);
}

// Moves the spheres at once, so line tests need not wait for a placement; the clump's frame
// follows through a later Update and Place.
void ClumpWrapperClass::Translate(const engine::Vector3& offset) {
    position_ = engine::Vector3Add(position_, offset);
    for (std::int32_t node = 0; node < bounds.Count(); ++node) {
        BoundingSphere* sphere = bounds.GetNode(node);
        sphere->centre = engine::Vector3Add(sphere->centre, offset);
    }
}

void ClumpWrapperClass::SetHeadingFromDirection(const engine::Vector3& direction) {
    heading_ = QN_Util::VectorYaw(direction);
}

void ClumpWrapperClass::RenderAllClumps() {
    for (ClumpWrapperClass* wrapper = first_; wrapper != nullptr; wrapper = wrapper->next_) {
        if (wrapper->clump_ != nullptr) {
            wrapper->Place();
            engine::ClumpRender(wrapper->clump_);
        }
    }
}

void ClumpWrapperClass::EnableSortedDrawingForAllClumps() {
    for (ClumpWrapperClass* wrapper = first_; wrapper != nullptr; wrapper = wrapper->next_) {
        if (wrapper->clump_ != nullptr) {
            InstallSortedDrawing(wrapper->clump_, TreeAlphaSort);
        }
    }
}

void CleanupAllClumps() {
    ClumpWrapperClass* wrapper = ClumpWrapperClass::FirstWrapper();
    while (wrapper != nullptr) {
        // Read before the delete, which frees the object that holds the link.
        ClumpWrapperClass* const next = wrapper->NextWrapper();
        if ((wrapper->GetFlags() & ClumpWrapperClass::InWorld) != 0) {
            WorldDebug("CleanupAllClumps() - Clump %s was still in world.\n", wrapper->ModelName());
            // Taken out here so that the destructor does not report the same clump again.
            wrapper->RemoveFromWorld();
        }
        delete wrapper;
        wrapper = next;
    }
}
