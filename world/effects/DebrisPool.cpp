/*
 * Keeps the debris files in memory and plays them as short-lived animated models in a fixed set of
 * slots. The constructor reads the bytes once; Spawn then builds a clump and an animation from
 * them without touching the disk, Update ages and poses the pieces, and Remove unloads the clump
 * when the time is up. A slot's animation outlives its clump: it is freed by a later spawn in that
 * slot or by the destructor. Slot state feeds the battle hash, so spawns and updates must come in
 * the same order on every machine.
 */
#include "world/effects/DebrisPool.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "platform/fs/FileSystem.h"
#include "util/StateHash.h"
#include "world/WorldDebug.h"

#include <string>

namespace {

// Room past the file's bytes, as the model reader has always been given.
constexpr std::size_t kSlack = 20;
constexpr float kScaleDivisor = 8.0f;

// The file's bytes and the slack; empty, and logged, when it cannot be read.
std::vector<std::byte> ReadDebrisFile(std::int32_t number, const char* extension) {
    // The files count from 1 while kinds and variants count from 0, so kind 0 is file 01 and kind
    // 4 is file 05.
    const std::string path = "models\\vflags\\exp_debree_0" + std::to_string(number) + extension;
    platform::fs::FilePtr file = platform::fs::OpenFile(path, "rb");
    if (file == nullptr || std::fseek(file.get(), 0, SEEK_END) != 0) {
        WorldDebug("DebrisPool: cannot open %s\n", path.c_str());
        return {};
    }
    const long length = std::ftell(file.get());
    std::rewind(file.get());
    if (length < 0) {
        WorldDebug("DebrisPool: cannot read %s\n", path.c_str());
        return {};
    }
    // The vector starts zeroed, so the slack past the file reads as zeros. Even a file of no
    // length gives 20 bytes; an empty vector therefore means that reading failed.
    std::vector<std::byte> bytes(static_cast<std::size_t>(length) + kSlack);
    if (std::fread(bytes.data(), 1, static_cast<std::size_t>(length), file.get()) != static_cast<std::size_t>(length)) {
        WorldDebug("DebrisPool: cannot read %s\n", path.c_str());
        return {};
    }
    return bytes;
}

// Borrows the bytes without copying them, and its length includes the slack.
engine::StreamMemory MemoryOf(std::vector<std::byte>& bytes) {
    return {bytes.data(), static_cast<std::uint32_t>(bytes.size())};
}

// Only the animation is destroyed; the hierarchy was obtained from the model and is merely
// forgotten.
void FreeAnimation(DebrisPiece& piece) {
    if (piece.animation != nullptr) {
        engine::AnimationDestroy(piece.animation);
    }
    piece.animation = nullptr;
    piece.hierarchy = nullptr;
}

} // namespace

DebrisPool::DebrisPool() {
    for (std::int32_t i = 0; i < kFiles; ++i) {
        models_[static_cast<std::size_t>(i)] = ReadDebrisFile(i + 1, ".dff");
    }
    for (std::int32_t i = 0; i < kFiles; ++i) {
        animations_[static_cast<std::size_t>(i)] = ReadDebrisFile(i + 1, ".anm");
    }
    for (DebrisPiece& piece : pieces_) {
        // One wrapper per slot serves all its spawns; Remove empties it but does not delete it.
        piece.model = std::make_unique<ClumpWrapperClass>();
    }
}

DebrisPool::~DebrisPool() {
    // Another pool may have been installed since, and its pointer must stay.
    if (TheDebris == this) {
        TheDebris = nullptr;
    }
    for (DebrisPiece& piece : pieces_) {
        piece.model.reset();
        FreeAnimation(piece);
    }
}

bool DebrisPool::Spawn(const engine::Vector3& position, float scale, std::int32_t kind, std::int32_t variant) {
    DebrisPiece* free = nullptr;
    for (DebrisPiece& piece : pieces_) {
        if (!piece.inUse) {
            free = &piece;
            break;
        }
    }
    if (free == nullptr) {
        return false;
    }
    DebrisPiece& piece = *free;
    piece.inUse = true;
    piece.position = position;
    // The slot is timed even when its model fails, so that it frees itself.
    piece.time = 0.0f;
    piece.lifetime = kLifetime;
    piece.scale = scale;
    // Both numbers are checked before either indexes an array. A bad variant also stops the spawn
    // here, before a model is built.
    const bool known = kind >= 0 && kind < kFiles && variant >= 0 && variant < kFiles;
    if (!known || models_[static_cast<std::size_t>(kind)].empty()) {
        return false;
    }
    engine::StreamMemory model = MemoryOf(models_[static_cast<std::size_t>(kind)]);
    if (piece.model->CreateFromTemplate(&model, 1, -1) == 0) {
        return false;
    }
    piece.model->AddToWorld();
    piece.model->SetPosition(position);
    piece.model->SetHeading(0.0f);
    // Remove leaves the slot's last animation in place, so it is freed here, before the pointers
    // are overwritten below.
    FreeAnimation(piece);
    std::vector<std::byte>& animationFile = animations_[static_cast<std::size_t>(variant)];
    engine::StreamMemory animation = MemoryOf(animationFile);
    // On this failure the model is already in the world and stays there unanimated until its
    // lifetime ends; the null hierarchy makes Update skip the animation calls.
    if (animationFile.empty() || !piece.model->LoadAnimationFromMemory(&animation)) {
        return false;
    }
    piece.animation = piece.model->GetAnimation();
    piece.hierarchy = piece.model->GetHierarchy();
    if (piece.hierarchy != nullptr) {
        engine::HierarchySetAnimationTime(piece.hierarchy, 0.0f);
    }
    return true;
}

// Does nothing for an idle slot, so a clump is not unloaded twice. The record's values stay as
// they were and still enter the hash.
void DebrisPool::Remove(std::int32_t slot) {
    if (slot < 0 || slot >= kSlots) {
        return;
    }
    DebrisPiece& piece = pieces_[static_cast<std::size_t>(slot)];
    if (piece.inUse) {
        piece.inUse = false;
        piece.model->UnloadClump();
    }
}

void DebrisPool::Update(float stepSeconds) {
    for (std::int32_t slot = 0; slot < kSlots; ++slot) {
        DebrisPiece& piece = pieces_[static_cast<std::size_t>(slot)];
        if (!piece.inUse) {
            continue;
        }
        piece.time += stepSeconds;
        // With steps of 0.1 seconds a piece goes on the 21st, at 2.1 against a lifetime of 2.01.
        if (piece.time >= piece.lifetime) {
            Remove(slot);
            continue;
        }
        if (piece.hierarchy != nullptr) {
            engine::HierarchyAddAnimationTime(piece.hierarchy, stepSeconds);
        }
        if (engine::Clump* clump = piece.model->GetClump()) {
            // A spawn scale of 8 gives a factor of 1, and 4 gives 0.5.
            const float s = piece.scale / kScaleDivisor;
            const engine::Vector3 scale{s, s, s};
            engine::FrameScale(engine::ClumpGetFrame(clump), &scale, engine::MatrixCombinePreConcat);
        }
        if (piece.hierarchy != nullptr) {
            // Comes last, after both the animation time and the clump's frame have changed.
            engine::HierarchyUpdateMatrices(piece.hierarchy);
        }
    }
}

// Counts slots whose model failed too, since they remain taken.
std::int32_t DebrisPool::InUse() const {
    std::int32_t count = 0;
    for (const DebrisPiece& piece : pieces_) {
        count += piece.inUse ? 1 : 0;
    }
    return count;
}

void DebrisPool::AddToStateHash(QN_Util::StateHasher& hasher) const {
    // Idle slots are hashed with the values they last held, so the slot a piece took matters as
    // well as the piece.
    for (const DebrisPiece& piece : pieces_) {
        hasher.AddBool(piece.inUse);
        hasher.AddFloat(piece.position.x);
        hasher.AddFloat(piece.position.y);
        hasher.AddFloat(piece.position.z);
        hasher.AddFloat(piece.scale);
        hasher.AddFloat(piece.time);
        hasher.AddFloat(piece.lifetime);
    }
}
