/*
 * Checks what the battle's message queue makes of events: the line shown to the local player, its
 * importance and group, and the voice cue played. Each event is posted to the queue, which decides
 * separately on text and cue, so one may come without the other. Fakes for the voice cues, the
 * camera, the options and the players are installed in the program's globals, and the tests read
 * the results from the recorded cues and by popping the queue. Since OnlyText empties the queue,
 * each check starts with no old messages.
 */
#include "battle/records/BattleMessages.h"

#include "battle/records/BattleMessageTexts.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "shell/audio/SoundScene.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/records/support/TwoPlayers.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace battletest {
namespace {

namespace message = battle::battle_message;

struct HeardCue {
    std::int32_t cue;
    std::int32_t nationality;
    engine::Vector3 position;
};

// Records every cue the queue decides to play. Tests look at this list instead of listening for
// sound, and clear it when they need the cue of a single event.
class HeardCues : public battle::VoiceCues {
public:
    void play(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position,
              std::uint8_t /*flag*/) override {
        heard.push_back({cue, nationality, position});
    }

    std::vector<HeardCue> heard;
};

// The camera stands at a position no group or soldier in these tests uses, so a cue played at z 9
// can only have come from here.
class CameraAt : public shell::SoundScene {
public:
    bool BattleRunning() const override { return true; }
    engine::Vector3 CameraPosition() const override { return {7.0f, 8.0f, 9.0f}; }
    float CameraYaw() const override { return 0.0f; }
};

// Group type ids of the data set (allied): a rifle squad, an anti-tank gun (class 9), a half-track (class 12).
constexpr std::int32_t kGunGroup = 4;
constexpr std::int32_t kHalfTrackGroup = 6;

std::string Utf8(const QN_Util::String& text) {
    return text.ToChars();
}

class BattleMessagesTest : public BattleTest {
protected:
    // The local player is side 0 unless a test says otherwise, so events of side 1 are the
    // enemy's.
    BattleMessagesTest() { options_->localSide = 0; }

    battle::BattleMessageQueue& Queue() { return Battle().messages; }

    // The one text the queue holds, nothing when it holds none; fails on more.
    std::optional<std::string> OnlyText(std::int32_t* importance = nullptr, battle::GroupIndex* group = nullptr) {
        QN_Util::String text;
        battle::GroupIndex popGroup = battle::kNone;
        std::int32_t popImportance = -1;
        if (!Queue().PopMessage(text, popGroup, popImportance)) {
            return std::nullopt;
        }
        QN_Util::String more;
        // A second message fails the test but does not stop it. When the queue is empty,
        // PopMessage leaves its arguments alone, so group and importance still belong to the first
        // message.
        EXPECT_FALSE(Queue().PopMessage(more, popGroup, popImportance)) << Utf8(more);
        if (importance != nullptr) {
            *importance = popImportance;
        }
        if (group != nullptr) {
            *group = popGroup;
        }
        return Utf8(text);
    }

    // kNone means no cue was heard at all, which lets a table expect silence in the same column as
    // a cue number.
    std::int32_t LastCue() const { return cues_.heard.empty() ? battle::kNone : cues_.heard.back().cue; }

    // Takes a type id of the data set and looks up its index, as the two need not be equal. The
    // first type value becomes the nationality its cues are heard with, and the centre is the
    // place they are heard at.
    battle::full_group& TypedGroup(std::int32_t typeId, battle::Side side) {
        battle::full_group& group = NewGroup(side);
        group.type_index = RV_GameSystem::FindGroupIndex(typeId);
        group.type_values[0] = 2;
        group.centre = {10.0f, 0.0f, 20.0f};
        return group;
    }

    std::string TypeName(const battle::full_group& group) {
        QN_Util::String name;
        return Utf8(group.get_type_name(name));
    }

    // Each fake is declared before the install that points to it. Members are destroyed in reverse
    // order, so the global is given back before the fake goes away.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    HeardCues cues_;
    QN_Util::ScopedInstall<decltype(battle::voiceCues)> useCues_{battle::voiceCues, cues_};
    battletest::TwoPlayers players_;
    QN_Util::ScopedInstall<decltype(battle::forceManagers)> usePlayers_{battle::forceManagers, players_};
    CameraAt camera_;
    QN_Util::ScopedInstall<decltype(shell::soundScene)> useCamera_{shell::soundScene, camera_};
};

// A barrage called in is read by the side that was posted, an incoming one by the other side, and
// the cue plays in both cases. The start of the battle is read whatever the side, even 5. For side
// -1 there is no side name, which leaves the line with its leading blank.
TEST_F(BattleMessagesTest, SideEventsSpeakToTheSideTheyConcernAndEveryoneHearsTheCue) {
    struct Case {
        std::int32_t type;
        battle::Side side;
        battle::Side localSide;
        bool captureAll;
        const char* text;
        std::int32_t importance;
        std::int32_t cue;
    };
    const Case cases[] = {
        {message::kArtilleryCalledIn, 1, 1, false, "Axis artillery barrage called in!", 2, 38},
        {message::kArtilleryCalledIn, 1, 0, false, nullptr, 0, 38},
        {message::kArtilleryIncoming, 0, 1, false, "Axis artillery barrage incoming!", 3, 37},
        {message::kArtilleryIncoming, 0, 0, false, nullptr, 0, 37},
        {message::kNavalBarrageIncoming, 1, 0, false, "Allied naval barrage incoming!", 3, 41},
        {message::kLocationCaptured, -1, 0, false, nullptr, 0, battle::kNone},
        {message::kLocationLost, 0, 0, false, "Allied forces lost a victory location!", 2, battle::kNone},
        {message::kAllLocationsCaptured, -1, 0, true, " forces captured all victory locations!", 4, battle::kNone},
        {message::kAllLocationsCaptured, 0, 0, false, nullptr, 0, battle::kNone},
        {message::kBattleBegun, 5, 0, false, "The battle has begun!", 1, battle::kNone},
    };
    // The local player's voices are those of his first group.
    TypedGroup(kRifleSquad, 0).type_values[0] = 3;
    for (const Case& c : cases) {
        options_->localSide = c.localSide;
        // The line about all locations captured depends on this option: the two rows for that
        // event differ in it, and without it the event is accepted but silent.
        options_->announceEndCountdown = c.captureAll;
        cues_.heard.clear();
        // True means the event was accepted, not that it was shown: several rows expect true with
        // neither text nor cue.
        EXPECT_TRUE(Queue().PostSideEvent(c.type, c.side)) << c.type;
        std::int32_t importance = -1;
        // Starts at 0 and not kNone, so the later check proves that the pop wrote kNone.
        battle::GroupIndex group = 0;
        const std::optional<std::string> text = OnlyText(&importance, &group);
        if (c.text == nullptr) {
            // The text is only read for the failure message, which is put together when the check
            // fails and a text therefore exists.
            EXPECT_FALSE(text.has_value()) << c.type << ": " << *text;
        } else {
            ASSERT_TRUE(text.has_value()) << c.type;
            EXPECT_EQ(*text, c.text);
            EXPECT_EQ(importance, c.importance) << c.type;
            EXPECT_EQ(group, battle::kNone) << c.type;
        }
        EXPECT_EQ(LastCue(), c.cue) << c.type;
        if (!cues_.heard.empty()) {
            EXPECT_EQ(cues_.heard.back().position.z, 9.0f) << "side cues play at the camera";
            // The rifle squad was given nationality 3 in place of the usual 2, so the value must
            // come from that group.
            EXPECT_EQ(cues_.heard.back().nationality, 3);
        }
    }
}

// The same order event is posted each time and only the morale state changes. State 0 reports the
// order; the others replace it with the reason and add the ignoring text, and the cue changes with
// them. State 9 shares the words of state 1 but has its own cue, 25 instead of 44.
TEST_F(BattleMessagesTest, AnOrderAGroupOutOfMoraleIgnoresSaysWhy) {
    battle::full_group& squad = TypedGroup(kRifleSquad, 0);
    const std::string name = TypeName(squad);
    ASSERT_FALSE(name.empty());
    struct Case {
        std::int32_t state;
        std::string text;
        std::int32_t cue;
    };
    const Case cases[] = {
        {0, name + " ordered to move.", 2},
        {3, name + " is routed.  ignoring order.", 45},
        {1, name + " is broken.  ignoring order.", 44},
        {2, name + " is berserk.  ignoring order.", 46},
        {5, name + " is destroyed.  ignoring order.", 26},
        {9, name + " is broken.  ignoring order.", 25},
    };
    for (const Case& c : cases) {
        squad.orders.morale.state = c.state;
        // An ignored order still counts as an accepted event, so the answer is true for every
        // state.
        EXPECT_TRUE(Queue().PostGroupEvent(message::kOrderedMove, squad.group_index));
        EXPECT_EQ(OnlyText().value_or("(none)"), c.text) << c.state;
        EXPECT_EQ(LastCue(), c.cue) << c.state;
    }
}

// The local side is 0 and the group is on side 1, so no line is queued, while the cue still plays
// with the group's own nationality 2 and at its centre, z 20.
TEST_F(BattleMessagesTest, AnEnemyGroupIsHeardWhereItStandsButNotRead) {
    battle::full_group& enemy = TypedGroup(kRifleSquad, 1);
    EXPECT_TRUE(Queue().PostGroupEvent(message::kGroupBroken, enemy.group_index));
    EXPECT_FALSE(OnlyText().has_value());
    ASSERT_EQ(cues_.heard.size(), 1u);
    EXPECT_EQ(cues_.heard[0].cue, 25);
    EXPECT_EQ(cues_.heard[0].nationality, 2);
    EXPECT_EQ(cues_.heard[0].position.z, 20.0f);
}

// The group class is asked first: crew class 1 gives cue 19 in a half-track but 30 at a gun. Among
// guns the crew class decides, and crew class 3 has no cue, though its lines are still written.
TEST_F(BattleMessagesTest, VehicleCuesFollowTheGroupClassThenTheCrewClass) {
    struct Case {
        std::int32_t groupType;
        std::int32_t crewClass;
        std::array<std::int32_t, 3> cues;
    };
    const Case cases[] = {
        {kHalfTrackGroup, 1, {19, 18, 20}},
        {kGunGroup, 2, {35, 34, 36}},
        {kGunGroup, 1, {30, 30, 31}},
        {kGunGroup, 3, {battle::kNone, battle::kNone, battle::kNone}},
    };
    for (const Case& c : cases) {
        battle::full_group& group = TypedGroup(c.groupType, 0);
        const battle::TeamRecordIndex index = Battle().new_team_record();
        // The new record is filled in by hand. Its group index gives the line its type name, so it
        // must name the group made for this case.
        battle::team_record& record = *battle::team_record_at(index);
        record.group_index = group.group_index;
        record.side = 0;
        record.crew_class = c.crewClass;
        record.nationality = 1;
        for (std::int32_t k = 0; k < 3; ++k) {
            cues_.heard.clear();
            // Adding k relies on the three event numbers following each other: damaged,
            // immobilized, destroyed.
            EXPECT_TRUE(Queue().PostVehicleEvent(message::kVehicleDamaged + k, index));
            EXPECT_EQ(LastCue(), c.cues[static_cast<std::size_t>(k)]) << c.groupType << " crew " << c.crewClass;
            const std::optional<std::string> text = OnlyText();
            // The third event plays its cue but writes no line, unlike the first two.
            if (k == 2) {
                EXPECT_FALSE(text.has_value()) << "a destroyed vehicle has no line";
            } else {
                EXPECT_EQ(text.value_or(""), TypeName(group) + (k == 0 ? " is damaged." : " is immobilized."));
            }
        }
    }
}

// Soldier and group are set apart on purpose. The man stands at z 2 and his squad at z 20, so the
// cue's place shows it follows him, while the queued line carries the squad's index.
TEST_F(BattleMessagesTest, ASoldiersLineGoesWithHisGroupAndHisCueWithHim) {
    battle::full_group& squad = TypedGroup(kRifleSquad, 0);
    battle::soldier& man = Soldier(NewTeam(squad, 1).first_soldier->identity.soldier_index);
    man.set_name("Pvt. Kowalski");
    man.identity.side = 0;
    man.identity.nationality = 0;
    man.position = {1.0f, 0.0f, 2.0f};
    EXPECT_TRUE(Queue().PostSoldierEvent(message::kWounded, man.identity.soldier_index));
    std::int32_t importance = -1;
    battle::GroupIndex group = battle::kNone;
    EXPECT_EQ(OnlyText(&importance, &group).value_or(""), "Pvt. Kowalski is wounded.");
    EXPECT_EQ(importance, 1);
    EXPECT_EQ(group, squad.group_index);
    ASSERT_EQ(cues_.heard.size(), 1u);
    EXPECT_EQ(cues_.heard[0].cue, 24);
    EXPECT_EQ(cues_.heard[0].position.z, 2.0f);

    // A nationality no voices exist for still gives the line.
    man.identity.nationality = 5;
    EXPECT_TRUE(Queue().PostSoldierEvent(message::kOutOfAmmo, man.identity.soldier_index));
    EXPECT_EQ(OnlyText().value_or(""), "Pvt. Kowalski is out of ammo.");
    // Still the one cue from the wound: the second event added a line but no sound, so a missing
    // voice does not refuse the event.
    EXPECT_EQ(cues_.heard.size(), 1u);
}

// The log hears each event posted, of either side, with the line it makes whether shown here or not; a refused one
// it does not hear.
TEST_F(BattleMessagesTest, TheEventLogHearsEveryEventOfEitherSideWithWhatItConcerns) {
    struct Log : battle::BattleEventLog {
        void heard(std::int32_t type, std::int32_t subject, battle::Side side, const QN_Util::String& line) override {
            lines.push_back(std::to_string(type) + " " + std::to_string(subject) + " " + std::to_string(side) + " " +
                            Utf8(line));
        }
        std::vector<std::string> lines;
    } log;
    // Declared after the log, so it is taken out of the global before the log is destroyed.
    const QN_Util::ScopedInstall<decltype(battle::battleEventLog)> logged(battle::battleEventLog, log);
    battle::full_group& enemy = TypedGroup(kRifleSquad, 1);
    battle::soldier& man = Soldier(NewTeam(enemy, 1).first_soldier->identity.soldier_index);
    man.set_name("Gefr. Brandt");
    man.identity.side = 1;
    const std::string squad = TypeName(enemy);
    EXPECT_TRUE(Queue().PostSoldierEvent(message::kDead, man.identity.soldier_index));
    EXPECT_TRUE(Queue().PostGroupEvent(message::kGroupDestroyed, enemy.group_index));
    EXPECT_TRUE(Queue().PostSideEvent(message::kBattleEnded, 0));
    // The soldier count is one past the last valid index. The event is refused, and the list below
    // has no entry for it.
    EXPECT_FALSE(Queue().PostSoldierEvent(message::kDead, Battle().soldier_count));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "37 " + std::to_string(man.identity.soldier_index) + " 1 Gefr. Brandt is dead.",
                             "18 " + std::to_string(enemy.group_index) + " 1 " + squad + " is destroyed.",
                             "1 0 0 " + Utf8(battle::battle_message_text(battle::message_text::kBattleEnded)),
                         }));
}

// An event is refused when its number belongs to another kind of event, or when its subject does
// not exist. Text is refused for an unknown group or an importance outside 0 to 4. A refused call
// must leave nothing behind, neither a line nor a cue.
TEST_F(BattleMessagesTest, EventsOfTheWrongKindOrNamingNothingAreRefused) {
    battle::full_group& squad = TypedGroup(kRifleSquad, 0);
    // Indices count from 0, so the count itself is the first index that names no group.
    const std::int32_t groups = Battle().group_count;
    EXPECT_FALSE(Queue().PostGroupEvent(message::kGroupBroken, groups));
    EXPECT_FALSE(Queue().PostGroupEvent(message::kNavalBarrageIncoming, squad.group_index));
    EXPECT_FALSE(Queue().PostSideEvent(-1, 0));
    EXPECT_FALSE(Queue().PostSideEvent(message::kGroupBroken, 0));
    EXPECT_FALSE(Queue().PostSoldierEvent(message::kVehicleDamaged, 0));
    EXPECT_FALSE(Queue().PostSoldierEvent(message::kWounded, Battle().soldier_count));
    EXPECT_FALSE(Queue().PostVehicleEvent(message::kVehicleDamaged, Battle().team_record_count));
    EXPECT_FALSE(Queue().PostText("x", groups, 0));
    // One above the highest importance; 4 is accepted elsewhere in these tests, and the next check
    // tries one below the lowest.
    EXPECT_FALSE(Queue().PostText("x", battle::kNone, 5));
    EXPECT_FALSE(Queue().PostText("x", battle::kNone, -1));
    // Nationality 5 has no voices. Asked for directly, the cue is refused, whereas a soldier's
    // event with the same nationality still goes through.
    EXPECT_FALSE(Queue().PlayVoiceCue(1, 5, {}, 0));
    EXPECT_FALSE(OnlyText().has_value());
    EXPECT_TRUE(cues_.heard.empty());
}

// The free functions find the queue through the global scenario pointer. With no battle running
// they must drop the event quietly instead of following a null pointer.
TEST_F(BattleMessagesTest, EventsGoToTheRunningBattlesQueueAndNowhereWithoutOne) {
    battle::full_group& squad = TypedGroup(kRifleSquad, 0);
    battle::soldier& man = Soldier(NewTeam(squad, 1).first_soldier->identity.soldier_index);
    man.identity.side = 0;
    battle::post_group_event(message::kGroupBroken, squad.group_index);
    EXPECT_TRUE(OnlyText().has_value());
    ASSERT_EQ(cues_.heard.size(), 1u);

    // The pointer is kept so that it can be put back before the checks and before the fixture is
    // torn down. No check that could end the test early stands in between.
    battle::scenario* running = battle::scenario_instance;
    battle::scenario_instance = nullptr;
    battle::post_side_event(message::kBattleBegun, 0);
    battle::post_group_event(message::kGroupBroken, squad.group_index);
    battle::post_soldier_event(message::kWounded, man.identity.soldier_index);
    battle::post_vehicle_event(message::kVehicleDamaged, 0);
    battle::scenario_instance = running;
    EXPECT_FALSE(OnlyText().has_value());
    // One cue from the first event only; the four posted without a battle added nothing.
    EXPECT_EQ(cues_.heard.size(), 1u);
}

// Messages come out first in, first out, whatever their importance: here 4 was posted first and 0
// second, and the order is that of posting.
TEST_F(BattleMessagesTest, ThePanelPopsInPostingOrderAndAnEmptyQueueLeavesItsTextAlone) {
    QN_Util::String text("kept");
    battle::GroupIndex group = 3;
    std::int32_t importance = 2;
    // The variables hold values beforehand so that an unwanted write by the failed pop would show.
    EXPECT_FALSE(Queue().PopMessage(text, group, importance));
    EXPECT_EQ(Utf8(text), "kept");
    EXPECT_EQ(group, 3);

    battle::full_group& squad = TypedGroup(kRifleSquad, 0);
    ASSERT_TRUE(Queue().PostText("first", squad.group_index, 4));
    ASSERT_TRUE(Queue().PostText("second", battle::kNone, 0));
    // Peeking reads the first message without taking it, which is why the pop after it gives the
    // same text again.
    ASSERT_TRUE(Queue().PeekMessage(text, group, importance));
    EXPECT_EQ(Utf8(text), "first");
    ASSERT_TRUE(Queue().PopMessage(text, group, importance));
    EXPECT_EQ(Utf8(text), "first");
    EXPECT_EQ(group, squad.group_index);
    EXPECT_EQ(importance, 4);
    ASSERT_TRUE(Queue().PopMessage(text, group, importance));
    EXPECT_EQ(Utf8(text), "second");
    EXPECT_FALSE(Queue().PopMessage(text, group, importance));
}

// These texts are joined directly to what comes before them, so the blanks are part of the text: "
// is broken." and "  ignoring order." make one line. Trimming them would run the words together.
TEST(BattleMessageTextsTest, EverySuffixKeepsItsLeadingBlanks) {
    EXPECT_EQ(battle::battle_message_text(battle::message_text::kIgnoringOrder).ToChars(),
              std::string("  ignoring order."));
    EXPECT_EQ(battle::battle_message_text(battle::message_text::kCapturedAllLocations).ToChars(),
              std::string(" forces captured all victory locations!"));
    EXPECT_EQ(battle::battle_message_text(battle::message_text::kHiding).ToChars(), std::string(" hiding."));
    // Numbers 74 and 120 have no text and give an empty string, so a caller needs no range check
    // of its own for them.
    EXPECT_TRUE(battle::battle_message_text(74).IsEmpty());
    EXPECT_TRUE(battle::battle_message_text(120).IsEmpty());
}

} // namespace
} // namespace battletest
