#pragma once

#include "battle/records/Soldier.h"
#include "combat/CombatDraws.h"
#include "combat/FireEffects.h"
#include "tests/combat/EngageFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace combat::test {

// Muzzle effects and sounds, written down: "tracer", "flash 3", "main flash 3", "sound 12 far".
class RecordingEffects : public FireEffects {
public:
    void add_tracer(const engine::Vector3& from, const engine::Vector3& to, float length, std::int32_t weaponClass,
                    std::int32_t weaponInstance) override;
    void add_mount_flash(std::int32_t teamRecord, std::int32_t position, std::int32_t flashType, float scale) override;
    void add_main_gun_flash(std::int32_t teamRecord, std::int32_t flashFrame, std::int32_t flashType,
                            float scale) override;
    void play_sound_at(std::int32_t sound, const engine::Vector3& position, bool farCarrying) override;

    std::vector<std::string> calls;
};

// Shooters engaged by hand, so that only the draws of the shot itself are logged; every line of sight is clear.
class FireTest : public EngageTest {
protected:
    static constexpr std::int32_t kRifle = 2;
    static constexpr float kReach = 300.0f;

    FireTest();
    ~FireTest() override;

    // A man of side 0 whose accuracy factor is 1 against a crouching man, with a rifle of ten rounds loaded.
    battle::soldier& Marksman(float x, float z);
    // A crouching man of side 1 without armour or cover.
    battle::soldier& Target(float x, float z);
    // The shooter's record filled as an engagement leaves it.
    void Aim(battle::soldier& shooter, const battle::soldier& target);
    // Seeds the generator so that its next draw is `value` modulo 1000.
    static void SeedForNextDraw(std::int32_t value);
    std::vector<DrawTally> Tallies() const;

    DrawLog log_;
    RecordingEffects effects_;

private:
    QN_Util::ScopedInstall<decltype(drawLog)> logged_{drawLog, log_};
    QN_Util::ScopedInstall<decltype(fireEffects)> showing_{fireEffects, effects_};
};

} // namespace combat::test
