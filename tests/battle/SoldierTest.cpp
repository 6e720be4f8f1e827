/*
 * Checks the soldier record itself: what goes into an object stream and comes back, what a copy
 * keeps, which weapon slot counts as in use, and how ammunition, medals, orders and queued actions
 * change the record. The stream tests build heap soldiers with Veteran and hand them to an
 * ObjectStream. The plain record tests use a soldier on the stack, while the ammunition and medal
 * tests need the tables of a running battle.
 */
#include "battle/records/Soldier.h"

#include "battle/records/WeaponInstance.h"
#include "gamedata/DatabaseLookups.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/ObjectStream.h"

#include "combat/SoldierAmmunition.h"
#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battletest {
namespace {

using battle::soldier;

// Takes a heap soldier that the caller hands over and does not use again. The result of Serialize
// is not looked at, so a soldier that writes nothing simply gives an empty vector, as the vehicle
// test expects.
std::vector<std::uint8_t> Streamed(soldier* made) {
    QN_Util::ObjectStream stream;
    stream.AddObject(made);
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    return bytes;
}

// The caller owns the result until it goes to a stream. SetName and set_name are different
// setters: name() answers what set_name stored. Most ratings differ from one another, so a shifted
// field would show when read back.
soldier* Veteran(const char* name, std::int32_t group) {
    auto* made = new soldier();
    made->SetName("veteran");
    made->set_name(name);
    made->facts.unit_id = 1002;
    made->identity.group_index = group;
    made->facts.ratings = {3, 1, 2, 3, 4, 5, 6, 7};
    made->facts.action_counts = {1, 0, 0, 4, 1};
    made->facts.medals = {0, 1, 0, 0, 0, 2};
    return made;
}

TEST(SoldierStreamTest, InfantryReadBackInOrderWithTheirPersonalRecords) {
    QN_Util::ObjectStream written;
    // Two men are written so that reading the second one depends on the first having been read to
    // its exact end.
    written.AddObject(Veteran("Ames", 3));
    written.AddObject(Veteran("Brody", 4));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(written.Serialize(bytes));
    // The size worked out beforehand must match the bytes written, so a new streamed field has to
    // be added to both.
    EXPECT_EQ(static_cast<int>(bytes.size()), written.GetSerializedSize());

    QN_Util::ObjectStream read;
    ASSERT_TRUE(read.Parse(bytes));
    ASSERT_EQ(read.GetObjectCount(), 2);
    const auto& second = static_cast<const soldier&>(*read.GetObject(1));
    EXPECT_EQ(second.name(), "Brody");
    EXPECT_EQ(second.identity.group_index, 4);
    EXPECT_EQ(second.facts.unit_id, 1002);
    EXPECT_EQ(second.facts.ratings[7], 7);
    EXPECT_EQ(second.facts.action_counts[3], 4);
    EXPECT_EQ(second.facts.medals[5], 2);
    EXPECT_EQ(second.stream_version, 0);
    EXPECT_EQ(second.owns_world_model, 0);
}

TEST(SoldierStreamTest, AVehicleNeverEntersAStream) {
    soldier* tank = Veteran("Sherman", 1);
    // Kind 2 marks a vehicle. Its size must be 0 as well as its output empty, or the size of the
    // whole stream would not match its bytes.
    tank->kind = 2;
    EXPECT_EQ(tank->GetSerializedSize(), 0);
    EXPECT_TRUE(Streamed(tank).empty());
}

TEST(SoldierStreamTest, ANameTooLongForTheRecordIsCutWhenRead) {
    const std::string longName(300, 'n');
    datakit::ObjectStreamWriter writer;
    writer.Record("soldier", "").Int(0).Int(1002).Int(3).Text(longName);
    // The 19 numbers fill 8 ratings, 5 action counts and 6 medals, so the last one, 18, must land
    // in the final medal.
    for (int k = 0; k < 19; ++k) {
        writer.Int(k);
    }
    const std::string& bytes = writer.Bytes();
    QN_Util::ObjectStream read;
    ASSERT_TRUE(read.Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    const auto& cut = static_cast<const soldier&>(*read.GetObject(0));
    EXPECT_EQ(cut.name(), std::string(27, 'n'));
    // The name is cut to 27 characters, but the reader must still pass over all 300, or the
    // numbers behind it would be read from the wrong place.
    EXPECT_EQ(cut.facts.medals[5], 18);
}

TEST(SoldierStreamTest, TheChecksumFollowsTheStreamedFields) {
    soldier* first = Veteran("Ames", 3);
    soldier* same = Veteran("Ames", 3);
    soldier* other = Veteran("Ames", 4);
    // The position is not streamed, so moving a man must leave his checksum unchanged.
    same->position = {50.0f, 0.0f, 50.0f};
    EXPECT_EQ(first->GetChecksum(), same->GetChecksum());
    EXPECT_NE(first->GetChecksum(), other->GetChecksum());
    std::uint8_t folded = 0;
    // The checksum is the exclusive or of the streamed bytes. A copy goes to the stream because
    // the first man is still needed below and is deleted by this test.
    for (const std::uint8_t byte : Streamed(new soldier(*first))) {
        folded ^= byte;
    }
    EXPECT_EQ(first->GetChecksum(), folded);
    delete first;
    delete same;
    delete other;
}

// A copy keeps name, medals, weapons, ammunition and life state. Medal gains, vehicle value,
// position, heading, orders, queued actions and path start afresh. A new field has to be placed
// deliberately in one group or the other.
TEST(SoldierTest, ACopyKeepsHisLastingDataButNotHisPlaceOnTheField) {
    soldier original;
    original.set_name("Carver");
    original.facts.medals[2] = 1;
    original.facts.gains[2] = 30;
    original.weapons = {4, -1, -1, 1, 0};
    original.ammunition[0][1] = 6;
    original.life_state = battle::kWounded;
    original.position = {10.0f, 1.0f, 12.0f};
    original.heading = 2.0f;
    original.orders.AddPointOrder(false, 0, 1, {1.0f, 0.0f, 1.0f});
    original.queue_action(13, -1, 0, 0);
    original.shot_pending = 1;
    original.vehicle_value = 7;

    const soldier copy(original);
    EXPECT_EQ(copy.name(), "Carver");
    EXPECT_EQ(copy.facts.medals[2], 1);
    EXPECT_EQ(copy.facts.gains[2], 0);
    // The slots are copied as plain indices, so the copy names the same weapon instances as the
    // original.
    EXPECT_EQ(copy.weapons, original.weapons);
    EXPECT_EQ(copy.ammunition[0][1], 6);
    EXPECT_EQ(copy.life_state, battle::kWounded);
    EXPECT_EQ(copy.shot_pending, 1);
    EXPECT_EQ(copy.vehicle_value, 0);
    EXPECT_EQ(copy.position.x, 0.0f);
    EXPECT_EQ(copy.heading, 0.0f);
    EXPECT_EQ(copy.orders.count, 0);
    EXPECT_EQ(copy.pending_actions[0].type, -1);
    EXPECT_EQ(copy.path, nullptr);
    EXPECT_EQ(copy.owns_world_model, 0);
}

TEST(SoldierTest, TheSlotInUseFollowsTheCommonRule) {
    struct Case {
        const char* why;
        std::int32_t forced;
        std::int32_t riding;
        std::uint8_t engaged;
        std::int32_t preferred;
        std::array<std::int32_t, 5> weapons;
        std::int32_t expected;
    };
    // The rules are tried in order: forced slot, slot 0 when riding, the target's slot when
    // engaged, the preferred slot, the first slot with a weapon, and finally 0. The early cases
    // also meet later conditions, so they prove the order. Forced slot 2 wins although the man is
    // riding, engaged and prefers 3, and riding gives 0 even with no weapon there.
    const Case cases[] = {
        {"forced first", 2, 1, 1, 3, {0, 1, 2, 1, 0}, 2},
        {"riding fires slot 0", -1, 1, 1, 3, {-1, 1, 2, 1, 0}, 0},
        {"engaged keeps its slot", -1, 0, 1, 3, {0, 1, 2, 1, 0}, 4},
        {"preferred", -1, 0, 0, 3, {0, 1, 2, 1, 0}, 3},
        {"first armed slot", -1, 0, 0, -1, {-1, -1, 5, 1, 0}, 2},
        {"nothing set up", -1, 0, 0, -1, {-1, -1, -1, -1, -1}, 0},
    };
    for (const Case& c : cases) {
        soldier member;
        member.forced_slot = c.forced;
        member.riding = c.riding;
        member.target.engaged = c.engaged;
        // Set in all cases but expected just once, so a man who is not engaged must ignore an old
        // target slot.
        member.target.slot = 4;
        member.preferred_slot = c.preferred;
        member.weapons = c.weapons;
        EXPECT_EQ(member.slot_in_use(), c.expected) << c.why;
    }
}

class SoldierAmmunitionTest : public BattleTest {};

// The thrown item is used with no weapon instance. With no kind set, the stock of kind 0 falls
// from 2 to 1 to 0 and stays there, and the 5 items of kind 1 are not used in its place.
TEST_F(SoldierAmmunitionTest, AThrownItemWithoutAnyKindSetComesFromKindZero) {
    soldier& thrower = Soldier(Battle().new_soldier(1002, false));
    thrower.forced_slot = battle::kThrownSlot;
    thrower.ammunition[3] = {2, 5, 0, 0, 0};
    EXPECT_EQ(combat::use_ammunition(thrower, nullptr), 1);
    EXPECT_EQ(thrower.ammunition[3][1], 5);
    EXPECT_EQ(combat::use_ammunition(thrower, nullptr), 0);
    EXPECT_EQ(combat::use_ammunition(thrower, nullptr), 0);
    EXPECT_EQ(thrower.ammunition[3][0], 0);
}

TEST_F(SoldierAmmunitionTest, AnEmptyMagazineReloadsFromStockOrGoesIdle) {
    const std::int32_t rifle = RV_GameSystem::FindWeaponIndex(1);
    const std::int32_t perLoad = RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(rifle)][21];
    // A load of one round could not be told apart from the single round left in the gun, so the
    // reload check needs more.
    ASSERT_GT(perLoad, 1);
    soldier& rifleman = Soldier(Battle().new_soldier(1002, false));
    const battle::WeaponInstanceIndex gunIndex = Battle().new_weapon_instance();
    battle::weapon_instance& gun = *battle::weapon_instance_table[static_cast<std::size_t>(gunIndex)];
    gun.weapon_row = rifle;
    gun.flags = battle::weapon_instance::kLoaded;
    gun.loaded_kind = 0;
    gun.next_kind = 0;
    // One round is left, so a single use empties the magazine.
    gun.loaded_rounds = 1;
    rifleman.weapons[0] = gunIndex;
    rifleman.ammunition[0][0] = 1;

    // The last shot takes the one stock unit at once: the answer is the new round count, the stock
    // falls to 0, and action 16 is queued for the reload.
    EXPECT_EQ(combat::use_ammunition(rifleman, &gun), perLoad);
    EXPECT_EQ(rifleman.pending_actions[0].type, 16);
    EXPECT_EQ(rifleman.ammunition[0][0], 0);

    gun.loaded_rounds = 1;
    // With no stock left the gun loses its kind and its loaded flag, and action 1 is queued behind
    // the reload that is still waiting.
    EXPECT_EQ(combat::use_ammunition(rifleman, &gun), 0);
    EXPECT_EQ(gun.loaded_kind, -1);
    EXPECT_FALSE(gun.is_loaded());
    EXPECT_EQ(rifleman.pending_actions[1].type, 1);
    EXPECT_EQ(rifleman.ammunition_of_slot(0, 0), 0);
}

TEST_F(SoldierAmmunitionTest, AMedalRaisesMoraleAndRevokingItTakesTheGainBack) {
    soldier& hero = Soldier(Battle().new_soldier(1002, false));
    // The man also has a record in the carried-over group, and medals must be written to both.
    Battle().carry_over_groups = CarriedGroup(0, kRifleSquad, 1, hero.identity.soldier_index);
    const soldier& carried = *Battle().carry_over_groups->first_soldier;
    hero.facts.ratings[2] = 500;

    hero.award_medal(0);
    EXPECT_EQ(hero.facts.ratings[2], 550);
    EXPECT_EQ(hero.facts.medals[0], 1);
    EXPECT_EQ(carried.facts.medals[0], 1);
    EXPECT_EQ(carried.facts.gains[0], 50);
    // Medal 5 is recorded but leaves morale as it is. Index 6 lies past the six medals and must
    // change nothing.
    hero.award_medal(5);
    hero.award_medal(6);
    EXPECT_EQ(hero.facts.ratings[2], 550);
    EXPECT_EQ(hero.facts.medals[5], 1);

    // Takes back the gain of 50 noted when the medal was given, so 550 returns to 500, and clears
    // the medal in the carried record too.
    hero.revoke_medal(0);
    EXPECT_EQ(hero.facts.ratings[2], 500);
    EXPECT_EQ(carried.facts.medals[0], 0);
}

// The first order's offset counts from where he stands, 100 + 10 = 110, and the next counts from
// the end of the previous one, 110 + 10 = 120. An order around a target may follow a move, but
// nothing is appended behind it, so the fire order replaces the whole list and leaves a count of
// 1.
TEST(SoldierTest, OrdersAppendOnlyBehindAMove) {
    soldier member;
    member.position = {100.0f, 0.0f, 0.0f};
    ASSERT_TRUE(member.add_point_order(true, 0, 1, {10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(member.orders.GetOrder(0).point.x, 110.0f);
    ASSERT_TRUE(member.add_point_order(true, 0, 2, {10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(member.orders.GetOrder(1).point.x, 120.0f);
    ASSERT_TRUE(member.add_around_target_order(true, 3, 3, 90, 20, 90));
    EXPECT_EQ(member.orders.count, 3);
    ASSERT_TRUE(member.add_fire_at_group_order(true, 7, 4, 2));
    EXPECT_EQ(member.orders.count, 1);
}

TEST(SoldierTest, TheQueueTakesOnlyTheFallWhileHeGoesDownAndNothingWhileRiding) {
    soldier member;
    member.queue_action(1, -1, 0, 0);
    member.queue_action(13, -1, 0, 0);
    // Action 1 does not hold its place: the next action takes the front of the queue.
    EXPECT_EQ(member.pending_actions[0].type, 13);
    // In casualty state 6 just action 26 is accepted, so 16 is dropped and 26 comes second.
    member.casualty_state = 6;
    member.queue_action(16, -1, 0, 0);
    member.queue_action(26, -1, 0, 0);
    EXPECT_EQ(member.pending_actions[1].type, 26);
    EXPECT_EQ(member.pending_actions[2].type, -1);
    member.riding = 1;
    member.queue_action(26, -1, 0, 0);
    // Queueing while riding also removes what was waiting, since the 13 that stood first is gone.
    EXPECT_EQ(member.pending_actions[0].type, -1);
}

} // namespace
} // namespace battletest
