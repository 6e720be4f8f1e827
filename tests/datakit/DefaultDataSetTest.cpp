#include "platform/fs/FileSystem.h"
#include "tools/datakit/DataSetWriter.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

TEST(DefaultDataSetTest, LaysOutTheGameFoldersUnderTheirWindowsNames) {
    testsupport::FixtureFolder fixture;
    fixture.WriteDefaultDataSet();
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    for (const char* folder : {"Data\\Base", "Data\\Music", "Data\\Effects", "game\\battles", "game\\operations",
                               "game\\campaigns", "game\\save\\custombattles", "game\\save\\operations",
                               "game\\save\\campaigns", "models\\world", "Textures", "TexturesLR", "Videos"}) {
        EXPECT_TRUE(platform::fs::FolderExists(folder)) << folder;
    }
    EXPECT_TRUE(platform::fs::FileExists("textures\\Interface\\testcard.bmp"));
    EXPECT_TRUE(platform::fs::FileExists("textureslr\\Interface\\testcard.bmp"));
    EXPECT_TRUE(platform::fs::FileExists("textures\\sample_sign.png"));
    EXPECT_TRUE(platform::fs::FileExists("options.sav"));
}

TEST(DataSetWriterTest, WritesOnlyInsideItsRoot) {
    testsupport::FixtureFolder fixture;
    const DataSetWriter writer(fixture.PathOf("root"));
    EXPECT_TRUE(writer.WriteFile("Data\\Base\\GE_Units.txt", "rows"));
    EXPECT_TRUE(platform::fs::FileExists(fixture.PathOf("root/Data/Base/GE_Units.txt"), platform::fs::Origin::Program));
    EXPECT_FALSE(writer.WriteFile("..\\escaped.txt", "x"));
    EXPECT_FALSE(writer.WriteFile("/tmp/escaped.txt", "x"));
    EXPECT_FALSE(platform::fs::FileExists(fixture.PathOf("escaped.txt"), platform::fs::Origin::Program));
}

} // namespace
} // namespace datakit
