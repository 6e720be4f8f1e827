/*
 * Reads saved carry-over files back into chains of groups and checks which groups and men come
 * out, what gets logged and who owns the result. Saves from the data kit are written into the
 * test's install folder, read, turned into plain ReadGroup values by Describe and compared with
 * what is expected. Groups that were read belong to the caller, so the tests hand them to
 * release_carried_groups when done.
 */
#include "battle/records/BattleLog.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "tools/datakit/scenarios/CarryOverSaves.h"
#include "util/ObjectStream.h"

#include "tests/battle/records/support/TestBattle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace battletest {
namespace {

using namespace battle;

// Collects the battle's log for as long as the object lives. A fresh one for each case keeps the
// messages of one file from satisfying the check of another.
class LogLines : public QN_Util::DebugLogSink {
public:
    LogLines() { battleLogSink.Install(*this); }
    ~LogLines() override { battleLogSink.Remove(*this); }
    void DebugLogLine(const QN_Util::String& line) override { lines.emplace_back(line.ToChars()); }
    // Matches any part of a line, so a test names just the telling words of a message.
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// A carried group as read: its own index and its men's names in chain order.
struct ReadGroup {
    GroupIndex index;
    std::vector<std::string> men;
    bool operator==(const ReadGroup&) const = default;
};

// Follows the chain from the head and takes no references, so the count checked later is not
// disturbed. A null head gives an empty result.
std::vector<ReadGroup> Describe(const full_group* head) {
    std::vector<ReadGroup> groups;
    for (const full_group* group = head; group != nullptr; group = group->next_in_battle) {
        ReadGroup read{group->group_index, {}};
        for (const soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            read.men.push_back(member->name());
        }
        groups.push_back(read);
    }
    return groups;
}

// Counts from 1: Names("Crew", 4) gives Crew1 to Crew4.
std::vector<std::string> Names(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        names.push_back(prefix + std::to_string(k));
    }
    return names;
}

class CarryOverStreamTest : public BattleTest {};

TEST_F(CarryOverStreamTest, TheDataKitsSavesReadBackGroupByGroup) {
    struct Case {
        const char* file;
        std::vector<ReadGroup> groups;
        const char* logged;
    };
    // A null third entry means that the log is not checked. In the strays file group 4 is expected
    // with no men at all, so an empty group still keeps its place in the chain.
    const Case cases[] = {
        {"carry-over-tank.sav", {{3, Names("Crew", 4)}, {7, Names("Rifle", 6)}}, nullptr},
        {"carry-over-strays.sav", {{2, Names("Stray", 5)}, {4, {}}}, "Expected class soldier, found class SelectList"},
        // The short group ends where the next begins; the record cut at the end is a fault that loses nothing read.
        {"carry-over-short.sav", {{1, Names("Short", 3)}, {5, Names("Whole", 2)}}, "has 3 of its 8 men"},
    };
    // Every save of the kit is written up front, because the cases pick their files by name.
    for (const datakit::CarryOverFile& file : datakit::CarryOverSaves()) {
        fixture_.WriteFile("game/save/" + file.name, file.bytes);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogLines log;
        full_group* read = read_carry_over_file(QN_Util::String(("game/save/" + std::string(c.file)).c_str()));
        EXPECT_EQ(Describe(read), c.groups);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Has(c.logged));
        }
        if (read != nullptr) {
            EXPECT_EQ(read->GetRefCount(), 1) << "the list holds the only reference";
        }
        release_carried_groups(read);
    }
}

TEST_F(CarryOverStreamTest, AStreamWithoutABattleStateRecordCarriesNothing) {
    LogLines log;
    // No file of this name is written, so this is the case of a save that cannot be opened; the
    // one below can be, but holds a group and no battle-state record.
    EXPECT_EQ(read_carry_over_file("game/save/none.sav"), nullptr);
    EXPECT_TRUE(log.Has("cannot be read whole"));

    const std::string groupsOnly =
        datakit::ObjectStreamWriter().Header().Record("full_group", "").Int(0).Int(1).Int(2).Int(0).Bytes();
    fixture_.WriteFile("game/save/groups.sav", groupsOnly);
    EXPECT_EQ(read_carry_over_file("game/save/groups.sav"), nullptr);
}

TEST_F(CarryOverStreamTest, ReadingTakesTheCarriedObjectsOutOfTheStreamAndLeavesTheRest) {
    const std::string bytes = datakit::CarryOverSave(5, {{1, 6, 2, {{1002, "Able", 1}, {1002, "Baker", 2}}}});
    QN_Util::ObjectStream stream;
    ASSERT_TRUE(stream.Parse({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}));
    full_group* read = read_carried_groups(stream);
    EXPECT_EQ(Describe(read), (std::vector<ReadGroup>{{6, {"Able", "Baker"}}}));
    // One group and two soldiers were in the stream beside that record, so a count of 1 means all
    // three were taken out.
    EXPECT_EQ(stream.GetObjectCount(), 1) << "the battle-state record stays";
    // The stream is emptied before the groups are released, so they have to outlive the stream's
    // own objects.
    stream.Clear();
    release_carried_groups(read);
}

} // namespace
} // namespace battletest
