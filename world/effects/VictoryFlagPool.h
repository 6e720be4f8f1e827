#pragma once

#include "engine/core/math/Vector.h"
#include "world/models/ClumpWrapper.h"

#include <array>
#include <cstdint>
#include <memory>

namespace QN_Util {
class StateHasher;
}

// A turning flag model on a victory location, showing the side that holds it.
struct VictoryFlag {
    // Map units from LoadLocations, world units after MarkOnGrid.
    engine::Vector3 position{};
    // The location record's third value: above 2 selects the second model set.
    std::int32_t heightClassSource = -1;
    std::int32_t owner = -1;
    std::int32_t shownOwner = 0;
    std::unique_ptr<ClumpWrapperClass> model;
    float heading = 0.0f;
    engine::Animation* animation = nullptr;
    engine::Hierarchy* hierarchy = nullptr;
    // The square grid's square under the flag, or VictoryFlagPool::kNoSquare off the grid (its owner then stays).
    std::int32_t square = -1;
};

// The flags of a loaded battle: made with the battle, filled from its victory locations, announcing captures and
// losses as the squares under them change hands. Owners, squares and headings are simulation state; the models are
// drawn with the engine world.
class VictoryFlagPool {
public:
    static constexpr std::int32_t kSlots = 40;
    static constexpr float kTurnPerStep = 0.02f;
    static constexpr std::int32_t kNoSquare = -1;

    // Each slot draws its start heading from the engine's generator.
    VictoryFlagPool();
    ~VictoryFlagPool();
    VictoryFlagPool(const VictoryFlagPool&) = delete;
    VictoryFlagPool& operator=(const VictoryFlagPool&) = delete;

    // The current campaign's victory locations with their map owners; at most kSlots, the rest logged. Always 0;
    // without a campaign nothing changes.
    std::int32_t LoadLocations();
    // Owners into the square grid, the cells under each flag marked for vehicles, positions into world units on the
    // ground; then the models and their animations.
    void MarkOnGrid();
    void Update(float stepSeconds);

    // A draw from the engine's generator as a start heading; a draw of 0 (which would divide by zero) gives 0.
    static float HeadingOfDraw(std::uint32_t draw);
    std::int32_t Count() const { return count_; }
    const VictoryFlag& Flag(std::int32_t slot) const { return flags_[static_cast<std::size_t>(slot)]; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    void LoadModel(VictoryFlag& flag);
    void LoadAnimation(VictoryFlag& flag);
    void MarkFlag(VictoryFlag& flag);

    std::array<VictoryFlag, kSlots> flags_{};
    std::int32_t count_ = 0;
};

// The loaded battle's flags; null while no battle holds them.
inline VictoryFlagPool* TheVictoryFlags = nullptr;
