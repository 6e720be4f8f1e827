/*
 * Keeps a flag on each victory location and follows who holds the ground under it. The calls have
 * an order: LoadLocations fills the slots in map cells, then MarkOnGrid, once, turns those
 * positions into world units in place and loads the models, and Update runs from then on. Each
 * flag has two owners: owner is the last answer of the square grid and drives the side events,
 * while shownOwner picks the model files. The battle is reached through the installed
 * VictoryFlagLinks; without it the flags still turn and sway.
 */
#include "world/effects/VictoryFlagPool.h"

#include "engine/core/frame/Frame.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "gamedata/Campaign.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/WorldDebug.h"
#include "world/effects/VictoryFlagLinks.h"
#include "world/terrain/SnapToGround.h"

#include <numbers>
#include <string>

namespace {

constexpr const char* kFolder = "models\\vflags\\";
constexpr std::uint32_t kHeadingDraws = 200;
constexpr std::int32_t kSecondSetAbove = 2;
// A map cell is 10 world units, 4 x 4 cells of the battle grid; a flag stands in its middle, one unit sunk.
constexpr float kMapCellSize = 10.0f;
constexpr std::int32_t kGridCellsPerMapCell = 4;
constexpr float kSunk = 1.0f;
// Every vehicle mobility class is kept off the flag's cells.
constexpr std::uint8_t kNoVehicles = 0x01 | 0x02 | 0x04 | 0x08 | 0x10;
constexpr float kModelScale = 1.3f;

// The name is built from the shown owner and the model set: owner 2 with a point value of 3 gives
// vflag_21, with a value of 2 vflag_20. The model and its animation differ only in the extension.
std::string FlagFile(const VictoryFlag& flag, const char* extension) {
    return std::string(kFolder) + "vflag_" + std::to_string(flag.shownOwner) +
           (flag.heightClassSource > kSecondSetAbove ? "1" : "0") + extension;
}

// Folds any owner other than 0 and 1 into neutral, so an unexpected value cannot produce a file
// name of its own.
std::int32_t ShownOf(std::int32_t owner) {
    return owner == 0 || owner == 1 ? owner : VictoryFlagLinks::kNeutral;
}

// The animation belongs to the flag and is destroyed here; the hierarchy comes from the model, so
// its pointer is merely dropped. Clearing both makes a second call harmless.
void FreeAnimation(VictoryFlag& flag) {
    if (flag.animation != nullptr) {
        engine::AnimationDestroy(flag.animation);
    }
    flag.animation = nullptr;
    flag.hierarchy = nullptr;
}

// Takes the flag's square and marks the battle-grid cells around it.
void MarkGrids(VictoryFlagLinks& links, VictoryFlag& flag, std::int32_t x, std::int32_t z) {
    // The square grid's squares are the map's cells: x counts its rows as it counts the battle grid's.
    const std::int32_t squareColumns = links.GridColumns() / kGridCellsPerMapCell;
    // With 80 battle-grid columns there are 20 squares to a row, so x 3 and z 5 give square 65.
    const std::int32_t square = squareColumns * x + z;
    // The test on z matters by itself: with 20 columns, x 3 and z 20 would give 80, which is the
    // square of x 4 and z 0. Without grids the column count is 0 and the test fails for every
    // flag.
    const bool onSquares = x >= 0 && z >= 0 && z < squareColumns && square < links.SquareCount();
    if (onSquares) {
        flag.square = square;
        links.SetSquareOwner(flag.square, flag.owner);
    }
    // The battle-grid cells around the one under the flag's middle.
    const std::int32_t row = x * kGridCellsPerMapCell + kGridCellsPerMapCell / 2;
    // Map cell 3, 5 has its middle at row 14, column 22, so rows 13 to 15 and columns 21 to 23 are
    // marked, which stays inside that map cell's own 4 x 4 block.
    const std::int32_t column = z * kGridCellsPerMapCell + kGridCellsPerMapCell / 2;
    for (std::int32_t dr = -1; dr <= 1; ++dr) {
        for (std::int32_t dc = -1; dc <= 1; ++dc) {
            const std::int32_t r = row + dr;
            const std::int32_t c = column + dc;
            // MarkOccupancy relies on its caller for the bounds. Cells are tested one by one,
            // independently of whether the flag got a square.
            if (r >= 0 && r < links.GridRows() && c >= 0 && c < links.GridColumns()) {
                links.MarkOccupancy(r, c, kNoVehicles);
            }
        }
    }
}

} // namespace

// Divides a full turn by the remainder instead of scaling it, so headings crowd towards 0: a draw
// of 204 leaves 4 and gives 1.57, a draw of 201 leaves 1 and gives the full 6.28.
float VictoryFlagPool::HeadingOfDraw(std::uint32_t draw) {
    const std::uint32_t n = draw % kHeadingDraws;
    return n == 0 ? 0.0f : 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
}

VictoryFlagPool::VictoryFlagPool() {
    // All 40 slots get a model wrapper and a draw, however many locations the battle has. The
    // generator thus always advances by the same amount, and later code can use flag.model without
    // a null test.
    for (VictoryFlag& flag : flags_) {
        flag.model = std::make_unique<ClumpWrapperClass>();
        // Raised once for each RandomNext, so the counter keeps step with the generator.
        ++QN_Util::EngineRandDrawCount;
        flag.heading = HeadingOfDraw(engine::RandomNext());
    }
}

VictoryFlagPool::~VictoryFlagPool() {
    if (TheVictoryFlags == this) {
        TheVictoryFlags = nullptr;
    }
    for (VictoryFlag& flag : flags_) {
        // The model goes first, while the animation it may be playing still exists.
        flag.model.reset();
        FreeAnimation(flag);
    }
}

std::int32_t VictoryFlagPool::LoadLocations() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return 0;
    }
    const std::int32_t locations = campaign->GetVictoryLocationCount();
    if (locations > kSlots) {
        WorldDebug("VictoryFlagPool: %d victory locations, flags on the first %d only\n", locations, kSlots);
    }
    count_ = std::min(locations, kSlots);
    const VictoryFlagLinks* links = victoryFlagLinks.Get();
    for (std::int32_t i = 0; i < count_; ++i) {
        VictoryFlag& flag = flags_[static_cast<std::size_t>(i)];
        const RV_GameSystem::MapCell& cell = campaign->GetVictoryLocationPosition(i);
        // Column becomes x and row becomes z, still as whole map cells; the height is found later,
        // in MarkFlag.
        flag.position = {static_cast<float>(cell.column), 0.0f, static_cast<float>(cell.row)};
        flag.heightClassSource = campaign->GetVictoryLocation(i).pointValue;
        // Both owners start from the map, so the first update posts an event only if the square's
        // owner differs from it.
        flag.owner = flag.shownOwner =
            links != nullptr ? links->CellOwner(cell.column, cell.row) : VictoryFlagLinks::kNeutral;
    }
    return 0;
}

void VictoryFlagPool::MarkFlag(VictoryFlag& flag) {
    // The cell numbers have to be taken before the position is converted below.
    const auto x = static_cast<std::int32_t>(flag.position.x);
    const auto z = static_cast<std::int32_t>(flag.position.z);
    flag.square = kNoSquare;
    if (VictoryFlagLinks* links = victoryFlagLinks.Get()) {
        MarkGrids(*links, flag, x, z);
    }
    // Cell 3 becomes 35, the middle of the stretch from 30 to 40.
    flag.position.x = flag.position.x * kMapCellSize + kMapCellSize / 2;
    flag.position.z = flag.position.z * kMapCellSize + kMapCellSize / 2;
    // Needs x and z in world units, and sinking has to follow it, since snapping sets the height.
    SnapPointToGround(flag.position);
    flag.position.y -= kSunk;
}

// Marking comes first because LoadModel places the model at the converted position, and animations
// come last because they load onto a model. A second call without LoadLocations in between would
// scale the positions again.
void VictoryFlagPool::MarkOnGrid() {
    for (std::int32_t i = 0; i < count_; ++i) {
        MarkFlag(flags_[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 0; i < count_; ++i) {
        LoadModel(flags_[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 0; i < count_; ++i) {
        LoadAnimation(flags_[static_cast<std::size_t>(i)]);
    }
}

void VictoryFlagPool::LoadModel(VictoryFlag& flag) {
    // A result of 0 means the load failed, and nothing is then added or placed.
    if (flag.model->LoadClump(FlagFile(flag, ".dff").c_str(), -1) == 0) {
        return;
    }
    flag.model->AddToWorld();
    // Place and heading are given again after every load, so a flag that changes hands goes on
    // from the angle it had reached.
    flag.model->SetPosition(flag.position);
    flag.model->SetHeading(flag.heading);
}

void VictoryFlagPool::LoadAnimation(VictoryFlag& flag) {
    FreeAnimation(flag);
    // On failure both pointers stay null, and Update then turns the flag without swaying it.
    if (!flag.model->LoadAnimation(FlagFile(flag, ".anm").c_str())) {
        return;
    }
    flag.animation = flag.model->GetAnimation();
    flag.hierarchy = flag.model->GetHierarchy();
    if (flag.hierarchy != nullptr) {
        engine::HierarchySetAnimationTime(flag.hierarchy, 0.0f);
    }
}

void VictoryFlagPool::Update(float stepSeconds) {
    // Ownership is polled only while the battle runs; the turning and swaying below go on
    // regardless.
    if (VictoryFlagLinks* links = victoryFlagLinks.Get(); links != nullptr && links->BattleRunning()) {
        for (std::int32_t i = 0; i < count_; ++i) {
            VictoryFlag& flag = flags_[static_cast<std::size_t>(i)];
            if (flag.square == kNoSquare) {
                continue;
            }
            const std::int32_t o = links->UpdateSquareOwner(flag.square);
            // Passing from side 0 to side 1 posts a loss for 0 and then a capture for 1. Falling
            // back to neutral posts just the loss, and taking a neutral flag just the capture.
            if (o != flag.owner) {
                if (flag.owner != VictoryFlagLinks::kNeutral) {
                    links->PostSideEvent(VictoryFlagLinks::kLost, flag.owner);
                }
                if (o != VictoryFlagLinks::kNeutral) {
                    links->PostSideEvent(VictoryFlagLinks::kCaptured, o);
                }
            }
            flag.owner = o;
            if (ShownOf(o) != flag.shownOwner) {
                // Has to be set before the two loads, which build their file names from it.
                flag.shownOwner = ShownOf(o);
                LoadModel(flag);
                LoadAnimation(flag);
            }
        }
    }
    const engine::Vector3 scale{kModelScale, kModelScale, kModelScale};
    for (std::int32_t i = 0; i < count_; ++i) {
        VictoryFlag& flag = flags_[static_cast<std::size_t>(i)];
        if (flag.hierarchy != nullptr) {
            engine::HierarchyAddAnimationTime(flag.hierarchy, stepSeconds);
        }
        if (engine::Clump* clump = flag.model->GetClump()) {
            engine::FrameScale(engine::ClumpGetFrame(clump), &scale, engine::MatrixCombinePreConcat);
        }
        if (flag.hierarchy != nullptr) {
            engine::HierarchyUpdateMatrices(flag.hierarchy);
        }
        // Added per call and not scaled by stepSeconds, so a full turn takes about 314 updates
        // whatever their length. The heading is not wrapped and keeps growing.
        flag.heading += kTurnPerStep;
        flag.model->SetHeading(flag.heading);
    }
}

// Hashes all the slots, also those past count_, whose headings still reflect the constructor's
// random draws.
void VictoryFlagPool::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(count_);
    for (const VictoryFlag& flag : flags_) {
        hasher.AddFloat(flag.position.x);
        hasher.AddFloat(flag.position.y);
        hasher.AddFloat(flag.position.z);
        hasher.AddInt32(flag.heightClassSource);
        hasher.AddInt32(flag.owner);
        hasher.AddInt32(flag.shownOwner);
        hasher.AddFloat(flag.heading);
        hasher.AddInt32(flag.square);
        // The sway moves the model's hit-tested parts.
        hasher.AddFloat(flag.hierarchy != nullptr ? flag.hierarchy->currentTime : 0.0f);
    }
}
