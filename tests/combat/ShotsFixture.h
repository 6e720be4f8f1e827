#pragma once

#include "combat/CombatDraws.h"
#include "combat/FireEffects.h"
#include "tests/combat/EngageFixture.h"

#include <string>
#include <vector>

namespace combat::test {

// What the shots show, written down in order ("explosion 3 at 10,20", ...).
class RecordingFireEffects : public FireEffects {
public:
    RecordingFireEffects() { fireEffects.Install(*this); }
    ~RecordingFireEffects() override { fireEffects.Remove(*this); }
    RecordingFireEffects(const RecordingFireEffects&) = delete;
    RecordingFireEffects& operator=(const RecordingFireEffects&) = delete;

    void play_sound_at(std::int32_t sound, const engine::Vector3& position, bool farCarrying) override;
    void add_explosion(std::int32_t weaponRow, const engine::Vector3& point, float size, std::int32_t type,
                       float heading) override;
    void add_smoke(std::int32_t count, const engine::Vector3& point, float size, std::int32_t particles,
                   float smallSize, float largeSize, std::int32_t type) override;
    void launch_grenade(std::int32_t side, const engine::Vector3& from, const engine::Vector3& to,
                        float arcHeight) override;

    std::vector<std::string> calls;
};

// A blast weapon: rows 0-7 of the engagement tests' table.
struct BlastRow {
    std::int32_t weaponClass = 9;
    std::int32_t radius = 0;
    std::int32_t damage = 0;
    std::int32_t impactSound = 0;
    std::int32_t explosionSize = 0;
    std::int32_t id = 0;
};

// The engagement tests' battle with combat's own record link, so that a vehicle group gets a real team record,
// the shot list emptied at both ends, every combat draw logged and the effects recorded.
class ShotsTest : public EngageTest {
protected:
    ShotsTest();
    ~ShotsTest() override;

    void Blast(std::int32_t row, const BlastRow& blast);
    // The data set's tank group of the side at (x, z): the vehicle object and its fit crew aboard, armour and hit
    // weights as the test then sets them.
    battle::team_record& Tank(battle::Side side, float x, float z);
    void SetArmour(battle::team_record& record, std::int32_t armour);
    void SetGroupClass(battle::full_group& group, std::int32_t groupClass);
    // The draws logged since the last call, as "G 123" or "F 45".
    std::vector<std::string> TakeDraws();

    DrawLog draws_;
    RecordingFireEffects effects_;
};

} // namespace combat::test
