/*
 * Fills the one weapon table that the game code reads: building the fixture clears it and sets the
 * row count, Set writes single columns, and destruction clears it again.
 */
#include "tests/combat/WeaponTableFixture.h"

#include "gamedata/TypeTables.h"

namespace combat_test {
namespace {

void Empty() {
    RV_GameSystem::Weapon_data_base.count = 0;
    RV_GameSystem::Weapon_data_base.records.fill({});
}

} // namespace

WeaponTableFixture::WeaponTableFixture(std::int32_t rows) {
    // Clearing first drops values left from before, since the table outlives each fixture.
    Empty();
    RV_GameSystem::Weapon_data_base.count = rows;
}

WeaponTableFixture::~WeaponTableFixture() {
    Empty();
}

WeaponTableFixture& WeaponTableFixture::Set(std::int32_t row,
                                            std::initializer_list<std::pair<int, std::int32_t>> columns) {
    for (const auto& [column, value] : columns) {
        RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
            value;
    }
    return *this;
}

} // namespace combat_test
