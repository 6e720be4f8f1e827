/*
 * Switches the crew figures of a vehicle record between drawn, collision only and fully off by
 * overwriting their atomic flags. update_crew_figures picks the rule from the unit's kind and does
 * nothing for a unit that is not visible.
 */
#include "combat/CrewFigures.h"

#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "engine/world/atomic/Atomic.h"
#include "gamedata/TypeTables.h"

#include <cstdint>

namespace combat {
namespace {

constexpr std::int32_t kNoCrewFiguresType = 12018;
constexpr std::uint8_t kShown = engine::AtomicRender | engine::AtomicCollisionTest;
constexpr std::uint8_t kHidden = engine::AtomicCollisionTest;

// The whole flag byte is replaced, not merged, and empty figure places are skipped.
void set_figure_flags(battle::team_record& record, std::uint8_t flags) {
    for (engine::Atomic* figure : record.crew_figures) {
        if (figure != nullptr) {
            figure->object.flags = flags;
        }
    }
}

} // namespace

void set_seat_state(battle::team_record& record, bool on) {
    if (record.vehicle[RV_GameSystem::vehicle_slot::kId] != kNoCrewFiguresType) {
        set_figure_flags(record, on ? kShown : kHidden);
    }
}

void clear_seat_state(battle::team_record& record) {
    if (record.out_of_the_fight()) {
        // Zero takes away the collision test as well, unlike kHidden, which keeps it.
        set_figure_flags(record, 0);
    }
}

void update_crew_figures(const battle::soldier& unit, battle::team_record& record) {
    if (unit.visible == 0) {
        return;
    }
    if (unit.kind == 2) {
        set_seat_state(record, unit.status > 2 || record.hatch_open != 0);
    } else if (unit.kind == 1) {
        clear_seat_state(record);
    }
}

} // namespace combat
