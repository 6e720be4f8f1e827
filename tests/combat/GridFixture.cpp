/*
 * Builds small square battle grids from text maps, for tests of movement, sight and cover.
 * Characters become element kinds in the terrain, the grid is built from that terrain and a shared
 * element table, and the occupancy is built from the finished grid. Each stage reads the one
 * before, so the order in the constructor has to stay. The unit helpers fill in the few fields a
 * test needs and leave the rest at their defaults.
 */
#include "tests/combat/GridFixture.h"

#include "combat/GridRules.h"

#include <map>
#include <stdexcept>

namespace combat::test {

namespace {

struct ElementValues {
    std::int32_t height;
    std::array<std::int32_t, 3> speed; // slots 9-11, also the direct cover values
    std::array<std::int32_t, 4> sight; // slots 17-20
    std::array<std::int32_t, 3> foot;  // slots 24-26: pace percentages (26 also the infantry cost term)
    std::int32_t vehicle;              // slots 27-31
    std::int32_t flags;
};

// Fills records at the index of their kind, not in sequence, so kinds left out of the map keep
// what the table's constructor gave them.
std::unique_ptr<RV_GameSystem::ElementDataBase> MakeElements() {
    auto table = std::make_unique<RV_GameSystem::ElementDataBase>();
    const std::map<std::int32_t, ElementValues> types{
        {kind::kOpen, {0, {50, 60, 70}, {0, 0, 0, 0}, {27, 45, 60}, 50, 0}},
        {kind::kWall, {24, {90, 90, 90}, {0, 0, 0, 0}, {0, 0, 0}, 0, element_flag::kSolid}},
        {kind::kHedge, {16, {70, 70, 80}, {200, 150, 100, 50}, {1, 1, 40}, 30, element_flag::kFlammable}},
        {kind::kHall, {20, {80, 80, 80}, {0, 0, 0, 0}, {1, 1, 60}, 50, element_flag::kVehicleEntry}},
        {kind::kShed, {8, {80, 80, 80}, {0, 0, 0, 0}, {1, 1, 60}, 50, element_flag::kVehicleEntry}},
        {kind::kMine, {0, {50, 60, 70}, {0, 0, 0, 0}, {1, 1, 60}, 50, element_flag::kMined}},
        {kind::kMud, {0, {20, 20, 20}, {0, 0, 0, 0}, {1, 1, 10}, 20, 0}},
        {kind::kBoulder, {40, {90, 90, 90}, {0, 0, 0, 0}, {0, 0, 0}, 0, element_flag::kSolid}},
        {kind::kTrench, {0, {60, 40, 40}, {0, 0, 0, 0}, {1, 1, 60}, 10, 0}},
        {kind::kRough, {0, {40, 50, 60}, {0, 0, 0, 0}, {1, 1, 60}, 40, 0}},
        {kind::kRubble, {8, {60, 60, 60}, {20, 10, 0, 0}, {1, 1, 60}, 0, 0}},
        {kind::kCrater, {0, {60, 50, 50}, {0, 0, 0, 0}, {1, 1, 60}, 40, 0}},
    };
    for (const auto& [type, v] : types) {
        RV_GameSystem::ElementRecord& record = table->records[static_cast<std::size_t>(type)];
        record[element_slot::kHeight] = v.height;
        for (std::size_t i = 0; i < 3; ++i) {
            record[element_slot::kSpeed + i] = v.speed[i];
            record[element_slot::kFootPass + i] = v.foot[i];
        }
        for (std::size_t i = 0; i < 4; ++i) {
            record[element_slot::kSightCost + i] = v.sight[i];
        }
        // One value serves all mobility classes, so this table cannot show a difference between
        // them.
        for (std::size_t i = 0; i < kMobilityClasses; ++i) {
            record[element_slot::kVehicleValue + i] = v.vehicle;
        }
        record[element_slot::kFlags] = v.flags;
    }
    // Set outright and not taken from the map above, so adding a kind there does not change it.
    table->count = 60;
    return table;
}

std::uint8_t TypeOf(char c) {
    static const std::map<char, std::int32_t> types{
        {'.', kind::kOpen},   {'#', kind::kWall},  {'h', kind::kHedge},  {'H', kind::kHall},
        {'s', kind::kShed},   {'M', kind::kMine},  {'m', kind::kMud},    {'O', kind::kBoulder},
        {'t', kind::kTrench}, {'r', kind::kRough}, {'o', kind::kRubble}, {'c', kind::kCrater},
    };
    const auto found = types.find(c);
    if (found == types.end()) {
        // A mistyped map character stops the test here instead of turning into some other ground.
        throw std::invalid_argument(std::string("no element for map character ") + c);
    }
    return static_cast<std::uint8_t>(found->second);
}

} // namespace

const RV_GameSystem::ElementDataBase& FixtureElements() {
    // Built on the first call and kept until the program ends, so grids may hold a plain pointer
    // to it. All fixtures share it, hence the const.
    static const std::unique_ptr<RV_GameSystem::ElementDataBase> table = MakeElements();
    return *table;
}

// The string's index is x and the character's place in it is z, so map[0][1] lies at x 0, z 1. The
// number of strings sets both sides: each string needs at least that many characters, and further
// ones are ignored.
void LayMap(TerrainLogicGrid& terrain, const std::vector<std::string>& map) {
    const auto n = static_cast<std::int32_t>(map.size());
    terrain.Allocate(n, n, {0.0f, 0.0f, 0.0f});
    for (std::int32_t x = 0; x < n; ++x) {
        for (std::int32_t z = 0; z < n; ++z) {
            terrain.GetCell(x, z)->bytes[0] = TypeOf(map[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)]);
        }
    }
}

GridFixture::GridFixture(const std::vector<std::string>& map) {
    const auto n = static_cast<std::int32_t>(map.size());
    LayMap(terrain, map);
    grid.elements = &FixtureElements();
    std::string message;
    // The size must be set before the cells are built, and the short circuit skips the building
    // when that fails. Either failure leaves its reason in the message, which the exception
    // carries on.
    if (grid.init_size(n, n, message) == 0 || !grid.build_cells(terrain, nullptr, message)) {
        throw std::runtime_error(message);
    }
    // The grid points to the fixture's own terrain, so it must not be used after the fixture is
    // gone.
    grid.terrain = &terrain;
    occupancy.Build(grid);
}

// The size must not be negative, since the cast would turn it into an enormous count.
std::vector<std::string> OpenMap(std::int32_t n) {
    return std::vector<std::string>(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
}

GridUnit Infantry(std::int32_t side, std::int32_t cell) {
    GridUnit unit;
    unit.side = side;
    unit.cell = cell;
    return unit;
}

GridUnit Vehicle(std::int32_t side, std::int32_t cell, std::int32_t kind) {
    // Starts from the infantry unit, so a change to its fields reaches vehicles too.
    GridUnit unit = Infantry(side, cell);
    unit.kind = kind;
    unit.crewLifeState = 1;
    return unit;
}

} // namespace combat::test
