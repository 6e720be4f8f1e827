#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"
#include "util/String.h"

#include <cstdint>
#include <deque>

namespace battle {

// The 43 kinds of battle event: side events 0-10, group events 11-34, soldier events 35-39, vehicle events 40-42.
namespace battle_message {
constexpr std::int32_t kBattleBegun = 0;
constexpr std::int32_t kBattleEnded = 1;
constexpr std::int32_t kLocationCaptured = 2;
constexpr std::int32_t kLocationLost = 3;
constexpr std::int32_t kAllLocationsCaptured = 4;
constexpr std::int32_t kArtilleryCalledIn = 5;
constexpr std::int32_t kAirAttackCalledIn = 6;
constexpr std::int32_t kNavalBarrageCalledIn = 7;
constexpr std::int32_t kArtilleryIncoming = 8;
constexpr std::int32_t kAirAttackIncoming = 9;
constexpr std::int32_t kNavalBarrageIncoming = 10;
constexpr std::int32_t kGroupBroken = 11;
constexpr std::int32_t kGroupRouted = 12;
constexpr std::int32_t kGroupRallied = 13;
constexpr std::int32_t kGroupSurrendered = 14;
constexpr std::int32_t kGroupBerserk = 15;
constexpr std::int32_t kGroupNoLongerBerserk = 16;
constexpr std::int32_t kGroupDestroysTarget = 17;
constexpr std::int32_t kGroupDestroyed = 18;
constexpr std::int32_t kGroupUnderFire = 19;
constexpr std::int32_t kGroupTakingLosses = 20;
constexpr std::int32_t kGroupTriggeredMine = 21;
constexpr std::int32_t kGroupAtObjective = 22;
constexpr std::int32_t kGroupDefending = 23;
constexpr std::int32_t kGroupAmbushing = 24;
constexpr std::int32_t kGroupHiding = 25;
constexpr std::int32_t kOrderedAssault = 26;
constexpr std::int32_t kOrderedMove = 27;
constexpr std::int32_t kOrderedSneak = 28;
constexpr std::int32_t kOrderedDeploy = 29;
constexpr std::int32_t kOrderedDefend = 30;
constexpr std::int32_t kOrderedAmbush = 31;
constexpr std::int32_t kOrderedHide = 32;
constexpr std::int32_t kOrderedAttack = 33;
constexpr std::int32_t kOrderedSmoke = 34;
constexpr std::int32_t kWounded = 35;
constexpr std::int32_t kIncapacitated = 36;
constexpr std::int32_t kDead = 37;
constexpr std::int32_t kLowOnAmmo = 38;
constexpr std::int32_t kOutOfAmmo = 39;
constexpr std::int32_t kVehicleDamaged = 40;
constexpr std::int32_t kVehicleImmobilized = 41;
constexpr std::int32_t kVehicleDestroyed = 42;

constexpr std::int32_t kCount = 43;
constexpr std::int32_t kMaxImportance = 4;
constexpr std::int32_t kNationalities = 5;
} // namespace battle_message

// One line for the message panel.
struct BattleTextMessage {
    QN_Util::String text;
    // Counts the accepted messages of the whole run from 0.
    std::int32_t sequence_number = 0;
    // kNone for side events.
    GroupIndex group_index = kNone;
    std::int32_t importance = 0;
};

// A spoken cue kept for later playing. Play never queues one (cues play at once); the record and its queue are kept
// for the panel's peek and pop.
struct BattleVoiceCue {
    BattleVoiceCue() = default;
    // Takes the next number of its own run-wide counter only for a level of 0-4.
    BattleVoiceCue(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position, std::uint8_t flag,
                   std::int32_t level);

    std::int32_t sequence_number = 0;
    std::int32_t cue = 0;
    std::int32_t nationality = kNone;
    engine::Vector3 position{};
    std::uint8_t flag = 0;
    std::int32_t level = 0;
};

// The queue's voice cues play one of the cue's variants through the sound system while the battle runs; a test
// installs a listener here to hear them in its place.
class VoiceCues {
public:
    virtual ~VoiceCues() = default;
    virtual void play(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position,
                      std::uint8_t flag) = 0;
};

inline QN_Util::Installed<VoiceCues> voiceCues;

// Hears every event the battle posts, for either side, with the line it makes whether this machine shows that line
// or not: the headless runner's message log listens here.
class BattleEventLog {
public:
    virtual ~BattleEventLog() = default;
    // `subject` is the index of what the event concerns: the side, group, soldier or team record, by its type.
    virtual void heard(std::int32_t type, std::int32_t subject, Side side, const QN_Util::String& line) = 0;
};

inline QN_Util::Installed<BattleEventLog> battleEventLog;

// Turns battle events into a text for the player they concern and a voice cue played at the unit, for either side
// (the player hears enemy units near him too). The texts wait here until the message panel pops them; they depend
// on this machine's own side, so they are no part of the battle's hash.
class BattleMessageQueue {
public:
    BattleMessageQueue() = default;
    BattleMessageQueue(const BattleMessageQueue&) = delete;
    BattleMessageQueue& operator=(const BattleMessageQueue&) = delete;

    // Each answers false, doing nothing, for a type outside its range or an index naming nothing of the installed
    // battle.
    bool PostSideEvent(std::int32_t type, Side side);
    bool PostGroupEvent(std::int32_t type, GroupIndex group);
    bool PostSoldierEvent(std::int32_t type, SoldierIndex soldier);
    bool PostVehicleEvent(std::int32_t type, TeamRecordIndex record);
    // False, queuing nothing, for a group index that is neither kNone nor a group of the battle, or an importance
    // outside 0-4.
    bool PostText(const QN_Util::String& text, GroupIndex group, std::int32_t importance);
    // False for a nationality outside 0-4; otherwise the sound system plays one of the cue's variants while the
    // battle runs.
    bool PlayVoiceCue(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position, std::uint8_t flag);

    // The oldest text; false, leaving the outputs alone, when there is none.
    bool PopMessage(QN_Util::String& text, GroupIndex& group, std::int32_t& importance);
    bool PeekMessage(QN_Util::String& text, GroupIndex& group, std::int32_t& importance) const;
    bool PopVoiceCue(BattleVoiceCue& cue);
    bool PeekVoiceCue(BattleVoiceCue& cue) const;
    void ClearMessages();
    void ClearVoiceCues();

private:
    std::deque<BattleTextMessage> texts_;
    std::deque<BattleVoiceCue> cues_;
};

// To the running battle's queue; nothing while no battle runs.
void post_side_event(std::int32_t type, Side side);
void post_group_event(std::int32_t type, GroupIndex group);
void post_soldier_event(std::int32_t type, SoldierIndex soldier);
void post_vehicle_event(std::int32_t type, TeamRecordIndex record);

} // namespace battle
