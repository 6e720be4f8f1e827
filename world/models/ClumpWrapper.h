#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Updateable.h"
#include "util/StateHash.h"
#include "world/collide/Collideable.h"

#include <array>
#include <cstdint>

namespace engine {
struct Animation;
struct Atomic;
struct Clump;
struct Hierarchy;
struct StreamMemory;
} // namespace engine

// One collision part of a placed model: an atomic of its clump (not owned) and the sphere around it, a child of the
// model's whole sphere.
struct ClumpPart {
    engine::Atomic* atomic = nullptr;
    BoundingSphere* sphere = nullptr;
};

// One placed model of the battlefield: a clump read from a model file, put where its position and heading, pitch
// and roll said at the latest early update pass once the view or a line test asks for it, and hit-tested through
// spheres around chosen atomics. Every live wrapper is in one list, newest first; owners delete their wrappers, and
// CleanupAllClumps frees whatever is left at shut-down.
class ClumpWrapperClass : public Collideable, public shell::Updateable {
public:
    static constexpr std::int32_t kMaxParts = 528;
    static constexpr std::size_t kNameSize = 80;
    // Part modes: no parts; no parts and every atomic drawn sorted as translucent; the atomics tagged 2000 (or every
    // atomic when none is). Any other mode makes every atomic a part.
    static constexpr std::int32_t kPartsNone = 101;
    static constexpr std::int32_t kPartsNoneTranslucent = 102;
    static constexpr std::int32_t kPartsTagged = 2;
    static constexpr std::int32_t kPartsAtomics = -1;
    // The tag that makes an atomic a part, hidden from the engine's drawing and collision.
    static constexpr long kPartTag = 2000;

    enum Flags : std::uint32_t {
        InWorld = 0x1,
        AllTranslucent = 0x2,
    };

    ClumpWrapperClass();
    ~ClumpWrapperClass() override;

    // 1 when the file gave a clump, which is then in the world with its parts; 0 leaves the wrapper empty.
    std::int32_t LoadClump(const char* fileName, std::int32_t partMode);
    // The same from a model image in memory, freed unless `keepBuffer`; no name is kept.
    std::int32_t CreateFromTemplate(engine::StreamMemory* model, std::uint8_t keepBuffer, std::int32_t partMode);
    // Out of the world and destroyed, with the hierarchy it held. The animation it played is forgotten too: the
    // caller took it (GetAnimation) to free, and a wrapper still naming it would have it freed a second time.
    void UnloadClump();
    // Out of the world and destroyed; the parts and the name stay as they were.
    void DestroyClump();
    void AddToWorld();
    void RemoveFromWorld();
    // The animation of an ".anm" file, or of the animation chunk of a memory block, set playing on the clump's
    // hierarchy. False when none could be read; the previous animation then stays. The caller frees the animation
    // (GetAnimation) once the clump no longer plays it.
    bool LoadAnimation(const char* fileName);
    bool LoadAnimationFromMemory(const engine::StreamMemory* memory);

    void SetPosition(const engine::Vector3& position) { position_ = position; }
    const engine::Vector3& GetPosition() const { return position_; }
    void SetHeading(float radians) { heading_ = radians; }
    float GetHeading() const { return heading_; }
    void SetPitch(float radians) { pitch_ = radians; }
    float GetPitch() const { return pitch_; }
    void SetRoll(float radians) { roll_ = radians; }
    float GetRoll() const { return roll_; }
    engine::Vector3 GetForward() const;
    engine::Vector3 GetRight() const;
    float GetRadius() const { return bounds.Root().radius; }
    // The pitch (or roll) that lines a model up from a to b: minus b's elevation seen from a.
    static float PitchFromPoints(const engine::Vector3& a, const engine::Vector3& b);
    static float RollFromPoints(const engine::Vector3& a, const engine::Vector3& b);

    // Early pass only, while the network runs: takes the position, the angles and the world's origin the clump is
    // to be placed at. The placing itself (the clump's frame, then the part spheres) waits for a reader: the view
    // before it draws (PlaceAllClumps), or a line test. The simulation reads no placed frame, so it never pays for
    // frames nobody looks at.
    void Update(float stepSeconds) override;
    // The clump's frame and the part spheres from the latest early pass's placement; nothing when already placed.
    void Place();
    static void PlaceAllClumps();
    void UpdateBounds() override;
    // Records the centre of the nearest part the line passes, not where it crosses.
    bool FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) override;
    bool HitsLine(const engine::Vector3& start, const engine::Vector3& end) override;

    engine::Clump* GetClump() const { return clump_; }
    // The model file it was loaded from; empty for models made from memory and after an unload.
    const char* ModelName() const { return name_.data(); }
    std::uint32_t GetFlags() const { return flags_; }
    std::int32_t PartCount() const { return partCount_; }
    const ClumpPart& Part(std::int32_t index) const { return parts_[static_cast<std::size_t>(index)]; }
    engine::Animation* GetAnimation() const { return animation_; }
    engine::Hierarchy* GetHierarchy() const { return hierarchy_; }
    ClumpWrapperClass* NextWrapper() const { return next_; }
    static ClumpWrapperClass* FirstWrapper() { return first_; }

    // The position and the angles of every live wrapper, newest first: the list's order is the order of creation,
    // which the battle fixes alike on every machine. The flags are the machine's own view and stay out.
    static void AddAllToStateHash(QN_Util::StateHasher& hasher);

    // Present but not called in play.
    void Translate(const engine::Vector3& offset);
    void AddHeading(float delta) { heading_ += delta; }
    void AddPitch(float delta) { pitch_ += delta; }
    void AddRoll(float delta) { roll_ += delta; }
    void SetHeadingFromDirection(const engine::Vector3& direction);
    static void RenderAllClumps();
    static void EnableSortedDrawingForAllClumps();

private:
    // Steps 1, 3 and 4 of a load: empty, read, in the world with its bounds. False when no clump came.
    bool TakeClump(engine::Clump* clump);
    void EmptyWrapper();
    void DestroyOwnClump();
    void MakeParts(std::int32_t partMode);
    void MakeAtomicParts();
    // False when no atomic carries the part tag.
    bool MakeTaggedParts();
    bool AddPart(engine::Atomic* atomic);
    void SetUpParts();
    void BindAnimation(engine::Animation* animation);

    ClumpWrapperClass* next_;
    std::array<char, kNameSize> name_{};
    engine::Clump* clump_ = nullptr;
    engine::Vector3 position_{0.0f, 0.0f, 0.0f};
    float heading_ = 0.0f;
    float pitch_ = 0.0f;
    float roll_ = 0.0f;
    std::array<ClumpPart, kMaxParts> parts_{};
    std::int32_t partCount_ = 0;
    engine::Animation* animation_ = nullptr;
    engine::Hierarchy* hierarchy_ = nullptr;
    std::uint32_t flags_ = 0;
    // What the latest early pass asked Place to put the clump at.
    struct Placement {
        engine::Vector3 position{0.0f, 0.0f, 0.0f};
        float heading = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        engine::Vector3 origin{0.0f, 0.0f, 0.0f};
    };
    Placement placement_;
    bool placementDue_ = false;

    static ClumpWrapperClass* first_;
};

// The first animation chunk of a memory block, null when there is none or it is broken.
engine::Animation* read_animation_chunk(const engine::StreamMemory* memory);

// Deletes every wrapper still alive; at shut-down, after everything that owned wrappers is gone.
void CleanupAllClumps();
