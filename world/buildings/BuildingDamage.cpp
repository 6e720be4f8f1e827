/*
 * Carries a building from its placed model through numbered stage models to rubble. A hit enters
 * through FindNearestBuilding, which adds damage and, past the threshold, calls AdvanceDamage;
 * otherwise it may set the cells burning. Each stage change loads a new file and rebuilds the
 * pieces, so type and radius can change with it. The stage count comes from the files found at
 * set-up.
 */
#include "platform/fs/FileSystem.h"
#include "world/buildings/Building.h"
#include "world/buildings/BuildingElements.h"
#include "world/buildings/BuildingGrid.h"
#include "world/buildings/Buildings.h"
#include "world/collide/Collideable.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

constexpr std::int32_t kUnburntType = 2;
constexpr std::int32_t kLastStageDigit = 9;
constexpr float kNearestLimit = 1000.0f;

// The stage a model name's final "d" and digit give; 0 for a name without them (a digit 0 has no stage before it).
std::int32_t StageOfName(const std::string& name) {
    const std::size_t n = name.size();
    if (n < 2 || std::tolower(static_cast<unsigned char>(name[n - 2])) != 'd' ||
        std::isdigit(static_cast<unsigned char>(name[n - 1])) == 0) {
        return 0;
    }
    // The character's offset from '0' is its value, so a name ending in "d3" gives 3.
    return name[n - 1] - '0';
}

std::string StageFile(const std::string& base, std::int32_t stage) {
    return base + "d" + std::to_string(stage) + ".dff";
}

float SquaredDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The damage with the amount added, truncated; a sum beyond the integer's range (or no number) stays at its limit
// instead of wrapping.
std::int32_t AddDamage(std::int32_t damage, float amount) {
    // The sum is made in float and widened so that the integer limits below compare exactly.
    const double sum = static_cast<double>(static_cast<float>(damage) + amount);
    // Written as a negated test so that a NaN sum also lands here and leaves the damage unchanged.
    if (!(sum > static_cast<double>(std::numeric_limits<std::int32_t>::min()))) {
        return sum != sum ? damage : std::numeric_limits<std::int32_t>::min();
    }
    return sum < static_cast<double>(std::numeric_limits<std::int32_t>::max())
               ? static_cast<std::int32_t>(sum)
               : std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::string Building::ModelBase() const {
    std::string name = model->ModelName();
    const std::size_t dot = name.find_last_of('.');
    // A dot followed by a slash belongs to a folder name, not to an extension, and is kept.
    if (dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// Clamping keeps odd tags and high stages inside the table: type 1 at stage 7 reads the last
// column, 300.
std::int32_t Building::Threshold() const {
    const std::int32_t row = std::clamp(type, 0, kTypes - 1);
    const std::int32_t column = std::clamp(stage, 0, kStages - 1);
    return kDamageThresholds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void Building::InitDamageStages() {
    hasDamageModels = false;
    damage = 0;
    stage = 0;
    lastStage = 0;
    std::string base = ModelBase();
    if (const std::int32_t placed = StageOfName(base); placed > 0) {
        // Threshold reads stage, so it is lowered for one call to fetch the damage that leads into
        // the placed stage. A type 0 model ending in "d2" starts with damage 100 and stage 2.
        stage = placed - 1;
        damage = Threshold();
        stage = placed;
        base.erase(base.size() - 2);
    }
    std::int32_t n = stage + 1;
    // The first missing number ends the search: with d1, d2 and d4 present, lastStage is 2. With
    // no further file lastStage equals stage, and the building cannot fall.
    while (n <= kLastStageDigit && platform::fs::FileExists(StageFile(base, n))) {
        hasDamageModels = true;
        ++n;
    }
    lastStage = n - 1;
}

bool Building::AdvanceDamage(std::int32_t stages) {
    if (stage == lastStage) {
        return false;
    }
    std::int32_t next = stage + stages;
    if (next >= lastStage) {
        // Runs before the load because Cells depends on the radius, which BuildPieces then takes
        // from the new model.
        ReduceToRubble();
        next = lastStage;
    }
    std::string base = ModelBase();
    if (stage != 0 && StageOfName(base) != 0) {
        // Drops the old suffix, so that "d1" is replaced by "d2" instead of being followed by it.
        base.erase(base.size() - 2);
    }
    LoadStageModel(next != 0 ? StageFile(base, next) : base + ".dff");
    stage = next;
    return true;
}

void Building::LoadStageModel(const std::string& path) {
    // A stage file that went missing since the set-up counted it leaves the building without model and pieces.
    model->LoadClump(path.c_str(), ClumpWrapperClass::kPartsAtomics);
    model->AddToWorld();
    // The piece table must point at the new clump's atomics; damage is left as it stands.
    BuildPieces();
    model->category = Collideable::CategoryBuilding;
}

std::int32_t Building::MarkCells(std::int32_t marker) {
    if (stage == lastStage || type == kUnburntType) {
        return -1;
    }
    const std::vector<std::int32_t> cells = Cells();
    if (cells.empty()) {
        return -1;
    }
    // Cells are found only on a grid.
    for (const std::int32_t cell : cells) {
        buildingGrid.Get()->SetBurning(cell, true);
    }
    fireMarker = marker;
    return marker;
}

void Building::UnmarkCells() {
    for (const std::int32_t cell : Cells()) {
        buildingGrid.Get()->SetBurning(cell, false);
    }
}

void Building::ReduceToRubble() {
    // Cells returns a finished list, so changing elements during the loop does not alter which
    // cells are visited.
    for (const std::int32_t cell : Cells()) {
        buildingGrid.Get()->SetElement(cell, DestroyedElement(TerrainCellOf(cell)->bytes[0]));
    }
}

// With stage 1 and lastStage 3, two calls advance the model and the third clears the flags and the
// marker.
void Building::BurnStep() {
    if (fireMarker == 0) {
        return;
    }
    if (stage == lastStage) {
        UnmarkCells();
        fireMarker = 0;
        return;
    }
    AdvanceDamage(1);
}

// Picks the closest building whose own radius reaches the point, comparing squares to spare the
// root; on equal distance the lower slot stays.
void FindNearestBuilding(const engine::Vector3& point, float amount, std::int32_t marker) {
    Building* nearest = nullptr;
    float nearestSquared = kNearestLimit * kNearestLimit;
    for (std::int32_t i = 0; i < TheBuildings.count; ++i) {
        Building* building = BuildingAt(i);
        if (building == nullptr) {
            continue;
        }
        const float squared = SquaredDistance(building->position, point);
        if (squared <= building->radius * building->radius && squared < nearestSquared) {
            nearest = building;
            nearestSquared = squared;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    if (amount != 0.0f) {
        nearest->damage = AddDamage(nearest->damage, amount);
        // Damage must exceed the threshold: 38 plus 2.9 truncates to 40, which does not pass 40.
        // However large the hit, it advances one stage, and a hit that passes the threshold sets
        // no fire.
        if (nearest->damage > nearest->Threshold()) {
            nearest->AdvanceDamage(1);
            return;
        }
    }
    if (marker != 0) {
        nearest->MarkCells(marker);
    }
}
