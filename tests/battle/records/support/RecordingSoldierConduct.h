#pragma once

#include "battle/records/SoldierConduct.h"

#include <cstdint>
#include <string>
#include <vector>

namespace battletest {

// The soldier's conduct as movement and engagement see it: every call is written down ("place 3", "queue 3 21",
// ...), the stand-in's placing, queueing and route clearing still happen so the records move, and the other answers
// are the test's to choose.
class RecordingSoldierConduct : public battle::SoldierConduct {
public:
    RecordingSoldierConduct() { battle::soldierConduct.Install(*this); }
    ~RecordingSoldierConduct() override { battle::soldierConduct.Remove(*this); }
    RecordingSoldierConduct(const RecordingSoldierConduct&) = delete;
    RecordingSoldierConduct& operator=(const RecordingSoldierConduct&) = delete;

    void place(battle::soldier& member, const engine::Vector3& point, float heading) override;
    void queue_action(battle::soldier& member, std::int32_t type, std::int32_t animationNumber, std::int32_t value,
                      std::int32_t flag) override;
    std::int32_t turn_towards(battle::soldier& member, const engine::Vector3& point, std::int32_t mode) override;
    std::int32_t choose_cover_position(battle::soldier& member, engine::Vector3& point, std::int32_t size,
                                       float heading, std::int32_t postureIndex,
                                       std::int32_t footprintArgument) override;
    std::int32_t relation_to_cell_occupant(battle::soldier& member, std::int32_t cell) override;
    bool restart_orders(battle::soldier& member) override;
    bool stop_moving(battle::soldier& member) override;
    void clear_path(battle::soldier& member) override;
    bool can_see_soldier(const battle::soldier& member, const battle::soldier& other) override;
    bool can_see_point(const battle::soldier& member, const engine::Vector3& point) override;

    std::vector<std::string> calls;
    // The answers.
    std::int32_t turnTime = 0;
    bool seesSoldiers = false;
    bool seesPoints = false;
    std::int32_t relation = 0;
    bool restarts = false;
};

} // namespace battletest
