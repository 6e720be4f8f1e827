/*
 * Checks how an operation strings battles together: it is loaded from a keyed text file or from
 * one battle, moved on with a result level, and asked about the battle it stands at. Each battle
 * entry carries five links, indexed by result level, that give the entry to play next, with -1 for
 * the end. The tests load either operations already in the scenario folder or small ones written
 * through LoadOperation, then compare the current index and the forwarded answers. The last two
 * work on the serialized bytes, whose layout they rely on by offset from the end.
 */
#include "gamedata/Operation.h"

#include "tools/datakit/formats/KeyedTextWriter.h"
#include "util/DataFileChecksums.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

namespace gamedatatest {
namespace {

using datakit::OperationBattleSample;
using QN_Util::ObjectStream;
using QN_Util::RefPtr;
using QN_Util::String;
using RV_GameSystem::Operation;

class OperationTest : public ScenarioFolderTest {
protected:
    // Writes the entries to Test.op and loads that file, so every call replaces the file of the
    // call before. The result is null when the operation is refused, which callers have to check
    // or expect.
    RefPtr<Operation> LoadOperation(const std::vector<OperationBattleSample>& battles) {
        const std::string path = WriteScenario("game\\operations\\Test.op", datakit::OperationFile(battles));
        return Operation::Load(path.c_str(), RV_GameSystem::kOperationFile);
    }
};

// Copies the links into a vector so that they compare with a plain list. Position i holds the
// entry that follows result level i.
std::vector<std::int32_t> LinksOf(const Operation& operation, std::int32_t index) {
    const auto& links = operation.GetBattleSlot(index).links;
    return {links.begin(), links.end()};
}

// Entry 0 is left by its links {1, 1, 0, -1, -1}: levels 0 and 1 lead to entry 1, level 2 repeats
// entry 0, levels 3 and 4 end the operation.
TEST_F(OperationTest, AnOperationWalksItsBattlesByResultToItsEnd) {
    const RefPtr<Operation> operation = Operation::Load("game\\operations\\Advance.op", 1);
    ASSERT_TRUE(operation);
    ASSERT_EQ(operation->GetBattleCount(), 3);
    EXPECT_EQ(operation->GetBattle(1)->GetFileName(), String(kMediumBattle));
    EXPECT_EQ(operation->GetBattle(1)->GetKind(), 1);
    EXPECT_EQ(LinksOf(*operation, 0), (std::vector<std::int32_t>{1, 1, 0, -1, -1}));
    EXPECT_EQ(operation->GetCurrentBattleIndex(), 0);
    EXPECT_TRUE(operation->IsFirstBattle());
    EXPECT_EQ(operation->GetBattleFileName(), String(kSmallBattle));
    EXPECT_EQ(operation->GetBattleKey(), 9);

    // Result level, then the battle that follows: a draw fights again, a defeat falls back, victories move on.
    const struct {
        RV_GameSystem::ResultLevel level;
        std::int32_t next;
    } steps[] = {{2, 0}, {0, 1}, {3, 0}, {7, 0}, {1, 1}, {0, 2}, {2, 2}, {0, -1}, {0, -1}};
    // The steps share one operation, so each starts where the last one ended and their order
    // matters. Level 7 has no link and leaves the index at 0. The final level 0 comes after the
    // end was reached and the index stays at -1.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.level);
        operation->Advance(step.level);
        EXPECT_EQ(operation->GetCurrentBattleIndex(), step.next);
    }
    // With the index at -1 there is no battle to forward to, so the queries below have to answer
    // with empty values instead of reaching into the entries.
    EXPECT_TRUE(operation->IsFinished());
    EXPECT_FALSE(operation->IsFirstBattle());
    EXPECT_EQ(operation->GetBattleKey(), -1);
    EXPECT_EQ(operation->GetWorldName(), String());
    EXPECT_EQ(operation->GetBattleFileName(), String());
    // Addresses are compared here: the list comes back by reference, so the finished operation has
    // to hand out the one shared empty list.
    EXPECT_EQ(&operation->GetGroupList(0), &RV_GameSystem::Battle::EmptyGroupList());
    EXPECT_EQ(operation->GetPurchasePoints(0), 0);
    EXPECT_EQ(operation->GetControlPointCount(), 0);
    EXPECT_EQ(operation->GetControlPoint(0), RV_GameSystem::Battle::EmptyControlPoint());
    EXPECT_EQ(operation->GetVictoryLocation(0), RV_GameSystem::Battle::EmptyVictoryLocation());
    EXPECT_EQ(operation->GetVictoryText(0, 0), String());

    std::vector<String> names;
    // The names do not depend on the place reached: the operation is finished, yet its own file
    // comes first and all three battles follow in entry order.
    operation->AddFileNames(names);
    EXPECT_EQ(names, (std::vector<String>{"game\\operations\\Advance.op", kSmallBattle, kMediumBattle, kLargeBattle}));
}

TEST_F(OperationTest, TheForwardedQueriesAnswerForTheCurrentBattle) {
    const RefPtr<Operation> operation = Operation::Load("game\\operations\\CounterAttack.op", 1);
    ASSERT_TRUE(operation);
    // Entry 0 is the current battle after loading, so the operation's answers can be held against
    // this battle's own.
    const RV_GameSystem::Battle& large = *operation->GetBattle(0);
    EXPECT_EQ(operation->GetWorldFilePath(), large.GetWorldFilePath());
    EXPECT_EQ(operation->GetCoverFilePath(), large.GetCoverFilePath());
    // Comparing addresses shows that the battle's own list is returned, not an equal copy; the
    // briefing text below is checked the same way.
    EXPECT_EQ(&operation->GetReserveList(1), &large.GetReserveList(1));
    EXPECT_EQ(operation->GetPurchasePoints(1), 1200);
    EXPECT_EQ(operation->GetVictoryLocationPosition(2), large.GetVictoryLocationPosition(2));
    EXPECT_EQ(&operation->GetBriefingText(0), &large.GetBriefingText(0));
    // The same query gives 1200 before this step and 600 after it, so the answer follows the
    // current index and is not fixed at load time.
    operation->Advance(0);
    EXPECT_EQ(operation->GetPurchasePoints(1), 600);
}

// Entries whose battle fails to load are removed and the later ones move up, while the link
// numbers stay as written. With the second of three gone, link 1 means the battle listed third,
// and link 2 points past the two that are left, which makes the whole load fail.
TEST_F(OperationTest, BattlesThatDoNotLoadDropOutAndShiftTheLinks) {
    const struct {
        const char* what;
        std::vector<OperationBattleSample> battles;
        // The number of battles left after loading; 0 means that no operation is returned at all.
        std::int32_t count;
    } cases[] = {
        {"second missing", {{kSmallBattle, {1, 1, 1, 1, 1}}, {"game\\battles\\None.btl"}, {kLargeBattle}}, 2},
        {"second names a link past the end",
         {{kSmallBattle, {2, -1, -1, -1, -1}}, {"game\\battles\\None.btl"}, {kLargeBattle}},
         0},
        {"second outside the battle folders",
         {{kSmallBattle, {1, 1, 1, 1, 1}}, {"..\\Hill 108 Small.btl"}, {kLargeBattle}},
         2},
        {"second with an empty name", {{kSmallBattle}, {""}, {kLargeBattle}}, 2},
        {"self link", {{kSmallBattle, {0, 0, 0, 0, 0}}}, 1},
        {"link below -1 reads as -1", {{kSmallBattle, {-7, 0, 0, 0, 0}}}, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const RefPtr<Operation> operation = LoadOperation(test.battles);
        ASSERT_EQ(static_cast<bool>(operation), test.count > 0);
        if (operation) {
            EXPECT_EQ(operation->GetBattleCount(), test.count);
            // Asking for an entry past the end gives null, so with one battle left GetBattle(1)
            // has nothing to return.
            EXPECT_EQ(operation->GetBattle(1) == nullptr, test.count < 2);
        }
    }
    const RefPtr<Operation> selfLinked = LoadOperation({{kSmallBattle, {-7, 0, 0, 0, 0}}});
    ASSERT_TRUE(selfLinked);
    EXPECT_EQ(LinksOf(*selfLinked, 0), (std::vector<std::int32_t>{-1, 0, 0, 0, 0}));
    // Level 1 has link 0, the entry's own index, so the battle is repeated; level 0 has the link
    // written as -7 and read as -1, so it ends the operation.
    selfLinked->Advance(1);
    EXPECT_EQ(selfLinked->GetCurrentBattleIndex(), 0) << "the same battle follows again";
    selfLinked->Advance(0);
    EXPECT_TRUE(selfLinked->IsFinished());
}

// The missing ".wld" is added on loading, as the path checked below shows. A world path with ".."
// in it is not accepted even without an extension: that battle drops out and only the small one
// remains.
TEST_F(OperationTest, ABattleNamingItsWorldWithoutTheExtensionTakesPart) {
    for (const auto& [worldFile, loads] :
         {std::pair{"models\\world\\Hill 108", true}, std::pair{"models\\world\\..\\Hill 108", false}}) {
        SCOPED_TRACE(worldFile);
        datakit::BattleSample sample = datakit::SampleBattle("Bare", 2);
        sample.worldFile = worldFile;
        WriteBattle("Bare", sample);
        const RefPtr<Operation> operation = LoadOperation({{kSmallBattle}, {"game\\battles\\Bare.btl"}});
        ASSERT_TRUE(operation);
        ASSERT_EQ(operation->GetBattleCount(), loads ? 2 : 1);
        if (loads) {
            EXPECT_EQ(operation->GetBattle(1)->GetWorldFilePath(), String("models\\world\\Hill 108.wld"));
        }
    }
}

TEST_F(OperationTest, AFileWithoutBattlesOrOutsideTheOperationsFolderIsRejected) {
    EXPECT_FALSE(LoadOperation({}));
    // This file has a numbered battle section but no BATTLES section, and is refused for it.
    WriteScenario("game\\operations\\NoSection.op", datakit::KeyedTextWriter().Section("BATTLE_0").Bytes());
    EXPECT_FALSE(Operation::Load("game\\operations\\NoSection.op", 1));
    const std::string bytes = datakit::OperationFile({{kSmallBattle}});
    // The bytes are a valid operation each time, so the path alone decides: a wrong folder, a ".."
    // that leads back to the right folder, a leading slash with forward slashes, and a campaign's
    // extension.
    for (const char* path : {"game\\battles\\Test.op", "game\\operations\\..\\operations\\Test.op",
                             "/game/operations/Test.op", "game\\operations\\Test.cpn"}) {
        SCOPED_TRACE(path);
        // The path with the leading slash gets its bytes under the ordinary relative name; the
        // others are written under the very path that is loaded next.
        WriteScenario(path[0] == '/' ? "game\\operations\\Test.op" : path, bytes);
        EXPECT_FALSE(Operation::Load(path, 1));
    }
    // Numbered sections far beyond what the file holds cost nothing.
    datakit::KeyedTextWriter file;
    // The count is the largest 32-bit signed value. A loader that tried each number up to it, or
    // reserved room for that many entries, would miss the time limit below or run out of memory.
    file.Section("BATTLES").Int("NUMBER_OF_BATTLES", 2147483647);
    file.Section("BATTLE_2000000000").Text("FILENAME", kSmallBattle);
    const auto start = std::chrono::steady_clock::now();
    const RefPtr<Operation> sparse =
        Operation::Load(WriteScenario("game\\operations\\Sparse.op", file.Bytes()).c_str(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(sparse);
    // Gaps in the numbering do not make entries: section 2000000000 is the only one present and
    // becomes the single battle.
    EXPECT_EQ(sparse->GetBattleCount(), 1);
}

TEST_F(OperationTest, AStandAloneBattleIsOverAfterAnyResult) {
    for (RV_GameSystem::ResultLevel level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        // Each level needs a fresh operation, because one that has finished does not start again.
        const RefPtr<Operation> operation = Operation::LoadFromBattle(kSmallBattle, 0);
        ASSERT_TRUE(operation);
        EXPECT_TRUE(operation->HasSingleBattle());
        EXPECT_EQ(operation->GetFileName(), String(kSmallBattle));
        // Neither 5 nor -1 is a result level, so both calls must leave the battle current;
        // otherwise the check of the real level below would start from a finished operation.
        operation->Advance(5);
        operation->Advance(-1);
        EXPECT_TRUE(operation->IsFirstBattle()) << "a level outside 0-4 is ignored";
        operation->Advance(level);
        EXPECT_TRUE(operation->IsFinished());
        EXPECT_FALSE(operation->IsFirstBattle());
    }
    EXPECT_FALSE(Operation::LoadFromBattle("game\\battles\\None.btl", 0));
}

TEST_F(OperationTest, TheChecksumCountsEachFileOnce) {
    const std::uint8_t small = QN_Util::ComputeFileXorChecksum(kSmallBattle);
    const std::uint8_t medium = QN_Util::ComputeFileXorChecksum(kMediumBattle);
    const std::uint8_t large = QN_Util::ComputeFileXorChecksum(kLargeBattle);
    const RefPtr<Operation> advance = Operation::Load("game\\operations\\Advance.op", 1);
    ASSERT_TRUE(advance);
    // The checksum is the XOR of the operation file's checksum and those of its battles.
    EXPECT_EQ(advance->GetChecksum(),
              QN_Util::ComputeFileXorChecksum("game\\operations\\Advance.op") ^ small ^ medium ^ large);
    // There is no operation file here, so the battle's own checksum is all that counts.
    EXPECT_EQ(Operation::LoadFromBattle(kSmallBattle, 0)->GetChecksum(), small);
    // A battle listed twice cancels itself out.
    EXPECT_EQ(LoadOperation({{kSmallBattle}, {kSmallBattle}, {kLargeBattle}})->GetChecksum(),
              QN_Util::ComputeFileXorChecksum("game\\operations\\Test.op") ^ large);
}

TEST_F(OperationTest, AWrittenOperationReadsBackWithItsPlaceAndABrokenOneFails) {
    const RefPtr<Operation> operation = Operation::Load("game\\operations\\Advance.op", 1);
    ASSERT_TRUE(operation);
    // Moves to entry 1 before writing, so that the place read back differs from the start and a
    // lost index would show.
    operation->Advance(0);
    const std::vector<std::uint8_t> bytes = BytesOf(*operation);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(operation->GetSerializedSize()));
    ObjectStream stream;
    ASSERT_TRUE(stream.Parse(bytes));
    const auto* read = dynamic_cast<const Operation*>(stream.GetObject(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCurrentBattleIndex(), 1);
    EXPECT_FALSE(read->IsFirstBattle());
    EXPECT_EQ(LinksOf(*read, 2), LinksOf(*operation, 2));
    // Writing the read object again must give the same bytes, which also covers fields that are
    // not compared one by one.
    EXPECT_EQ(BytesOf(*stream.GetObject(0)), bytes);

    // The current battle and the flag end the record; the last entry's links stand before them.
    const std::size_t current = bytes.size() - 5;
    const std::size_t lastLink = current - 4;
    const struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {
        {"current battle past the entries", current, 3},
        {"current battle below -1", current, 0xFE},
        {"link past the entries", lastLink, 3},
        {"link below -1", lastLink, 0xFE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Every case changes one byte in a new copy, so the failure comes from that byte alone. A
        // failed parse must also leave no half-read object in the stream.
        std::vector<std::uint8_t> broken = bytes;
        broken[test.offset] = test.value;
        ObjectStream failed;
        EXPECT_FALSE(failed.Parse(broken));
        EXPECT_EQ(failed.GetObjectCount(), 0);
    }
}

TEST_F(OperationTest, AnEntryWithoutItsBattleFailsTheStream) {
    // An entry whose class name is not "Battle" carries no battle: its links follow at once.
    ObjectStream written;
    const RefPtr<Operation> operation(new Operation());
    written.AddObject(operation.Get());
    std::vector<std::uint8_t> bytes;
    written.Serialize(bytes);
    // A default operation: no entries, current -1. Give it one entry named "Nothing" with five -1 links.
    const std::size_t count = bytes.size() - 9;
    bytes[count] = 1;
    // The class name is stored as a four-byte length, low byte first, and then its letters: 11
    // bytes here. With five links of four bytes the entry comes to 31.
    std::vector<std::uint8_t> entry = {7, 0, 0, 0, 'N', 'o', 't', 'h', 'i', 'n', 'g'};
    for (int link = 0; link < 5; ++link) {
        entry.insert(entry.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    }
    // The entry goes directly after the four count bytes and before the current index, where the
    // reader looks for it once the count says 1.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(count + 4), entry.begin(), entry.end());
    ObjectStream stream;
    EXPECT_FALSE(stream.Parse(bytes));
}

} // namespace
} // namespace gamedatatest
