#include "util/ObjectStream.h"

#include "platform/fs/FileSystem.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/SampleObjects.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/FileBytes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace QN_Util {
namespace {

using testsupport::SampleUnit;

class ObjectStreamFileTest : public testing::Test {
protected:
    ObjectStreamFileTest() : inside_(fixture_.Path()) { testsupport::RegisterSampleClasses(); }

    std::string FileText(const char* name) const {
        const auto bytes = ReadFileBytes(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }

    static SampleUnit* MakeUnit(const char* name) {
        auto* unit = new SampleUnit();
        unit->SetName(name);
        unit->callsign = String(std::string(200, 'c').c_str());
        return unit;
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
};

TEST_F(ObjectStreamFileTest, SavedFilesLoadBackByteForByte) {
    ObjectStream saved;
    saved.AddObject(MakeUnit("Able"));
    saved.AddObject(MakeUnit("Baker"));
    EXPECT_FALSE(saved.SaveFile("Game\\Save\\options.sav"));
    ASSERT_TRUE(platform::fs::CreateFolders("game\\save"));
    ASSERT_TRUE(saved.SaveFile("Game\\Save\\options.sav"));

    const std::string file = FileText("game/save/options.sav");
    EXPECT_EQ(file.substr(0, 8), std::string("\x01\0\0\0\x50\0\0\0", 8));
    EXPECT_EQ(file.size(), 8u + static_cast<std::size_t>(saved.GetSerializedSize()));
    EXPECT_FALSE(platform::fs::FileExists("game\\save\\options.sav.tmp"));

    ObjectStream loaded;
    ASSERT_TRUE(loaded.LoadFile("GAME\\SAVE\\OPTIONS.SAV"));
    EXPECT_EQ(loaded.GetVersionMajor(), 1);
    EXPECT_EQ(loaded.GetVersionMinor(), 80);
    ASSERT_EQ(loaded.GetObjectCount(), 2);
    EXPECT_EQ(loaded.GetObject(1)->GetName(), "Baker");
    ASSERT_TRUE(loaded.SaveFile("again.sav"));
    EXPECT_EQ(FileText("again.sav"), file);
    EXPECT_EQ(FileSizeOf("again.sav"), static_cast<int>(file.size()));
    EXPECT_EQ(FileSizeOf("missing.sav"), 0);
}

TEST_F(ObjectStreamFileTest, HeaderSizeAndVersionDecideWhatLoads) {
    struct Case {
        std::string bytes;
        bool loads;
        int major;
        int minor;
    };
    const std::string record = datakit::ObjectStreamWriter().Record("SampleUnit", "Able").Bytes();
    const Case cases[] = {
        {datakit::ObjectStreamWriter().Header().Bytes(), true, 1, 80},
        {datakit::ObjectStreamWriter().Header().Bytes().substr(0, 7), false, 1, 80},
        {datakit::ObjectStreamWriter().Header(266, 80).Bytes(), false, 10, 80},
        {datakit::ObjectStreamWriter().Header(256, 80).Bytes(), true, 0, 80},
        {datakit::ObjectStreamWriter().Header(1, 99).Bytes(), true, 1, 99},
        {datakit::ObjectStreamWriter().Header(1, 100).Bytes(), false, 1, 100},
    };
    for (const Case& c : cases) {
        fixture_.WriteFile("options.sav", c.bytes);
        ObjectStream stream;
        stream.AddObject(MakeUnit("Kept"));
        EXPECT_EQ(stream.LoadFile("options.sav"), c.loads) << c.bytes.size();
        EXPECT_EQ(stream.GetVersionMajor(), c.major);
        EXPECT_EQ(stream.GetVersionMinor(), c.minor);
        // A refused file leaves the list alone; an accepted one replaces it.
        EXPECT_EQ(stream.GetObjectCount(), c.loads ? 0 : 1);
    }
    ObjectStream stream;
    EXPECT_FALSE(stream.LoadFile("missing.sav"));
}

TEST_F(ObjectStreamFileTest, LoadFileAnswersWhatTheParseAnswered) {
    fixture_.WriteFile("replay.sav", datakit::ObjectStreamWriter()
                                         .Header()
                                         .Record("SampleUnit", "Able")
                                         .Int(1)
                                         .UInt(2)
                                         .Float(3)
                                         .Byte(1)
                                         .Byte(2)
                                         .Text("c")
                                         .Raw("abc")
                                         .Record("Unregistered", "Tiger")
                                         .Bytes());
    ObjectStream stream;
    EXPECT_FALSE(stream.LoadFile("replay.sav"));
    ASSERT_EQ(stream.GetObjectCount(), 1);
    EXPECT_EQ(stream.GetObject(0)->GetName(), "Able");

    fixture_.WriteFile("cut.sav", datakit::ObjectStreamWriter().Header().Record("SampleUnit", "Able").Int(1).Bytes());
    EXPECT_FALSE(stream.LoadFile("cut.sav"));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

TEST_F(ObjectStreamFileTest, AFailedSaveLeavesTheOldFile) {
    fixture_.WriteFile("options.sav", "old");
    ObjectStream stream;
    stream.AddObject(MakeUnit("Able"));

    // The temporary file cannot be made.
    ASSERT_TRUE(platform::fs::CreateFolders("options.sav.tmp"));
    EXPECT_FALSE(stream.SaveFile("options.sav"));
    EXPECT_EQ(FileText("options.sav"), "old");
    ASSERT_TRUE(std::filesystem::remove(fixture_.PathOf("options.sav.tmp")));

    // The disk takes only part of the file: the process may not write files larger than 64 bytes.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = stream.SaveFile("options.sav");
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileText("options.sav"), "old");
    EXPECT_FALSE(platform::fs::FileExists("options.sav.tmp"));

    EXPECT_TRUE(stream.SaveFile("options.sav"));
    EXPECT_NE(FileText("options.sav"), "old");
}

} // namespace
} // namespace QN_Util
