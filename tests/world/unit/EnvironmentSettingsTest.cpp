/*
 * Tests the environment settings: their defaults, the record they are read from and written to,
 * and the fog colour packed into one number. Records come from the data kit's own writer, so
 * reading and writing are each compared with bytes the class did not make. Read starts at the
 * record itself, whereas Write puts a four-byte size in front. Tests that use files work in a
 * temporary current folder.
 */
#include "world/settings/EnvironmentSettings.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "util/FileBytes.h"
#include "world/file/WorldFileStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives 9 + 90 + 4 = 103 characters, more than the 79 a name keeps in the record.
std::string LongName(char fill) {
    return "textures\\" + std::string(90, fill) + ".bmp";
}

TEST(EnvironmentSettingsTest, DefaultsGiveTheSunRecordAndTheFogColour) {
    const EnvironmentSettings settings;
    EXPECT_EQ(settings.lights[0].type, platform::d3d::LightType::Directional);
    EXPECT_EQ(settings.lights[0].diffuse.a, 1.0f);
    EXPECT_EQ(settings.lights[0].direction.y, -1.0f);
    EXPECT_EQ(settings.lights[0].range, 2000.0f);
    EXPECT_EQ(settings.lightFlags[0], 1);
    EXPECT_EQ(settings.FogColourArgb(), 0xFFC6A6D0u);
    EXPECT_STREQ(settings.cloudTexture.data(), "textures\\Sky7.bmp");
}

TEST(EnvironmentSettingsTest, ReadsTheRecordFieldByFieldAndWritesItBack) {
    datakit::WldSettings written;
    written.fogColour = {10, 20, 30};
    written.fogStart = 0.5f;
    written.fogEnd = 0.75f;
    written.ambient = {0.1f, 0.2f, 0.3f};
    // The 7 is there to be lost: the record is written back with the sun's y as -1, whatever was
    // read.
    written.sunDirection = {0.25f, 7.0f, -0.25f};
    // The longest name that fits its field uncut.
    written.cloud = std::string(79, 'c');
    written.horizon = "h.bmp";
    const std::string payload = datakit::WldSettingsPayload(written);
    ASSERT_EQ(payload.size(), 2364u);
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    // The four extra bytes show where Read stops; they must still be unread after it.
    folder.WriteFile("settings.bin", payload + "tail");

    EnvironmentSettings settings;
    {
        WorldFileStream stream("settings.bin", "rb");
        ASSERT_TRUE(settings.Read(stream));
        EXPECT_EQ(stream.BytesLeft(), 4) << "the reserved bytes are skipped";
    }
    // Alpha is always full here, and the rest is red, green and blue in that order: 10, 20, 30 are
    // 0A, 14, 1E.
    EXPECT_EQ(settings.FogColourArgb(), 0xFF0A141Eu);
    EXPECT_EQ(settings.fogStart, 0.5f);
    EXPECT_EQ(settings.fogEnd, 0.75f);
    EXPECT_EQ(settings.ambientColour[2], 0.3f);
    EXPECT_EQ(settings.sunDirectionX, 0.25f);
    EXPECT_EQ(settings.sunDirectionZ, -0.25f);
    EXPECT_EQ(std::string(settings.cloudTexture.data()), std::string(79, 'c'));
    EXPECT_STREQ(settings.horizonTexture.data(), "h.bmp");

    {
        // The block ends the stream before the file is read back.
        WorldFileStream stream("out.bin", "wb");
        ASSERT_TRUE(settings.Write(stream));
    }
    // The size field, then the record as the kit wrote it (the sun's y written as -1).
    written.sunDirection[1] = -1.0f;
    const std::optional<std::vector<std::uint8_t>> out = QN_Util::ReadFileBytes("out.bin");
    ASSERT_TRUE(out.has_value());
    // 0x093C is 2364, lowest byte first. The length 4 is needed because a string made from the
    // literal alone would end at its first zero byte.
    const std::string expected = std::string("\x3C\x09\x00\x00", 4) + datakit::WldSettingsPayload(written);
    EXPECT_EQ(std::string(out->begin(), out->end()), expected);
}

TEST(EnvironmentSettingsTest, NamesLongerThanTheirFieldAreWrittenCutTo79Characters) {
    EnvironmentSettings settings;
    const std::string name = LongName('x');
    std::copy(name.begin(), name.end(), settings.backgroundTexture.begin());
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    {
        WorldFileStream stream("out.bin", "wb");
        settings.Write(stream);
    }
    const std::vector<std::uint8_t> out = *QN_Util::ReadFileBytes("out.bin");
    ASSERT_EQ(out.size(), 4u + 2364u);
    // Four bytes of size, then the background name at byte 132 of the record. The name takes 79
    // bytes and the 80th stays zero, so the field always ends its own text.
    const std::size_t field = 4 + 132;
    EXPECT_EQ(std::string(out.begin() + field, out.begin() + field + 79), name.substr(0, 79));
    EXPECT_EQ(out[field + 79], 0);
}

TEST(EnvironmentSettingsTest, AShortRecordIsRefused) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    folder.WriteFile("short.bin", datakit::WldSettingsPayload({}).substr(0, 400));
    EnvironmentSettings settings;
    WorldFileStream stream("short.bin", "rb");
    EXPECT_FALSE(settings.Read(stream));
}

// -5 becomes 0 and 300 becomes 255. Left as it is, 300 needs nine bits, and the extra one would
// run into the red.
TEST(EnvironmentSettingsTest, ColoursOutsideAByteAreHeldToIt) {
    EnvironmentSettings settings;
    settings.fogColour = {-5, 300, 128};
    EXPECT_EQ(settings.FogColourArgb(), 0xFF00FF80u);
}

} // namespace
