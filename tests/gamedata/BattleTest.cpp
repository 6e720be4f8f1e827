/*
 * Checks how a battle file becomes a Battle object, which faults refuse it and which only leave
 * warnings, and how a battle is written to a byte stream and read back. Most tests change the
 * kit's sample battle or its text, write it into a scenario folder, load it and compare the
 * getters, the load warnings and the recorded log. Load returns an empty pointer for a refused
 * file, while LoadFault gives the reason in words, and the two must agree. Text replacements and
 * byte offsets depend on the layout the kit and the serializer write, so a change of either format
 * has to be followed here.
 */
#include "gamedata/Battle.h"

#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameSystemLog.h"
#include "gamedata/TypeTables.h"
#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/scenarios/ScenarioFiles.h"
#include "util/DataFileChecksums.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace gamedatatest {
namespace {

using datakit::BattleSample;
using QN_Util::ObjectStream;
using QN_Util::RefPtr;
using QN_Util::String;
using RV_GameSystem::Battle;
using RV_GameSystem::ControlPoint;
using RV_GameSystem::MapCell;
using RV_GameSystem::VictoryLocation;

class BattleTest : public ScenarioFolderTest {
protected:
    // Writes the sample as a battle file and loads it by the path the fixture gives back. With the
    // default name the file is game\battles\Test.btl, which the expected warnings quote, and a
    // second call in the same test replaces it. The pointer is empty when the battle is refused.
    RefPtr<Battle> LoadBattle(const BattleSample& sample, const std::string& name = "Test") {
        return Battle::Load(String(WriteBattle(name, sample).c_str()), RV_GameSystem::kBattleFile);
    }

    // Collects the lines written to the game system's log during a test. Tests that load more than
    // once clear the lines in between, so that counts cover a single load.
    util2dtest::DebugLogRecorder log_{RV_GameSystem::gameSystemLogSink};
};

// The battle file without the section: its heading and its lines up to the next heading.
std::string WithoutSection(std::string bytes, const std::string& section) {
    // The heading is matched with its brackets and line end, so GROUPS_1 cannot match a longer
    // name. The section has to be in the file, as the erase below starts at this position.
    const std::size_t start = bytes.find("[" + section + "]\n");
    EXPECT_NE(start, std::string::npos) << section;
    // The line end before the next heading is erased and the heading's bracket stays: in "[A]\nx =
    // 1\n[B]" the match is at 9, ten characters go and "[B]" is left. Without a next heading
    // everything to the end of the file goes.
    const std::size_t end = bytes.find("\n[", start);
    return bytes.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The battle file without the key's line in the section.
std::string WithoutKey(std::string bytes, const std::string& section, const std::string& key) {
    // Finds the line end before the key, searching from the section's heading on, because keys
    // such as CONTROL and POINT_VALUE occur in several sections.
    const std::size_t line = bytes.find("\n" + key + " = ", bytes.find("[" + section + "]\n"));
    // The search does not stop at the section's end, so this makes sure that the match is not a
    // key of the same name in a later section.
    EXPECT_LT(line, bytes.find("\n[", bytes.find("[" + section + "]\n"))) << section << " " << key;
    // Erases from the key's first character through its own line end, so no blank line is left:
    // for "[A]\nK = 1\nL = 2" the line end before the key is at 3 and the next at 9, and the six
    // characters "K = 1\n" go.
    return bytes.erase(line + 1, bytes.find('\n', line + 1) - line);
}

// The kit's battle file with only the sections a battle needs: no support lists and no [MISCELLANEOUS] (so no
// purchase points), each of which reads as 0.
std::string RequiredSectionsOnly() {
    std::string bytes = datakit::BattleFile(datakit::SampleBattle("Test", 2));
    for (const char* section : {"SUPPORT_LIST_0", "SUPPORT_LIST_1", "MISCELLANEOUS", "END_OF_FILE"}) {
        bytes = WithoutSection(bytes, section);
    }
    return bytes;
}

TEST_F(BattleTest, TheSampleBattleLoadsWithEverySection) {
    const RefPtr<Battle> battle = LoadBattle(datakit::SampleBattle("Small", 2), "Hill 108 Small");
    ASSERT_TRUE(battle);
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    EXPECT_EQ(battle->GetFileName(), String("game\\battles\\Hill 108 Small.btl"));
    EXPECT_EQ(battle->GetKind(), RV_GameSystem::kBattleFile);
    EXPECT_EQ(battle->GetWorldNumber(), 9);
    EXPECT_EQ(battle->GetWorldName(), String("Hill 108"));
    EXPECT_EQ(battle->GetWorldFilePath(), String("models\\world\\Hill 108.wld"));
    EXPECT_EQ(battle->GetCoverFileName(), String("Hill 108.cov"));
    const RVI::GroupList& allies = battle->GetGroupList(0);
    ASSERT_EQ(allies.GetCount(), 2);
    // Entries hold the index of a group record, not the id in the file, so ids go through
    // FindGroupIndex before they are compared. The second number is how many groups of that type
    // the list holds.
    EXPECT_EQ(allies.GetEntry(0), (RVI::GroupList::Entry{RV_GameSystem::FindGroupIndex(1), 1, 0}));
    EXPECT_EQ(allies.GetEntry(1), (RVI::GroupList::Entry{RV_GameSystem::FindGroupIndex(2), 1, 0}));
    EXPECT_EQ(battle->GetReserveList(1).GetEntry(0).groupType, RV_GameSystem::FindGroupIndex(101));
    EXPECT_EQ(battle->GetPurchasePoints(1), 200);
    EXPECT_EQ(battle->GetControlPointCount(), 48);
    // Both sides share one list of control points, side 0 first. The sample has 24 a side, so
    // index 24 is side 1's first point, and the last number of a point is its side.
    EXPECT_EQ(battle->GetControlPoint(24), (ControlPoint{0, 61, 1, 1}));
    EXPECT_EQ(battle->GetControlPointSide(5, 2), 0);
    // A cell that no control point covers belongs to side -1.
    EXPECT_EQ(battle->GetControlPointSide(5, 3), -1);
    ASSERT_EQ(battle->GetVictoryLocationCount(), 3);
    EXPECT_EQ(battle->GetVictoryLocationPosition(1), (MapCell{32, 32}));
    // The file's single CONTROL value fills the first two fields, and the point value is the
    // third.
    EXPECT_EQ(battle->GetVictoryLocation(1), (VictoryLocation{2, 2, 100}));
    EXPECT_EQ(battle->GetBriefingText(1), String("GERMAN BRIEFING: Small. Hold the crossroads."));
    // Both sides' texts stand under side 0's level.
    EXPECT_EQ(battle->GetVictoryText(0, 0), String("Allied major victory"));
    EXPECT_EQ(battle->GetVictoryText(1, 0), String("German major defeat"));
    EXPECT_EQ(battle->GetVictoryText(1, 4), String("German major victory"));
    std::vector<String> names;
    battle->AddFileNames(names);
    EXPECT_EQ(names, std::vector<String>{battle->GetFileName()});
}

// One variation of the sample battle: the change is applied before the file is written, and loads
// says whether a battle must come out. The warning is a piece of text that exactly one log line
// must hold; a null warning demands an empty log.
struct ValidityCase {
    const char* what;
    std::function<void(BattleSample&)> change;
    bool loads;
    const char* warning;
};

TEST_F(BattleTest, TheWarningsGoToTheGameSystemsLog) {
    EXPECT_STREQ(RV_GameSystem::GetGSDebugLog().GetName(), "GSDebug.txt");
    // The log is one shared object, so lines written through any call reach the same recorder.
    EXPECT_EQ(&RV_GameSystem::GetGSDebugLog(), &RV_GameSystem::GetGSDebugLog());
    RV_GameSystem::GetGSDebugLog().Write("GS Warning: a line");
    EXPECT_TRUE(log_.Has("GS Warning: a line"));
}

TEST_F(BattleTest, ABattleIsValidWithItsWorldGroupsAndTwentyControlPointsASide) {
    // The cases stand on both sides of each limit. Twenty control points for side 1 are enough and
    // nineteen are not; a reserve alone is enough, but not when the force and the reserve are both
    // empty. Lost texts or briefings cost a warning and not the battle.
    const ValidityCase cases[] = {
        {"complete", [](BattleSample&) {}, true, nullptr},
        {"no victory texts", [](BattleSample& b) { b.victoryTexts.reset(); }, true,
         "GS Warning: Failed to load victory text in file \""},
        {"no briefing", [](BattleSample& b) { b.briefings.reset(); }, true,
         "GS Warning: Failed to load briefing text in file \""},
        {"20 control points", [](BattleSample& b) { b.controlZones[1].resize(20); }, true, nullptr},
        {"19 control points", [](BattleSample& b) { b.controlZones[1].resize(19); }, false,
         "GS Warning: File \"game\\battles\\Test.btl\" is invalid."},
        {"reserve groups only", [](BattleSample& b) { b.forceIds[1].clear(); }, true, nullptr},
        {"no groups for a side",
         [](BattleSample& b) {
             b.forceIds[1].clear();
             b.reserveIds[1].clear();
         },
         false, "GS Warning: File \"game\\battles\\Test.btl\" is invalid."},
        {"only unknown groups for a side",
         [](BattleSample& b) {
             // Unknown ids are skipped while reading, so lists made only of them count as empty,
             // and the battle is refused just as if the side had no groups.
             b.forceIds[1] = {999};
             b.reserveIds[1] = {998};
         },
         false, "GS Warning: File \"game\\battles\\Test.btl\" is invalid."},
    };
    for (const ValidityCase& test : cases) {
        SCOPED_TRACE(test.what);
        // The recorder is shared by all the cases, so lines left from the case before would spoil
        // the counts.
        log_.lines.clear();
        BattleSample sample = datakit::SampleBattle("Test", 2);
        test.change(sample);
        const RefPtr<Battle> battle = LoadBattle(sample);
        EXPECT_EQ(static_cast<bool>(battle), test.loads);
        if (test.warning != nullptr) {
            EXPECT_EQ(log_.Count(test.warning), 1U) << testing::PrintToString(log_.lines);
        } else {
            EXPECT_TRUE(log_.lines.empty()) << testing::PrintToString(log_.lines);
        }
    }
}

TEST_F(BattleTest, AFileWithoutItsWorldOrOutsideTheGameFoldersDoesNotLoad) {
    const struct {
        const char* worldFile;
        const char* warning;
    } worlds[] = {
        {"", nullptr},
        {"..\\..\\etc\\passwd.wld", "GS Warning: Refused world file"},
        {"/etc/hill 108.wld", "GS Warning: Refused world file"},
        {"C:\\Games\\Hill 108.wld", "GS Warning: Refused world file"},
        {"models\\world\\..\\..\\Hill 108.wld", "GS Warning: Refused world file"},
        {"models\\world\\Hill 108.exe", "GS Warning: Refused world file"},
        {"models\\world\\sub\\Hill 108.wld", "GS Warning: Refused world file"},
        // Without the extension the folder is held to just the same.
        {"..\\..\\etc\\passwd", "GS Warning: Refused world file"},
        {"/etc/hill 108", "GS Warning: Refused world file"},
        {"C:\\Games\\Hill 108", "GS Warning: Refused world file"},
        {"models\\world\\..\\..\\Hill 108", "GS Warning: Refused world file"},
        {"models\\world\\sub\\Hill 108", "GS Warning: Refused world file"},
        {"models\\world.old\\Hill 108", "GS Warning: Refused world file"},
    };
    for (const auto& test : worlds) {
        SCOPED_TRACE(test.worldFile);
        log_.lines.clear();
        BattleSample sample = datakit::SampleBattle("Test", 2);
        sample.worldFile = test.worldFile;
        EXPECT_FALSE(LoadBattle(sample));
        // An empty world name is refused without a word in the log, so that case counts lines with
        // "GS" in them and expects none. The other cases expect their refusal once.
        EXPECT_EQ(log_.Count(test.worldFile[0] == '\0' ? "GS" : test.warning), test.warning ? 1U : 0U);
    }
    // Here the section is there but the WORLDFILE key is not, unlike the first case above, where
    // the sample's world name is empty.
    WriteScenario("game\\battles\\NoWorld.btl", datakit::KeyedTextWriter().Section("Environment").Bytes());
    EXPECT_FALSE(Battle::Load("game\\battles\\NoWorld.btl", 0));
    EXPECT_FALSE(Battle::Load("game\\battles\\Missing.btl", 0));

    // The battle file itself must be a battle in a battle folder.
    const std::string bytes = datakit::BattleFile(datakit::SampleBattle("Test", 2));
    // Besides game\battles, custom battles and the Basic folder are accepted. The bytes are the
    // same for each path here and in the refused list below, so the path alone decides.
    for (const char* path : {"game\\save\\custombattles\\Mine.btl", "game\\Basic\\NCO School.btl"}) {
        SCOPED_TRACE(path);
        WriteScenario(path, bytes);
        EXPECT_TRUE(Battle::Load(path, 0));
    }
    // The refused paths have a wrong extension, a folder that holds no battles, a subfolder, or a
    // ".." that leads out of an accepted folder even though the path starts with its name.
    for (const char* path : {"game\\battles\\Test.scn", "game\\Test.btl", "Test.btl", "game\\battles\\..\\Test.btl",
                             "game\\battles\\sub\\Test.btl", "game\\Basic\\..\\Test.btl"}) {
        SCOPED_TRACE(path);
        WriteScenario(path, bytes);
        EXPECT_FALSE(Battle::Load(path, 0));
    }
}

// A file the game refuses says why, by the same rules that refused it: a damaged file (empty, binary, cut short)
// is told from a missing one, and a file that loads has no fault. A file lacking a section a reader needs says which.
TEST_F(BattleTest, ARefusedFileSaysWhatIsWrongWithIt) {
    const std::string sample = datakit::BattleFile(datakit::SampleBattle("Test", 2));
    // Holds each byte value once. The only line feed is byte 10, so the '[' at 91 stands in the
    // middle of a line and must not be taken for a heading.
    std::string binary;
    for (int byte = 0; byte < 256; ++byte) {
        binary += static_cast<char>(byte);
    }
    // One unknown id in the force and an empty reserve: the GROUPS_1 section is there, so the
    // fault has to speak of unknown types and not of a missing section.
    BattleSample noGermans = datakit::SampleBattle("Test", 2);
    noGermans.forceIds[1] = {999};
    noGermans.reserveIds[1].clear();
    BattleSample farWorld = datakit::SampleBattle("Test", 2);
    farWorld.worldFile = "..\\elsewhere.wld";
    BattleSample fewPoints = datakit::SampleBattle("Test", 2);
    fewPoints.controlZones[1].resize(19);
    // Each case pairs a file with the fault LoadFault must give, and an empty fault means that the
    // file loads. Cutting the sample before [CONTROL_1] gives a file that starts well and ends
    // early, while cutting it before [VICTORY_LOCATIONS] leaves what a valid battle needs.
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"Whole", sample, ""},
        {"Empty", "", "it holds no section: it is empty or not a text file"},
        {"Binary", binary, "it holds no section: it is empty or not a text file"},
        {"Not A Battle", datakit::KeyedTextWriter().Section("Options").Bytes(), "it has no [Environment] section"},
        {"Cut", sample.substr(0, sample.find("[CONTROL_1]")), "it has no [CONTROL_1] section"},
        {"Few Points", datakit::BattleFile(fewPoints), "side 1 has 19 control points of the 20 a side needs"},
        {"No Germans Section", WithoutSection(sample, "GROUPS_1"), "it has no [GROUPS_1] section"},
        {"No Germans", datakit::BattleFile(noGermans), "side 1 has no group of a known type in its force or reserve"},
        {"No World", datakit::KeyedTextWriter().Section("Environment").Bytes(),
         "it names no world: its [Environment] section has no WORLDFILE"},
        {"Far World", datakit::BattleFile(farWorld), "it names a world file outside models\\world\\"},
        // Without its victory locations, briefings and texts a battle is still valid.
        {"Short", sample.substr(0, sample.find("[VICTORY_LOCATIONS]")), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const String path(WriteScenario(std::string("game\\battles\\") + c.name + ".btl", c.bytes).c_str());
        EXPECT_EQ(Battle::LoadFault(path, 0), c.fault);
        // Load and LoadFault are held together here: a battle comes out exactly when the fault is
        // empty. A rule added to one of them alone would break this.
        EXPECT_EQ(static_cast<bool>(Battle::Load(path, 0)), c.fault[0] == '\0');
    }
    EXPECT_EQ(Battle::LoadFault("game\\battles\\Missing.btl", 0), "it cannot be opened");
    // The bytes are the valid sample, so only the folder can be at fault.
    WriteScenario("game\\Test.btl", sample);
    EXPECT_EQ(Battle::LoadFault("game\\Test.btl", 0), "it lies outside the battle folders");
}

// The map's loading adds the ".wld" itself, so a battle may name its world without it.
TEST_F(BattleTest, AWorldNamedWithoutItsExtensionLoads) {
    // The second name differs in letter case and uses forward slashes, and yet it finds the same
    // world. Both names must give "Hill 108.wld", so the stored file name is not simply the
    // spelling in the battle file.
    for (const char* worldFile : {"models\\world\\Hill 108", "MODELS/World/Hill 108.WLD"}) {
        SCOPED_TRACE(worldFile);
        BattleSample sample = datakit::SampleBattle("Test", 2);
        sample.worldFile = worldFile;
        const RefPtr<Battle> battle = LoadBattle(sample);
        ASSERT_TRUE(battle);
        EXPECT_EQ(battle->GetWorldNumber(), 9);
        EXPECT_EQ(battle->GetWorldFileName(), String("Hill 108.wld"));
        EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
    }
}

TEST_F(BattleTest, GroupIdsNameGroupTypesAndUnknownIdsAreSkipped) {
    BattleSample sample = datakit::SampleBattle("Test", 2);
    // The two 1s become a single entry with a count of 2, placed where the type first appeared,
    // and 999 leaves no gap, so type 3 is entry 1. GetCount gives the two entries, GetTotal the
    // three groups.
    sample.forceIds[0] = {1, 999, 3, 1};
    sample.reserveIds[0] = {2, 2};
    const RefPtr<Battle> battle = LoadBattle(sample);
    ASSERT_TRUE(battle);
    const RVI::GroupList& force = battle->GetGroupList(0);
    ASSERT_EQ(force.GetCount(), 2);
    EXPECT_EQ(force.GetEntry(0), (RVI::GroupList::Entry{RV_GameSystem::FindGroupIndex(1), 2, 0}));
    EXPECT_EQ(force.GetEntry(1), (RVI::GroupList::Entry{RV_GameSystem::FindGroupIndex(3), 1, 0}));
    EXPECT_EQ(force.GetTotal(), 3);
    EXPECT_EQ(battle->GetReserveList(0).GetTotal(), 2);
}

TEST_F(BattleTest, CountsBeyondTheKeysTheFileHoldsCostNothing) {
    // A huge count with its few keys present reads those keys, and quickly.
    datakit::KeyedTextWriter file;
    file.Section("Environment").Text("WORLDFILE", "models\\world\\Hill 108.wld");
    // The count claims the highest 32-bit number while a few keys exist, with large gaps between
    // their numbers. Key 2000000000 is below the count and must be read. A reader that tried each
    // number up to the count would make some two thousand million lookups for a list.
    for (int side = 0; side < 2; ++side) {
        file.Section("GROUPS_" + std::to_string(side))
            .Int("NUM_GROUPS", 2147483647)
            .Int("GROUP_ID_2000000000", side == 0 ? 1 : 101)
            .Int("GROUP_ID_07", 2);
        file.Section("CONTROL_" + std::to_string(side)).Int("NUM_CONTROL", 2147483647);
        for (int j = 0; j < 20; ++j) {
            file.Vector("LOCATION_" + std::to_string(j * 1000), j, 0, side);
        }
    }
    file.Section("BRIEFING_TEXT").Text("BRIEFING_0", "Go").Text("BRIEFING_1", "Stay");
    const std::string texts = datakit::VictoryTextFile(datakit::SampleVictoryTexts());
    datakit::KeyedTextWriter locations;
    locations.Section("VICTORY_LOCATIONS").Int("NUM_VLOCS", 0);
    // The same start is used for both time checks, so the five seconds cover the two loads
    // together.
    const auto start = std::chrono::steady_clock::now();
    const RefPtr<Battle> battle = Battle::Load(
        String(WriteScenario("game\\battles\\Huge.btl", file.Bytes() + locations.Bytes() + texts).c_str()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(battle);
    // "GROUP_ID_07" is not the name of key 7.
    EXPECT_EQ(battle->GetGroupList(0).GetTotal(), 1);
    EXPECT_EQ(battle->GetControlPointCount(), 40);
    EXPECT_EQ(battle->GetVictoryLocationCount(), 0);
    // A count of locations beyond the sections there stops at the first missing one.
    datakit::KeyedTextWriter huge;
    // Victory locations have a section each instead of numbered keys, and here none exists.
    // Reading ends at VLOC_0 with a warning, and the battle still loads with no locations.
    huge.Section("VICTORY_LOCATIONS").Int("NUM_VLOCS", 2147483647);
    const RefPtr<Battle> counted =
        Battle::Load(String(WriteScenario("game\\battles\\Huge.btl", file.Bytes() + huge.Bytes() + texts).c_str()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(counted);
    EXPECT_EQ(counted->GetVictoryLocationCount(), 0);
    ASSERT_FALSE(counted->GetLoadWarnings().empty());
    EXPECT_EQ(
        counted->GetLoadWarnings().front(),
        "failed to load victory locations: it has no [VLOC_0] section of the 2147483647 locations NUM_VLOCS gives");
}

TEST_F(BattleTest, MapCellsAreTruncatedTowardZero) {
    BattleSample sample = datakit::SampleBattle("Test", 2);
    // The cells cover the cases of the conversion: 12.9 gives 12 and -1.9 gives -1, where rounding
    // down would give -2. Values too large for 32 bits stop at the nearest end of the range,
    // infinity counts as too large, and a value that is not a number gives 0.
    sample.controlZones[0][0] = {12.9, 7.6};
    sample.controlZones[0][1] = {-0.5, -1.9};
    sample.controlZones[0][2] = {1e30, -1e30};
    sample.controlZones[0][3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    sample.victoryLocations[0].cell = {3.99, -2.5};
    const RefPtr<Battle> battle = LoadBattle(sample);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->GetControlPoint(0), (ControlPoint{12, 7, 1, 0}));
    EXPECT_EQ(battle->GetControlPoint(1), (ControlPoint{0, -1, 1, 0}));
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
    // int, and the minus sign is applied only after the literal is read.
    EXPECT_EQ(battle->GetControlPoint(2), (ControlPoint{2147483647, -2147483647 - 1, 1, 0}));
    EXPECT_EQ(battle->GetControlPoint(3), (ControlPoint{2147483647, 0, 1, 0}));
    EXPECT_EQ(battle->GetVictoryLocationPosition(0), (MapCell{3, -2}));
}

// The support lists and [MISCELLANEOUS] may be missing without a warning (each reads as 0), a location without its
// cell stands at cell (0, 0), and a battle may have no victory location.
TEST_F(BattleTest, ABattleNeedsOnlyWhatItsReadersRequire) {
    const std::string required = RequiredSectionsOnly();
    // Makes sure that the cut text really lacks the optional keys; otherwise the zeros expected
    // below would prove nothing about missing sections.
    ASSERT_EQ(required.find("SUPPORT"), std::string::npos);
    ASSERT_EQ(required.find("PURCHASE_POINTS"), std::string::npos);
    const String path(WriteScenario("game\\battles\\Test.btl", required).c_str());
    EXPECT_EQ(Battle::LoadFault(path, RV_GameSystem::kBattleFile), "");
    const RefPtr<Battle> battle = Battle::Load(path, RV_GameSystem::kBattleFile);
    ASSERT_TRUE(battle);
    EXPECT_TRUE(log_.lines.empty()) << testing::PrintToString(log_.lines);
    EXPECT_EQ(battle->GetPurchasePoints(0), 0);
    EXPECT_EQ(battle->GetPurchasePoints(1), 0);
    EXPECT_EQ(battle->GetVictoryLocationCount(), 3);

    // Only the LOCATION line is taken out of VLOC_1, so its cell falls back to (0, 0) while its
    // control and point value are still read.
    const RefPtr<Battle> cornered = Battle::Load(
        String(WriteScenario("game\\battles\\Corner.btl", WithoutKey(required, "VLOC_1", "LOCATION")).c_str()), 0);
    ASSERT_TRUE(cornered);
    EXPECT_EQ(cornered->GetVictoryLocationPosition(1), (MapCell{0, 0}));
    EXPECT_EQ(cornered->GetVictoryLocation(1), (VictoryLocation{2, 2, 100}));

    BattleSample none = datakit::SampleBattle("Test", 2);
    none.victoryLocations.clear();
    const RefPtr<Battle> noLocations = LoadBattle(none);
    ASSERT_TRUE(noLocations);
    EXPECT_EQ(noLocations->GetVictoryLocationCount(), 0);
}

// The section readers, each as Load runs it on the file, and what each keeps of the sample battle when it fails.
using SectionReader = bool (Battle::*)(QN_Util::ParserClass&, std::string&);

// Expects the first `kept` texts of a side in file order and empty strings for the rest. Side 1's
// texts are stored in reverse, since its victory is side 0's defeat: its first text stands at
// level 4. With two kept for side 1, levels 4 and 3 hold text and levels 2, 1 and 0 are empty.
void ExpectVictoryTexts(const Battle& battle, std::int32_t side, int kept) {
    const std::array<std::array<std::string, 5>, 2> texts = datakit::SampleVictoryTexts();
    for (int k = 0; k < 5; ++k) {
        const int level = side == 0 ? k : 4 - k;
        const std::string text = k < kept ? texts[static_cast<std::size_t>(side)][static_cast<std::size_t>(k)] : "";
        EXPECT_EQ(battle.GetVictoryText(side, level), String(text.c_str())) << side << " " << k;
    }
}

void ExpectLocations(const Battle& battle, int kept) {
    // A wrong count leaves this helper before the loop, so the comparisons below do not ask for
    // locations that are not there.
    ASSERT_EQ(battle.GetVictoryLocationCount(), kept);
    const VictoryLocation sample[] = {{2, 2, 50}, {2, 2, 100}, {2, 2, 50}};
    for (int i = 0; i < kept; ++i) {
        EXPECT_EQ(battle.GetVictoryLocation(i), sample[i]) << i;
    }
}

// A section reader that fails is warned of in the game system's log, naming the reader and the file, and in words to
// the callers that ask; what it stored before it failed stays, and the battle loads unless it is not valid. Without
// its group or control sections a side has nothing, so those refuse the battle, saying which section is missing.
TEST_F(BattleTest, AReaderThatFailsIsWarnedOfAndKeepsWhatItStored) {
    // Each case starts from the text without the optional sections and breaks one thing in it, so
    // the single warning counted below can only come from that break.
    const std::string required = RequiredSectionsOnly();
    // The count is raised to 4 while the sample has three locations, so reading fails at VLOC_3,
    // or at VLOC_2 when that section is taken out as well. The 13 replaced characters are
    // "NUM_VLOCS = 3".
    std::string fourCounted = required;
    fourCounted.replace(fourCounted.find("NUM_VLOCS = 3"), 13, "NUM_VLOCS = 4");
    std::string control3 = required;
    // The inner search starts at the heading of VLOC_1, as VLOC_0 has a CONTROL line of its own
    // that would be found first. The 11 characters are "CONTROL = 2", and 3 is the first value
    // above the allowed 0 to 2.
    control3.replace(control3.find("CONTROL = 2", control3.find("[VLOC_1]")), 11, "CONTROL = 3");
    const std::int32_t squad = RV_GameSystem::FindGroupIndex(1);
    const std::string allied = "ALLIED BRIEFING: Test. Take the crossroads.";
    // The reader function is run alone on the parsed file, and the reader text is the name Load
    // gives it in the log. The kept check runs twice when the battle loads: on the object filled
    // by the one reader and on the loaded battle.
    const struct {
        const char* what;
        std::string bytes;
        SectionReader read;
        const char* reader;
        const char* fault;
        bool loads;
        std::function<void(const Battle&)> kept;
    } cases[] = {
        {"side 0's groups", WithoutSection(required, "GROUPS_0"), &Battle::ReadGroupLists, "group lists",
         "it has no [GROUPS_0] section", false,
         [](const Battle& b) { EXPECT_EQ(b.GetReserveList(0).GetTotal() + b.GetGroupList(0).GetTotal(), 0); }},
        {"side 1's groups", WithoutSection(required, "GROUPS_1"), &Battle::ReadGroupLists, "group lists",
         "it has no [GROUPS_1] section", false,
         [squad](const Battle& b) {
             // Side 0's reserve was read; the force pass never ran.
             EXPECT_EQ(b.GetReserveList(0).GetEntry(0), (RVI::GroupList::Entry{squad, 1, 0}));
             EXPECT_EQ(b.GetGroupList(0).GetTotal(), 0);
         }},
        {"side 0's zone", WithoutSection(required, "CONTROL_0"), &Battle::ReadControlPoints, "control",
         "it has no [CONTROL_0] section", false, [](const Battle& b) { EXPECT_EQ(b.GetControlPointCount(), 0); }},
        {"side 1's zone", WithoutSection(required, "CONTROL_1"), &Battle::ReadControlPoints, "control",
         "it has no [CONTROL_1] section", false,
         [](const Battle& b) {
             // Side 0's zone is stored before side 1's is looked for, so the 24 points of side 0
             // remain, and index 23 is its last.
             EXPECT_EQ(b.GetControlPointCount(), 24);
             EXPECT_EQ(b.GetControlPoint(23), (ControlPoint{23, 2, 1, 0}));
         }},
        {"victory locations", WithoutSection(required, "VICTORY_LOCATIONS"), &Battle::ReadVictoryLocations,
         "victory locations", "it has no [VICTORY_LOCATIONS] section", true,
         [](const Battle& b) { ExpectLocations(b, 0); }},
        {"their count", WithoutKey(required, "VICTORY_LOCATIONS", "NUM_VLOCS"), &Battle::ReadVictoryLocations,
         "victory locations", "its [VICTORY_LOCATIONS] section has no NUM_VLOCS", true,
         [](const Battle& b) { ExpectLocations(b, 0); }},
        {"location 2 of 4", WithoutSection(fourCounted, "VLOC_2"), &Battle::ReadVictoryLocations, "victory locations",
         "it has no [VLOC_2] section of the 4 locations NUM_VLOCS gives", true,
         [](const Battle& b) { ExpectLocations(b, 2); }},
        {"location 3 of 4", fourCounted, &Battle::ReadVictoryLocations, "victory locations",
         "it has no [VLOC_3] section of the 4 locations NUM_VLOCS gives", true,
         [](const Battle& b) { ExpectLocations(b, 3); }},
        {"a location's control", WithoutKey(required, "VLOC_0", "CONTROL"), &Battle::ReadVictoryLocations,
         "victory locations", "its [VLOC_0] section has no CONTROL", true,
         [](const Battle& b) { ExpectLocations(b, 0); }},
        {"a control of 3", control3, &Battle::ReadVictoryLocations, "victory locations",
         "its [VLOC_1] section's CONTROL is 3, not 0, 1 or 2", true, [](const Battle& b) { ExpectLocations(b, 1); }},
        {"a point value", WithoutKey(required, "VLOC_2", "POINT_VALUE"), &Battle::ReadVictoryLocations,
         "victory locations", "its [VLOC_2] section has no POINT_VALUE", true,
         [](const Battle& b) { ExpectLocations(b, 2); }},
        {"the briefings", WithoutSection(required, "BRIEFING_TEXT"), &Battle::ReadBriefingTexts, "briefing text",
         "it has no [BRIEFING_TEXT] section", true,
         [](const Battle& b) {
             EXPECT_EQ(b.GetBriefingText(0), String());
             EXPECT_EQ(b.GetBriefingText(1), String());
         }},
        {"side 0's briefing", WithoutKey(required, "BRIEFING_TEXT", "BRIEFING_0"), &Battle::ReadBriefingTexts,
         "briefing text", "its [BRIEFING_TEXT] section has no BRIEFING_0", true,
         [](const Battle& b) {
             // The briefings are read in order, and the first missing one ends the reading. Side
             // 1's briefing is in the file, but it stays empty too.
             EXPECT_EQ(b.GetBriefingText(0), String());
             EXPECT_EQ(b.GetBriefingText(1), String());
         }},
        {"side 1's briefing", WithoutKey(required, "BRIEFING_TEXT", "BRIEFING_1"), &Battle::ReadBriefingTexts,
         "briefing text", "its [BRIEFING_TEXT] section has no BRIEFING_1", true,
         [&allied](const Battle& b) {
             EXPECT_EQ(b.GetBriefingText(0), String(allied.c_str()));
             EXPECT_EQ(b.GetBriefingText(1), String());
         }},
        {"side 0's victory texts", WithoutSection(required, "VICTORY_0"), &Battle::ReadVictoryTexts, "victory text",
         "it has no [VICTORY_0] section", true,
         [](const Battle& b) {
             // Both sides stay empty although only side 0's section is missing, because the reader
             // stops before it comes to side 1.
             ExpectVictoryTexts(b, 0, 0);
             ExpectVictoryTexts(b, 1, 0);
         }},
        {"side 1's victory texts", WithoutSection(required, "VICTORY_1"), &Battle::ReadVictoryTexts, "victory text",
         "it has no [VICTORY_1] section", true,
         [](const Battle& b) {
             ExpectVictoryTexts(b, 0, 5);
             ExpectVictoryTexts(b, 1, 0);
         }},
        {"a victory text", WithoutKey(required, "VICTORY_1", "DRAW"), &Battle::ReadVictoryTexts, "victory text",
         "its [VICTORY_1] section has no DRAW", true,
         [](const Battle& b) {
             // DRAW is the third text of a side, so the two before it are kept, and side 0 has
             // been read in full by then.
             ExpectVictoryTexts(b, 0, 5);
             ExpectVictoryTexts(b, 1, 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const String path(WriteScenario("game\\battles\\Test.btl", c.bytes).c_str());
        QN_Util::ParserClass file;
        ASSERT_TRUE(file.ParseFile(path));
        // This battle is made with a path and a kind only, so whatever the kept check finds in it
        // was stored by the one reader run below.
        Battle read(path, RV_GameSystem::kBattleFile);
        std::string fault;
        EXPECT_FALSE((read.*c.read)(file, fault));
        EXPECT_EQ(fault, c.fault);
        c.kept(read);

        // Clears the log so that the counts below belong to Load alone and not to the direct call
        // of the reader.
        log_.lines.clear();
        const RefPtr<Battle> battle = Battle::Load(path, RV_GameSystem::kBattleFile);
        EXPECT_EQ(
            log_.Count("GS Warning: Failed to load " + std::string(c.reader) + " in file \"game\\battles\\Test.btl"),
            1U)
            << testing::PrintToString(log_.lines);
        // Counts the prefix without a reader's name: together with the check above it shows that
        // no other reader failed.
        EXPECT_EQ(log_.Count("GS Warning: Failed to load "), 1U) << testing::PrintToString(log_.lines);
        // A battle refused for a missing section logs both the reader's failure and the line that
        // the file is invalid, and LoadFault repeats the reader's own words. There is no battle to
        // ask for warnings, so the case ends here.
        if (!c.loads) {
            EXPECT_FALSE(battle);
            EXPECT_EQ(Battle::LoadFault(path, RV_GameSystem::kBattleFile), c.fault);
            EXPECT_EQ(log_.Count("GS Warning: File \"game\\battles\\Test.btl\" is invalid."), 1U);
            continue;
        }
        ASSERT_TRUE(battle);
        c.kept(*battle);
        // A battle that loads has the same message in its own warnings, without the file name, and
        // LoadFault finds nothing wrong with it.
        EXPECT_EQ(battle->GetLoadWarnings(),
                  std::vector<std::string>{"failed to load " + std::string(c.reader) + ": " + c.fault});
        EXPECT_EQ(Battle::LoadFault(path, RV_GameSystem::kBattleFile), "");
        EXPECT_EQ(log_.lines.size(), 1U) << testing::PrintToString(log_.lines);
    }
}

// What a battle reads otherwise than its file says is warned of, in the game system's log and to the callers that ask:
// a group type no record has (skipped), a number beyond 32 bits (the nearest 32-bit value), a side that can field no
// group (played all the same, broken from the start).
TEST_F(BattleTest, WhatIsReadOtherwiseThanWrittenIsWarnedOf) {
    BattleSample sample = datakit::SampleBattle("Test", 2);
    // Side 0 keeps the known type 1 beside the unknown 999. Side 1 gets a reserve that is skipped
    // whole and no points to buy from its force, which still names known types; so the battle is
    // valid, but that side can field nothing.
    sample.forceIds[0] = {1, 999};
    sample.reserveIds[1] = {998};
    sample.purchasePoints[1] = 0;
    std::string bytes = datakit::BattleFile(sample);
    // The second search finds another line than the first, because the first 50 has just been
    // replaced. VLOC_1 is worth 100, so the two changes fall on VLOC_0 and VLOC_2.
    bytes.replace(bytes.find("POINT_VALUE = 50"), 16, "POINT_VALUE = 99999999999");
    bytes.replace(bytes.find("POINT_VALUE = 50"), 16, "POINT_VALUE = -2147483649");
    // 4294967296 is 2 to the power of 32, whose low 32 bits are all 0. The expected 2147483647
    // therefore tells clamping to the range from cutting off the upper bits.
    bytes.replace(bytes.find("PURCHASE_POINTS_0 = 200"), 23, "PURCHASE_POINTS_0 = 4294967296");
    const String path(WriteScenario("game\\battles\\Test.btl", bytes).c_str());
    // The order is the order of reading: the reserves of both sides come before the forces, so
    // side 1's reserve id is named ahead of side 0's group id. The check on what a side can field
    // comes last, as it needs the lists and the points.
    const std::vector<std::string> expected = {
        "[GROUPS_1] RESERVE_ID_0 names group type 998, which no group record has: it is skipped",
        "[GROUPS_0] GROUP_ID_1 names group type 999, which no group record has: it is skipped",
        "[MISCELLANEOUS] PURCHASE_POINTS_0 lies beyond 32 bits: it counts as 2147483647",
        "[VLOC_0] POINT_VALUE lies beyond 32 bits: it counts as 2147483647",
        "[VLOC_2] POINT_VALUE lies beyond 32 bits: it counts as -2147483648",
        "side 1 can field no group: it has no reserve, and its 0 purchase points buy none of its groups",
    };
    const RefPtr<Battle> battle = Battle::Load(path, RV_GameSystem::kBattleFile);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->GetLoadWarnings(), expected);
    EXPECT_EQ(battle->GetVictoryLocation(0).pointValue, 2147483647);
    EXPECT_EQ(battle->GetPurchasePoints(0), 2147483647);
    // The equal number of lines and one match for each warning together leave no room for an extra
    // or a repeated line; the order is checked only on the battle's own list.
    ASSERT_EQ(log_.lines.size(), expected.size()) << testing::PrintToString(log_.lines);
    for (const std::string& warning : expected) {
        EXPECT_EQ(log_.Count("GS Warning: " + warning + " in file \"game\\battles\\Test.btl\""), 1U) << warning;
    }
    // A number at the ends of the 32-bit range is read as written.
    std::string ends = datakit::BattleFile(datakit::SampleBattle("Test", 2));
    // These are the last values inside the range. One lower than -2147483648 was clamped with a
    // warning above, so the limits themselves must pass without one.
    ends.replace(ends.find("POINT_VALUE = 50"), 16, "POINT_VALUE = 2147483647");
    ends.replace(ends.find("POINT_VALUE = 50"), 16, "POINT_VALUE = -2147483648");
    const RefPtr<Battle> atTheEnds = Battle::Load(String(WriteScenario("game\\battles\\Ends.btl", ends).c_str()), 0);
    ASSERT_TRUE(atTheEnds);
    EXPECT_EQ(atTheEnds->GetLoadWarnings(), std::vector<std::string>{});
}

// The battle being set up drops the victory locations that lie off its map, each said by its number and cell in the
// game system's log and among the set-up's warnings; those on the map, its edge cells too, keep their order, and a
// second set-up of the same battle finds nothing more to drop.
TEST_F(BattleTest, VictoryLocationsOffTheMapAreDroppedWithAWarning) {
    BattleSample sample = datakit::SampleBattle("Test", 2);
    // On a map of 36 x 36 the cells run from 0 to 35. The locations at 0, 2 and 6 lie on it, with
    // (0, 0) and (35, 35) as opposite corners; the others miss it by one axis or by both, below 0
    // or at 36 and beyond.
    sample.victoryLocations = {{{0, 0}, 0, 2},   {{36, 5}, 1, 4}, {{35, 35}, 2, 4}, {{5, -1}, 0, 2},
                               {{-3, 40}, 1, 2}, {{0, 36}, 2, 4}, {{12, 30}, 1, 2}};
    const RefPtr<Battle> battle = LoadBattle(sample);
    ASSERT_TRUE(battle);
    log_.lines.clear();
    battle->DropVictoryLocationsOffMap(36, 36);
    // The numbers are the places in the list before anything was dropped: the location at (5, -1)
    // is still called 3 although number 1 has gone before it.
    const std::vector<std::string> expected = {
        "victory location 1 at (36, 5) lies off the map of 36 x 36 cells: it is dropped",
        "victory location 3 at (5, -1) lies off the map of 36 x 36 cells: it is dropped",
        "victory location 4 at (-3, 40) lies off the map of 36 x 36 cells: it is dropped",
        "victory location 5 at (0, 36) lies off the map of 36 x 36 cells: it is dropped",
    };
    EXPECT_EQ(battle->GetSetUpWarnings(), expected);
    ASSERT_EQ(log_.lines.size(), expected.size()) << testing::PrintToString(log_.lines);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log_.lines[i], "GS Warning: " + expected[i] + " in file \"game\\battles\\Test.btl\"");
    }
    // The kept locations close up to indexes 0, 1 and 2. Cells and location values are compared in
    // pairs, since each has its own getter and the two must still belong together after the drop.
    const std::vector<std::pair<MapCell, VictoryLocation>> kept = {
        {{0, 0}, {0, 0, 2}}, {{35, 35}, {2, 2, 4}}, {{12, 30}, {1, 1, 2}}};
    ASSERT_EQ(battle->GetVictoryLocationCount(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(battle->GetVictoryLocationPosition(i), kept[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(battle->GetVictoryLocation(i), kept[static_cast<std::size_t>(i)].second) << i;
    }
    log_.lines.clear();
    battle->DropVictoryLocationsOffMap(36, 36);
    EXPECT_EQ(battle->GetVictoryLocationCount(), 3);
    EXPECT_TRUE(log_.lines.empty()) << testing::PrintToString(log_.lines);
    // The second call neither adds to the warnings of the first nor clears them.
    EXPECT_EQ(battle->GetSetUpWarnings(), expected);
}

TEST_F(BattleTest, ALongBriefingIsCutAndTheDefaultVictoryTextsLoad) {
    BattleSample sample = datakit::SampleBattle("Test", 2);
    // The 1500 characters exceed the limit and the first 1024 are kept, while the other side's
    // short text is left whole.
    sample.briefings = {{std::string(1500, 'b'), "short"}};
    // The battle's own texts are all "own", so the German text found after the defaults are loaded
    // must have replaced one of them.
    sample.victoryTexts->fill({"own", "own", "own", "own", "own"});
    const RefPtr<Battle> battle = LoadBattle(sample);
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->GetBriefingText(0), String(std::string(1024, 'b').c_str()));
    EXPECT_EQ(battle->GetBriefingText(1), String("short"));
    EXPECT_EQ(battle->GetVictoryText(1, 3), String("own"));
    EXPECT_TRUE(battle->LoadDefaultVictoryTexts());
    EXPECT_EQ(battle->GetVictoryText(1, 3), String("German minor victory"));
    // Overwrites the default file with one that has a single text and no VICTORY_1 section. The
    // next call fails, which shows that the defaults are read from the file again each time.
    WriteData("victorytext.txt", datakit::KeyedTextWriter().Section("VICTORY_0").Text("DRAW", "x").Bytes());
    EXPECT_FALSE(battle->LoadDefaultVictoryTexts());
}

TEST_F(BattleTest, QueriesOutOfRangeGiveTheEmptyValues) {
    const RefPtr<Battle> battle = LoadBattle(datakit::SampleBattle("Test", 2));
    ASSERT_TRUE(battle);
    // The addresses are compared: an index that names no side gives a reference to one shared
    // empty list.
    EXPECT_EQ(&battle->GetGroupList(2), &Battle::EmptyGroupList());
    EXPECT_EQ(&battle->GetReserveList(-1), &Battle::EmptyGroupList());
    EXPECT_EQ(battle->GetPurchasePoints(-1), 0);
    // The count itself is the first index past the end. Point queries answer such an index with
    // side -1, so the result cannot be mistaken for a point of side 0 or side 1.
    EXPECT_EQ(battle->GetControlPoint(battle->GetControlPointCount()), (ControlPoint{0, 0, 0, -1}));
    EXPECT_EQ(battle->GetControlPoint(-1), (ControlPoint{0, 0, 0, -1}));
    EXPECT_EQ(battle->GetVictoryLocationPosition(3), (MapCell{0, 0}));
    EXPECT_EQ(battle->GetVictoryLocation(-1), (VictoryLocation{-1, -1, 0}));
    EXPECT_EQ(battle->GetBriefingText(2), String());
    EXPECT_EQ(battle->GetVictoryText(0, 5), String());
    EXPECT_EQ(battle->GetVictoryText(2, 0), String());

    // A battle that was never loaded must answer the queries below without a world: number -1,
    // empty names, and not valid.
    const Battle empty;
    EXPECT_EQ(empty.GetWorldNumber(), -1);
    EXPECT_EQ(empty.GetWorldName(), String());
    EXPECT_EQ(empty.GetCoverFilePath(), String());
    EXPECT_FALSE(empty.IsValid());
}

TEST_F(BattleTest, AWrittenBattleReadsBackEqual) {
    BattleSample sample = datakit::SampleBattle("Test", 3);
    // The repeated id gives an entry with a count of 2, so the round trip covers the counts as
    // well as the types.
    sample.reserveIds[1] = {101, 101, 102};
    const RefPtr<Battle> battle = LoadBattle(sample);
    ASSERT_TRUE(battle);
    const std::vector<std::uint8_t> bytes = BytesOf(*battle);
    // The size the battle announces must match the bytes it writes, so a field added to the
    // writing has to be added to the size too.
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(battle->GetSerializedSize()));

    ObjectStream stream;
    ASSERT_TRUE(stream.Parse(bytes));
    ASSERT_EQ(stream.GetObjectCount(), 1);
    const auto* read = dynamic_cast<const Battle*>(stream.GetObject(0));
    ASSERT_NE(read, nullptr);
    // Writing the read object again must give the same bytes. This also covers the fields that the
    // single comparisons below leave out.
    EXPECT_EQ(BytesOf(*stream.GetObject(0)), bytes);
    EXPECT_EQ(read->GetFileName(), battle->GetFileName());
    EXPECT_EQ(read->GetKind(), 0);
    EXPECT_EQ(read->GetWorldNumber(), 9);
    EXPECT_EQ(read->GetWorldFilePath(), battle->GetWorldFilePath());
    EXPECT_EQ(read->GetReserveList(1).GetEntry(0), (RVI::GroupList::Entry{RV_GameSystem::FindGroupIndex(101), 2, 0}));
    EXPECT_EQ(read->GetControlPoint(47), battle->GetControlPoint(47));
    EXPECT_EQ(read->GetVictoryLocation(2), battle->GetVictoryLocation(2));
    EXPECT_EQ(read->GetVictoryText(1, 1), battle->GetVictoryText(1, 1));
    EXPECT_TRUE(read->IsValid());
}

// Replaces the bytes at `offset` of a written battle.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  std::initializer_list<std::uint8_t> patch) {
    // Overwrites in place, so the length and the offsets after the patch stay as they were. The
    // offset and the patch together must lie within the bytes.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

// Gives the first place where the text occurs. The text has to be there, since a failed search
// gives the size of the bytes, which is no place to patch.
std::size_t OffsetOf(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    const auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

TEST_F(BattleTest, ABrokenBattleStreamFailsInsteadOfReadingOutOfStep) {
    const RefPtr<Battle> battle = LoadBattle(datakit::SampleBattle("Test", 2));
    ASSERT_TRUE(battle);
    const std::vector<std::uint8_t> bytes = BytesOf(*battle);
    const std::size_t world = OffsetOf(bytes, "World");
    const std::size_t path = OffsetOf(bytes, "game\\battles");
    // The control-point count stands before the points, the victory locations and the twelve texts.
    std::size_t tail = 4 + 16 * 48 + 4 + 20 * 3;
    for (std::int32_t side = 0; side < 2; ++side) {
        tail += 4 + static_cast<std::size_t>(battle->GetBriefingText(side).Length());
        for (std::int32_t level = 0; level < 5; ++level) {
            tail += 4 + static_cast<std::size_t>(battle->GetVictoryText(side, level).Length());
        }
    }
    const std::size_t controlCount = bytes.size() - tail;
    // Each case damages one thing and leaves the rest readable. The kind stands 8 bytes before
    // "World", ahead of the 4 bytes of that name's length. Numbers are stored with their low byte
    // first, so 0x7F in the third byte turns the count 48 into 8323120, far more points than the
    // bytes left could hold. The patched path begins with "..\" at its old length.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no world", Patched(bytes, world, {'X'})},
        {"a list under another name", Patched(bytes, OffsetOf(bytes, "GroupList"), {'X'})},
        {"a path outside the battle folders", Patched(bytes, path, {'.', '.', '\\'})},
        {"a kind outside 0-2", Patched(bytes, world - 8, {7})},
        {"a control-point count beyond the bytes left", Patched(bytes, controlCount + 2, {0x7F})},
        {"cut short", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3)},
    };
    // Confirms the computed offset before it is used: if the layout of the stream's end changes,
    // the test stops here instead of damaging some other field.
    ASSERT_EQ(bytes[controlCount], 48) << "the control-point count's place";
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ObjectStream stream;
        EXPECT_FALSE(stream.Parse(test.bytes));
        // A failed stream must not leave a half-read battle among its objects.
        EXPECT_EQ(stream.GetObjectCount(), 0);
    }
}

TEST_F(BattleTest, AStreamNamingTheBaseClassMakesNoObject) {
    ObjectStream stream;
    // The length 8 with its low byte first, then the eight letters of the class name. The name is
    // accepted, so parsing succeeds, but no object comes out of it.
    const std::vector<std::uint8_t> bytes = {8, 0, 0, 0, 'S', 'c', 'e', 'n', 'a', 'r', 'i', 'o'};
    EXPECT_TRUE(stream.Parse(bytes));
    EXPECT_EQ(stream.GetObjectCount(), 0);

    // A default object's Scenario part: class name, empty name, empty path and kind -1.
    const RefPtr<Battle> empty(new Battle());
    const std::vector<std::uint8_t> out = BytesOf(*empty);
    const std::vector<std::uint8_t> scenarioPart = {6, 0, 0, 0, 'B', 'a', 't', 't',  'l',  'e',  0,
                                                    0, 0, 0, 0, 0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF};
    // Only the start is compared, because the rest of the battle's record follows the Scenario
    // part.
    EXPECT_TRUE(std::equal(scenarioPart.begin(), scenarioPart.end(), out.begin()));
}

// A group list is read only inside the battle that holds it, which reads its class name itself.
TEST_F(BattleTest, AStreamWhoseTopRecordIsAGroupListMakesNoObject) {
    const RefPtr<RVI::GroupList> list(new RVI::GroupList());
    // The list is given a group so that the record is a filled one, and its refusal does not come
    // from being empty.
    ASSERT_TRUE(list->AddGroup(RV_GameSystem::FindGroupIndex(1)));
    ObjectStream stream;
    EXPECT_FALSE(stream.Parse(BytesOf(*list)));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

TEST_F(BattleTest, RemovingTheLastGroupOfATypeTakesItsEntryOut) {
    const std::int32_t squad = RV_GameSystem::FindGroupIndex(1);
    const std::int32_t tanks = RV_GameSystem::FindGroupIndex(105);
    // The list is used on its own here, with group record indexes in place of the ids of a battle
    // file. Two squads share entry 0 and the tanks are entry 1.
    RVI::GroupList list;
    ASSERT_TRUE(list.AddGroup(squad) && list.AddGroup(squad) && list.AddGroup(tanks));
    EXPECT_TRUE(list.RemoveGroup(squad));
    // The first removal only lowers the count from 2 to 1, and the entry keeps its place.
    EXPECT_EQ(list.GetEntry(0), (RVI::GroupList::Entry{squad, 1, 0}));
    EXPECT_TRUE(list.RemoveGroup(squad));
    ASSERT_EQ(list.GetCount(), 1);
    // With the last squad gone its entry is erased, and the tanks move from index 1 to index 0. An
    // index held across a removal may therefore name another type.
    EXPECT_EQ(list.GetEntry(0), (RVI::GroupList::Entry{tanks, 1, 0}));
    // Removing a type that is no longer listed, the index -1 or the index just past the last
    // record returns false and leaves the list as it is.
    EXPECT_FALSE(list.RemoveGroup(squad));
    EXPECT_FALSE(list.RemoveGroup(-1));
    EXPECT_FALSE(list.RemoveGroup(RV_GameSystem::Group_data_base.count));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(BattleTest, TheChecksumIsTheExclusiveOrOfTheFileBytes) {
    const std::string path = WriteBattle("Test", datakit::SampleBattle("Test", 2));
    const RefPtr<Battle> battle = Battle::Load(path.c_str(), 0);
    ASSERT_TRUE(battle);
    std::uint8_t expected = 0;
    // The expected value comes from building the same sample again rather than from reading the
    // file, so it relies on the kit giving equal bytes for equal samples. Bytes 0x41 and 0x42, for
    // example, combine to 0x03, in either order.
    for (const char c : datakit::BattleFile(datakit::SampleBattle("Test", 2))) {
        expected ^= static_cast<std::uint8_t>(c);
    }
    EXPECT_EQ(battle->GetChecksum(), expected);
    // A battle without a file has the checksum 0, the value the exclusive or starts from.
    EXPECT_EQ(Battle().GetChecksum(), 0);
}

} // namespace
} // namespace gamedatatest
