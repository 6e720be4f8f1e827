#pragma once

#include "battle/records/BattleMessages.h"
#include "battle/records/Soldier.h"
#include "combat/CombatGrids.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/combat/GridFixture.h"
#include "tests/combat/WeaponTableFixture.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace combat::test {

// A weapon row of the engagement tests: rated by penetration, one round per shot, ten rounds per stock unit, every
// kind reaching `range`.
struct GunRow {
    std::int32_t weaponClass = 4;
    std::int32_t fireMode = 2;
    std::int32_t range = 300;
    // Kinds 0, 1, 2 and 4, at every range step.
    std::array<std::int32_t, 4> penetration{40, 0, 0, 0};
    std::int32_t minimumRange = 0;
    std::int32_t closeUse = 0;
    std::int32_t id = 0;
};

// A battle of the default data set on an open map of 100 x 100 cells (250 units; the ground 5 units up), with the
// grids lent to combat. Each side's soldiers stand in one group whose spotting class the test picks.
class EngageTest : public battletest::BattleTest {
protected:
    static constexpr float kGround = 5.0f;

    EngageTest();
    ~EngageTest() override;

    // An empty battle again on fresh grids of the same map, as at the start of the test.
    void Rebuild();
    // Lays a new map (see GridFixture) under the battle.
    void UseMap(const std::vector<std::string>& map);
    // The grids made afresh on the current map and installed as the battle's.
    void SetUpGrids();
    // A fit, standing soldier of the side at (x, z) on the ground, facing -z (heading 0).
    battle::soldier& Man(battle::Side side, float x, float z);
    void SetSpottingClass(battle::Side side, std::int32_t spottingClass);
    battle::full_group& SideGroup(battle::Side side);
    // Writes the row into the test's weapon table (rows 0-7, empty until written).
    void Gun(std::int32_t row, const GunRow& gun);
    // Gives the soldier's slot 0-2 a weapon instance of the row; `stock` units of the kind.
    void Give(battle::soldier& man, std::int32_t slot, std::int32_t row, std::int32_t kind, std::int32_t stock);
    // What the battle's messages showed this machine's side (the texts, taken off the queue) and played to
    // either side ("cue 24 of 1"), since the last call.
    std::vector<std::string> TakeMessages();
    // What a queue of its own makes of the events `post` gives it: what the battle's shows after the same events.
    std::vector<std::string> MessagesOf(const std::function<void(battle::BattleMessageQueue&)>& post);

    std::unique_ptr<GridFixture> map_;
    CombatGrids grids_;
    // Rows 0-7 are the tests' own; row 8 is the mine's shot that a battle must hold to be created.
    combat_test::WeaponTableFixture weapons_{9};

private:
    class HeardCues : public battle::VoiceCues {
    public:
        void play(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position,
                  std::uint8_t flag) override;

        std::vector<std::string> cues;
    };

    std::vector<std::string> take_all(battle::BattleMessageQueue& queue);

    std::vector<battle::full_group*> groups_{nullptr, nullptr};
    HeardCues heard_;
    QN_Util::ScopedInstall<decltype(battle::voiceCues)> hearing_{battle::voiceCues, heard_};
};

} // namespace combat::test
