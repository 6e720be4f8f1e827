/*
 * Runs a battle's soldiers against a combat link whose answers the test chooses, with a scripted
 * engine device and a clock set by hand. The constructor puts the thinking link in place of the
 * base fixture's recording one, and the destructor undoes this in reverse. Between the two,
 * NewMember adds soldiers and TakeTexts drains the battle's messages.
 */
#include "tests/battle/support/ThinkingCombat.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "engine/core/base/Engine.h"
#include "gamedata/SoldierSideList.h"

#include "tests/engine/core/support/ScriptedDevice.h"

namespace battletest {

std::int32_t ThinkingCombat::set_posture(battle::soldier& member, std::int32_t posture) {
    postures.push_back({member.identity.soldier_index, posture});
    // The posture is applied as well as written down, so whoever reads the soldier next sees the
    // change.
    member.animation.posture = posture;
    return 0;
}

std::int32_t ThinkingCombat::weapon_of_slot(const battle::soldier& member, std::int32_t slot) {
    // A chosen row answers for every slot alike; kNone falls back to the recording link's answer.
    return weaponRow != battle::kNone ? weaponRow : RecordingCombatLink::weapon_of_slot(member, slot);
}

ThinkingTest::ThinkingTest() {
    // Headings are taken with the engine's lengths.
    enginetest::ResetScriptedDevice();
    engine::EngineSetDevice(enginetest::ScriptedDeviceRecord());
    EXPECT_TRUE(enginetest::StartEngineOnScriptedDevice());
    // The plain recording link steps aside for the thinking one.
    battle::combatLink.Remove(combat_);
    battle::combatLink.Install(thinking_);
    QN_Util::gameClock.Install(clock_);
    shell::netServices.Install(clock_);
    // The side lists are global and outlive the test, so they are reset at both ends.
    RV_GameSystem::SideSoldierLists[0].Reset(0);
    RV_GameSystem::SideSoldierLists[1].Reset(1);
}

ThinkingTest::~ThinkingTest() {
    RV_GameSystem::SideSoldierLists[0].Reset(0);
    RV_GameSystem::SideSoldierLists[1].Reset(1);
    shell::netServices.Remove(clock_);
    QN_Util::gameClock.Remove(clock_);
    battle::combatLink.Remove(thinking_);
    // The link belongs to the base fixture, which is destroyed after this body, so it is handed
    // back as it was found.
    battle::combatLink.Install(combat_);
    enginetest::ShutDownEngine();
    engine::EngineSetDevice(nullptr);
}

battle::soldier& ThinkingTest::NewMember(battle::full_group& group, const engine::Vector3& at, std::int32_t unitId) {
    battle::team& made = NewTeam(group, 1, unitId);
    battle::soldier& member = *made.first_soldier;
    member.position = at;
    RV_GameSystem::SideSoldierLists[static_cast<std::size_t>(group.side)].Append(member);
    return member;
}

std::vector<std::string> ThinkingTest::TakeTexts() {
    std::vector<std::string> texts;
    QN_Util::String text;
    battle::GroupIndex group = battle::kNone;
    std::int32_t importance = 0;
    while (Battle().messages.PopMessage(text, group, importance)) {
        texts.push_back(text.ToChars());
    }
    return texts;
}

} // namespace battletest
