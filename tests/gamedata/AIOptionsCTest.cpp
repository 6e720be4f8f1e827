/*
 * Checks how the game options are loaded, limited, saved and handed on to a saved game. The file
 * tests write bytes made by the data kit to options.sav in a temporary current folder, load them
 * into a fresh record and compare its fields or the bytes it saves. The scenario tests send the
 * choices through a ScenarioOptionsStreamer in an object stream and copy them into another record,
 * where limits apply again. The last table pins the folders, masks and paths built from the game
 * type and the saved flag.
 */
#include "gamedata/AIOptionsC.h"

#include "gamedata/GameSystemLog.h"
#include "gamedata/ScenarioOptionsStreamer.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/FileBytes.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using datakit::OptionsFields;
using datakit::OptionsFile;
using QN_AI::AIOptionsC;
using QN_Util::String;

// Gives each test a folder of its own as the current folder, because the options file is opened by
// a relative name.
class OptionsFileTest : public testing::Test {
protected:
    OptionsFileTest() : inside_(fixture_.Path()) {}

    void WriteOptions(const std::string& bytes) const { fixture_.WriteFile("options.sav", bytes); }
    // A missing file reads as "(none)", so a comparison fails with a readable value instead of
    // stopping the test.
    std::string SavedBytes() const {
        const auto bytes = QN_Util::ReadFileBytes("options.sav");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
    }
    // A record with its defaults that has loaded the file.
    static QN_Util::RefPtr<AIOptionsC> Loaded() {
        // The result of Load is dropped on purpose for the callers: they judge a refused file by
        // the fields that keep their defaults.
        QN_Util::RefPtr<AIOptionsC> options(new AIOptionsC);
        options->Load();
        return options;
    }

    // The order of these two members matters. The folder must exist before inside_ takes its path,
    // and members are destroyed in reverse, so inside_ goes before the folder does.
    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(OptionsFileTest, WithoutAFileEveryFieldKeepsItsDefault) {
    const auto options = Loaded();
    EXPECT_EQ(options->playerName, String("Player"));
    EXPECT_EQ(options->hostAddress, String("0.0.0.0"));
    EXPECT_EQ(options->soldierViewRange, 100.0F);
    EXPECT_TRUE(options->highResTextures);
    EXPECT_TRUE(options->UsesHighResTextures());
    EXPECT_TRUE(options->showWeatherGlobe && options->showGroupRing && options->showJumpMap);
    EXPECT_EQ(options->jumpMapRotation, 0);
    EXPECT_TRUE(options->showMessagePanel);
    EXPECT_FALSE(options->interfaceHidden);
    EXPECT_EQ(options->cameraMinHeight, 2);
    EXPECT_EQ(options->cameraMaxHeight, 100);
    EXPECT_TRUE(options->ordersWhilePaused);
    EXPECT_FALSE(options->autoPause);
    EXPECT_EQ(options->autoPauseInterval, 60);
    EXPECT_EQ(options->ambience, 1);
    EXPECT_EQ(options->scoreHandicap, (std::array<std::int32_t, 2>{1, 1}));
    EXPECT_EQ(options->accuracyLevel, 2);
    EXPECT_EQ(options->GetGameSpeed(), 1);
    EXPECT_EQ(options->GetTimeLimitIndex(), 0);
    EXPECT_EQ(options->gameType, 0);
    EXPECT_EQ(options->lineStrikeDelay, 30000u);
    EXPECT_EQ(options->smokeDelay, 30000u);
    EXPECT_EQ(options->GetSerializedSize(), 4 + 10 + 4 + 0 + 86 + 6 + 7);
}

TEST_F(OptionsFileTest, TheKitsDefaultFileLoadsAndSavesByteForByte) {
    WriteOptions(OptionsFile());
    EXPECT_TRUE(Loaded()->Save());
    EXPECT_EQ(SavedBytes(), OptionsFile());

    // Each value differs from what a fresh record would hold or mixes on and off, and each lies
    // within its range, as a clamped value would be saved differently. The delays, for one, stay
    // between 1000 and 999000. The name has a byte above 0x7F, which must come through unchanged.
    OptionsFields odd;
    odd.playerName = "Ren\xE9";
    odd.hostAddress = "192.168.0.7";
    odd.soldierViewRange = 250.5F;
    odd.displayFlags = {0, 1, 0, 1, 0, 0, 1, 0};
    odd.ambience = 0;
    odd.localSide = 1;
    odd.scoreHandicap = {0, 2};
    odd.ruleFlags = {1, 0, 1, 1};
    odd.delays = {10000, 60000, 360000};
    WriteOptions(OptionsFile(odd));
    const auto options = Loaded();
    EXPECT_EQ(options->playerName, String("Ren\xE9"));
    EXPECT_FALSE(options->UsesHighResTextures());
    EXPECT_FALSE(options->showWeatherGlobe) << "the globe and the ring are restored like every other setting";
    EXPECT_FALSE(options->showGroupRing);
    EXPECT_TRUE(options->Save());
    EXPECT_EQ(SavedBytes(), OptionsFile(odd));
}

// One row of the clamp table: store changes the fields before the file is built, holds judges the
// record that loaded it, and what names the row in a failure.
struct ClampCase {
    const char* what;
    std::function<void(OptionsFields&)> store;
    std::function<bool(const AIOptionsC&)> holds;
};

TEST_F(OptionsFileTest, LoadClampsEveryValueToItsRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out-of-range values follow two patterns. Amounts go to the nearest limit, so a view range of
    // 450 becomes 300 and an accuracy of -1 becomes 0. Choices fall back to one fixed value from
    // either side: a time limit of 7 or -1 becomes 3. NaN needs its own row because ordered
    // comparisons with it are false, so a plain limit check can let it pass. The camera's lowest
    // height ends at 25 and its highest starts at 60, so 30 and 40 become 25 and 60 and the two
    // cannot cross.
    const std::vector<ClampCase> cases = {
        {"view range 450", [](auto& f) { f.soldierViewRange = 450; },
         [](auto& o) { return o.soldierViewRange == 300; }},
        {"view range -3", [](auto& f) { f.soldierViewRange = -3; }, [](auto& o) { return o.soldierViewRange == 0; }},
        {"view range NaN", [nan](auto& f) { f.soldierViewRange = nan; },
         [](auto& o) { return o.soldierViewRange == 0; }},
        {"heights 1 and 150", [](auto& f) { f.cameraMinHeight = 1, f.cameraMaxHeight = 150; },
         [](auto& o) { return o.cameraMinHeight == 2 && o.cameraMaxHeight == 100; }},
        {"heights 30 and 40", [](auto& f) { f.cameraMinHeight = 30, f.cameraMaxHeight = 40; },
         [](auto& o) { return o.cameraMinHeight == 25 && o.cameraMaxHeight == 60; }},
        {"pause interval 5", [](auto& f) { f.autoPauseInterval = 5; },
         [](auto& o) { return o.autoPauseInterval == 10; }},
        {"pause interval 500", [](auto& f) { f.autoPauseInterval = 500; },
         [](auto& o) { return o.autoPauseInterval == 120; }},
        {"accuracy 12", [](auto& f) { f.accuracyLevel = 12; }, [](auto& o) { return o.accuracyLevel == 9; }},
        {"accuracy -1", [](auto& f) { f.accuracyLevel = -1; }, [](auto& o) { return o.accuracyLevel == 0; }},
        {"speed 3", [](auto& f) { f.gameSpeed = 3; }, [](auto& o) { return o.gameSpeed == 2; }},
        {"ambience 2", [](auto& f) { f.ambience = 2; }, [](auto& o) { return o.ambience == -1; }},
        {"ambience -5", [](auto& f) { f.ambience = -5; }, [](auto& o) { return o.ambience == -1; }},
        {"ambience -1", [](auto& f) { f.ambience = -1; }, [](auto& o) { return o.ambience == -1; }},
        {"side 2", [](auto& f) { f.localSide = 2; }, [](auto& o) { return o.localSide == 0; }},
        {"side -1", [](auto& f) { f.localSide = -1; }, [](auto& o) { return o.localSide == 0; }},
        {"time limit 7", [](auto& f) { f.timeLimitChoice = 7; }, [](auto& o) { return o.timeLimitChoice == 3; }},
        {"time limit -1", [](auto& f) { f.timeLimitChoice = -1; }, [](auto& o) { return o.timeLimitChoice == 3; }},
        {"handicap 0 and 5",
         [](auto& f) {
             // The two entries are checked one by one: the valid 0 stays while the 5 becomes 1.
             f.scoreHandicap = {0, 5};
         },
         [](auto& o) { return o.scoreHandicap[0] == 0 && o.scoreHandicap[1] == 1; }},
        {"delays 500, 1000000, 0xFFFFFFFF",
         [](auto& f) {
             // 0xFFFFFFFF must count as a huge unsigned number and end at 999000; read as a signed
             // -1 it would end at 1000.
             f.delays = {500, 1000000, 0xFFFFFFFFu};
         },
         [](auto& o) { return o.lineStrikeDelay == 1000 && o.barrageDelay == 999000 && o.smokeDelay == 999000; }},
    };
    for (const ClampCase& clamp : cases) {
        // Fresh default fields for each row, so one row's odd values cannot leak into the next.
        OptionsFields fields;
        clamp.store(fields);
        WriteOptions(OptionsFile(fields));
        EXPECT_TRUE(clamp.holds(*Loaded())) << clamp.what;
    }
}

TEST_F(OptionsFileTest, ABrokenOrForeignFileChangesNothing) {
    OptionsFields stored;
    stored.playerName = "Stored";
    const std::string whole = OptionsFile(stored);
    // Tries each length short of the whole file, the empty file included. A late cut leaves the
    // stored name readable, yet "Player" is still expected, so Load may not apply a field before
    // the rest has been read.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteOptions(whole.substr(0, length));
        EXPECT_EQ(Loaded()->playerName, String("Player")) << "cut after " << length << " bytes";
    }
    // The record is well formed but of another class, followed by the 56 bytes that a companion
    // takes besides its texts.
    WriteOptions(datakit::ObjectStreamWriter().Header().Record("_ScenarioOptionsStreamer", "").Bytes() +
                 std::string(56, '\0'));
    EXPECT_EQ(Loaded()->playerName, String("Player")) << "a saved game is no options file";
    // Keeps the stored record and replaces just the first 8 bytes, so the header alone is the
    // reason to refuse it.
    WriteOptions(datakit::ObjectStreamWriter().Header(10, 80).Raw(whole.substr(8)).Bytes());
    EXPECT_EQ(Loaded()->playerName, String("Player")) << "an unknown version";
    // The name claims 2147483647 bytes and none follow, so the length has to be checked against
    // what is left in the file.
    WriteOptions(datakit::ObjectStreamWriter().Header().Record("AIOptionsC", "").Int(0).Int(0x7FFFFFFF).Bytes());
    EXPECT_EQ(Loaded()->playerName, String("Player")) << "a name longer than the file";
}

TEST_F(OptionsFileTest, LongNamesAreCut) {
    OptionsFields stored;
    // Both texts are longer than kMaxNameLength. The reader keeps that many characters but must
    // still move past all 5000 and 300 stored bytes, or the view range would be read from the
    // middle of a name.
    stored.playerName = std::string(5000, 'n');
    stored.hostAddress = std::string(300, 'h');
    WriteOptions(OptionsFile(stored));
    const auto options = Loaded();
    EXPECT_EQ(options->playerName, String(std::string(AIOptionsC::kMaxNameLength, 'n').c_str()));
    EXPECT_EQ(options->hostAddress.Length(), AIOptionsC::kMaxNameLength);
    EXPECT_EQ(options->soldierViewRange, 100.0F) << "the fields after the names are still read in step";
}

TEST_F(OptionsFileTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    // Records what goes to the game system's log, so the test can ask for exactly one warning.
    util2dtest::DebugLogRecorder log(RV_GameSystem::gameSystemLogSink);
    OptionsFields old;
    old.playerName = "Old";
    WriteOptions(OptionsFile(old));
    // The temporary file the new one is written to cannot be made.
    fixture_.WriteFile("options.sav.tmp/blocked", "a folder where the temporary file should be");
    const auto options = Loaded();
    options->playerName = "New";
    EXPECT_FALSE(options->Save());
    EXPECT_EQ(SavedBytes(), OptionsFile(old));
    EXPECT_EQ(log.lines, std::vector<std::string>{"GS Warning: Unable to write options.sav"});
    // A count of 1 means that the reference taken for writing was given back even though the save
    // failed.
    EXPECT_EQ(options->GetRefCount(), 1) << "the record is not held by the stream it was written through";
}

TEST(ScenarioOptionsTest, TheGameChoiceTravelsThroughTheCompanion) {
    AIOptionsC chosen;
    chosen.localSide = 1;
    chosen.scoreHandicap = {2, 0};
    chosen.timeLimitChoice = 2;
    chosen.allEnemiesVisible = true;
    chosen.gameType = 2;
    chosen.accuracyLevel = 7;
    chosen.gameSpeed = 0;
    chosen.scenarioName = "Cobra";
    chosen.selectedFileName = "Cobra.cpn";
    chosen.saveName = "Turn 3";
    // The setters apply the same limits as loading does: 10000 stays, 500 rises to 1000 and
    // 2000000 drops to 999000.
    chosen.SetTimerChoice1(10000);
    chosen.SetTimerChoice2(500);
    chosen.SetTimerChoice3(2000000);
    EXPECT_EQ(chosen.lineStrikeDelay, 10000u);
    EXPECT_EQ(chosen.barrageDelay, 1000u);
    EXPECT_EQ(chosen.smokeDelay, 999000u);

    QN_Util::ObjectStream written;
    EXPECT_TRUE(chosen.WriteScenarioOptions(written));
    ASSERT_EQ(written.GetObjectCount(), 1);
    EXPECT_EQ(written.GetObject(0)->GetRefCount(), 1) << "only the stream holds it";
    std::vector<std::uint8_t> bytes;
    written.Serialize(bytes);
    EXPECT_EQ(static_cast<int>(bytes.size()), written.GetSerializedSize());
    // The class name takes 24 bytes, and the three texts "Cobra", "Cobra.cpn" and "Turn 3" take 5,
    // 9 and 6, which makes 108 in all.
    EXPECT_EQ(written.GetSerializedSize(), 4 + 24 + 4 + 56 + 5 + 9 + 6);
    QN_Util::ObjectStream read;
    // The choices go through real bytes here, so the parser is tested along with the copying.
    ASSERT_TRUE(read.Parse(bytes));

    AIOptionsC copied;
    EXPECT_TRUE(copied.CopyFromStream(read));
    EXPECT_EQ(copied.localSide, 1);
    EXPECT_EQ(copied.scoreHandicap, chosen.scoreHandicap);
    EXPECT_EQ(copied.timeLimitChoice, 2);
    EXPECT_TRUE(copied.allEnemiesVisible);
    // Only allEnemiesVisible was switched on; this one staying off shows that the two flags are
    // not mixed up.
    EXPECT_FALSE(copied.fixedMorale);
    EXPECT_EQ(copied.gameType, 2);
    EXPECT_EQ(copied.accuracyLevel, 7);
    EXPECT_EQ(copied.gameSpeed, 0);
    EXPECT_EQ(copied.scenarioName, String("Cobra"));
    EXPECT_EQ(copied.selectedFileName, String("Cobra.cpn"));
    EXPECT_EQ(copied.saveName, String("Turn 3"));
    EXPECT_EQ(copied.barrageDelay, 1000u);
    EXPECT_EQ(copied.smokeDelay, 999000u);

    // A stream without a companion and a file that does not exist both report failure and leave
    // the side at its default.
    AIOptionsC untouched;
    EXPECT_FALSE(untouched.CopyFromStream(QN_Util::ObjectStream()));
    EXPECT_FALSE(untouched.LoadFromFile("no such save.sav"));
    EXPECT_EQ(untouched.localSide, 0);
}

// Fills a companion directly with values that no setter has limited. The copy succeeds all the
// same, and each bad value is replaced by itself: side 7 becomes 0, time limit 99 becomes 3 and
// speed -9 becomes 0, while the valid handicap of 2 next to -4 is kept.
TEST(ScenarioOptionsTest, ASavedGamesChoiceGetsTheChecksOfTheOptionsFile) {
    QN_Util::ObjectStream stream;
    QN_Util::RefPtr<QN_AI::ScenarioOptionsStreamer> hostile(new QN_AI::ScenarioOptionsStreamer);
    hostile->localSide = 7;
    hostile->scoreHandicap = {-4, 2};
    hostile->timeLimitChoice = 99;
    hostile->gameType = 12;
    hostile->accuracyLevel = 1000;
    hostile->gameSpeed = -9;
    hostile->lineStrikeDelay = 0;
    stream.AddObject(hostile.Get());

    AIOptionsC options;
    // Differs from the default 0, so a fall back to the default would not pass for keeping the
    // live type.
    options.gameType = 1;
    ASSERT_TRUE(options.CopyFromStream(stream));
    EXPECT_EQ(options.localSide, 0);
    EXPECT_EQ(options.scoreHandicap, (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_EQ(options.timeLimitChoice, 3);
    EXPECT_EQ(options.gameType, 1) << "an unknown game type leaves the live one";
    EXPECT_EQ(options.accuracyLevel, 9);
    EXPECT_EQ(options.gameSpeed, 0);
    EXPECT_EQ(options.lineStrikeDelay, 1000u);
}

TEST_F(OptionsFileTest, ASavedGamesNamesReachNoFileOutsideTheInstallFolder) {
    QN_Util::ObjectStream save;
    AIOptionsC chosen;
    chosen.saveName = "Elsewhere";
    chosen.WriteScenarioOptions(save);
    // Makes the save folder of game type 1 exist below the install folder, since the names tried
    // later climb up from there.
    fixture_.WriteFile("install/game/save/operations/keep", "");
    // Both files hold the same save, so only their place can decide whether one is read. They are
    // written before the install folder becomes the current one.
    ASSERT_TRUE(save.SaveFile("outside.sav"));
    ASSERT_TRUE(save.SaveFile("install/inside.sav"));
    const testsupport::ScopedCurrentFolder install(fixture_.PathOf("install"));
    AIOptionsC options;
    options.gameType = 1;
    // The save folder lies three levels below the install folder. Four steps up therefore reach
    // outside.sav beside it, and three steps up reach inside.sav within it.
    options.saveName = "..\\..\\..\\..\\outside";
    EXPECT_FALSE(options.LoadFromFile(options.GetSavePath())) << "the name climbs out of the install folder";
    EXPECT_EQ(options.saveName, String("..\\..\\..\\..\\outside"));
    options.saveName = "..\\..\\..\\inside";
    EXPECT_TRUE(options.LoadFromFile(options.GetSavePath())) << "a name that stays inside is read";
    // The name stored in the save replaces the one used to find the file, which proves that the
    // file was really read.
    EXPECT_EQ(options.saveName, String("Elsewhere"));
}

// The choices start at -1, which lies outside the values a record accepts for them, so a field
// nobody has filled differs from a real choice. The delays are unsigned and start at a usable
// 30000 instead.
TEST(ScenarioOptionsTest, ANewCompanionHoldsNoChoice) {
    const QN_AI::ScenarioOptionsStreamer fresh;
    EXPECT_EQ(fresh.localSide, -1);
    EXPECT_EQ(fresh.scoreHandicap, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_EQ(fresh.timeLimitChoice, -1);
    EXPECT_EQ(fresh.gameType, -1);
    EXPECT_EQ(fresh.accuracyLevel, -1);
    EXPECT_EQ(fresh.gameSpeed, -1);
    EXPECT_EQ(fresh.barrageDelay, 30000u);
}

// A game type and saved flag, then the folders and the file mask expected for them.
struct FileNameCase {
    std::int32_t gameType;
    bool saved;
    const char* scenarioFolder;
    const char* saveFolder;
    const char* mask;
};

// The flag moves the scenario folder only for type 0. For types 1 and 2 the folders stay and the
// mask switches from the scenarios to the saves. Type 3 has a scenario folder but no mask, and
// types outside 0 to 3 give empty texts.
TEST(OptionsFileNamesTest, FoldersAndMasksFollowTheGameTypeAndTheSavedFlag) {
    const FileNameCase cases[] = {
        {0, false, "game\\battles\\", "", "game\\battles\\*.btl"},
        {0, true, "game\\save\\custombattles\\", "", "game\\save\\custombattles\\*.btl"},
        {1, false, "game\\operations\\", "game\\save\\operations\\", "game\\operations\\*.op"},
        {1, true, "game\\operations\\", "game\\save\\operations\\", "game\\save\\operations\\*.sav"},
        {2, false, "game\\campaigns\\", "game\\save\\campaigns\\", "game\\campaigns\\*.cpn"},
        {2, true, "game\\campaigns\\", "game\\save\\campaigns\\", "game\\save\\campaigns\\*.sav"},
        {3, false, "game\\Basic\\", "", ""},
        {3, true, "game\\Basic\\", "", ""},
        {4, false, "", "", ""},
        {-1, true, "", "", ""},
    };
    AIOptionsC options;
    options.scenarioName = "Omaha";
    options.saveName = "Day 2";
    for (const FileNameCase& names : cases) {
        options.gameType = names.gameType;
        options.isSavedGame = names.saved;
        SCOPED_TRACE(std::to_string(names.gameType) + (names.saved ? " saved" : ""));
        EXPECT_EQ(options.GetScenarioFolder(), String(names.scenarioFolder));
        EXPECT_EQ(options.GetSaveFolder(), String(names.saveFolder));
        EXPECT_EQ(std::string(options.GetFileMask()), names.mask);
        // The endings do not follow the mask: type 1 lists *.op files, yet its scenario path is
        // "game\operations\Omaha.btl". Where a folder is empty, the path is the bare file name.
        EXPECT_EQ(options.GetScenarioPath(), String(names.scenarioFolder) + "Omaha.btl");
        EXPECT_EQ(options.GetSavePath(), String(names.saveFolder) + "Day 2.sav");
    }
}

} // namespace
} // namespace gamedatatest
