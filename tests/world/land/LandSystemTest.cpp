/*
 * Checks the land against payloads built in memory: reading and writing back, refusing damaged
 * data, the window of tiles round the viewer, line queries and the loading and release of
 * textures. A LandFixture writes the payload, and the fixture class reads it back as a land chunk
 * and registers the same bytes as a file, from which textures can load later. The file version,
 * the viewer's position and the line hit list are globals, so each test depends on what was set or
 * queried last.
 */
#include "world/land/LandSystem.h"

#include "shell/base/Neighbours.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "world/ViewerPosition.h"
#include "world/collide/LineHitList.h"
#include "world/file/WorldFileVersion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace worldtest {
namespace {

// The stream and the registered file must share this name, since textures loaded after reading are
// looked up by it.
constexpr char kPath[] = "models/world/fixture.wld";

class FrozenNet : public shell::NetServices {
public:
    bool Paused() const override { return true; }
};

class LandSystemTest : public testing::Test {
protected:
    // Puts the globals back, so that no test sees the version or viewer of the one before.
    ~LandSystemTest() override {
        land.Clear();
        WorldFileVersion = -1;
        ViewerPosition = {0, 0, 0};
    }

    // Reads `fixture`'s payload as the land chunk of a file of that version, registered under kPath.
    void Load(const LandFixture& fixture, std::int32_t version = 2) {
        // An ASSERT in a helper leaves only the helper, so a test goes on after a failed read. The
        // payload is kept for tests that compare it with what the land writes.
        MemoryWorldStream written;
        const std::int32_t end = fixture.Write(written, textures);
        payload = written.Bytes();
        textures.AddFile(kPath, payload);
        WorldFileVersion = version;
        MemoryWorldStream file(payload, kPath);
        ASSERT_TRUE(land.Read(file, end));
        EXPECT_EQ(file.Tell(), end);
    }
    void Update(std::int32_t times = 1) {
        for (std::int32_t k = 0; k < times; ++k) {
            land.Update(0.035f);
        }
    }
    // The land must have been read: an empty one has no height field to ask.
    static float GroundOf(const LandSystemClass& land, float x, float z) {
        float height = 0.0f;
        land.GetHeightField()->GetHeight(x, z, height);
        return height;
    }

    // Declared before the land, which holds a pointer to it, and so destroyed after it.
    FakeWorldTextures textures;
    LandSystemClass land{&textures};
    std::vector<std::uint8_t> payload;
};

TEST_F(LandSystemTest, ThePayloadReadsWithItsSkippedOpeningAndWritesBackByteForByte) {
    LandFixture fixture;
    fixture.skipMarker = true;
    fixture.ground = [](float x, float z) { return 0.1f * x + 0.05f * z; };
    fixture.textureEntries = 3;
    Load(fixture);
    EXPECT_EQ(land.TilesAcross(), 2);
    EXPECT_EQ(land.TilesDown(), 2);
    // 0.1 * 200 + 0.05 * 100 = 25.
    EXPECT_FLOAT_EQ(GroundOf(land, 200, 100), 25.0f);
    // Tiles are numbered row by row: with two across, tile 3 is column 3 % 2 = 1, row 3 / 2 = 1.
    EXPECT_EQ(land.Tile(3).Column(), 1);
    EXPECT_EQ(land.Tile(3).Row(), 1);
    EXPECT_EQ(textures.Live(), 0) << "a version-2 file loads its textures only when drawn";

    MemoryWorldStream written;
    // The result is false although the bytes are complete, as the comparison below shows.
    EXPECT_FALSE(land.Write(written));
    // The skipped opening takes 12 + 512 + 4 = 528 bytes and is not written back.
    const std::vector<std::uint8_t> unmarked(payload.begin() + 12 + 512 + 4, payload.end());
    EXPECT_EQ(written.Bytes(), unmarked);
    EXPECT_EQ(land.FileSize(), static_cast<std::int32_t>(unmarked.size()));
}

TEST_F(LandSystemTest, PayloadsThatCannotBeRightLeaveTheLandEmpty) {
    LandFixture fixture;
    fixture.textureEntries = 1;
    MemoryWorldStream written;
    const std::int32_t end = fixture.Write(written, textures);
    const std::vector<std::uint8_t> whole = written.Bytes();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t end;
    };
    std::vector<std::uint8_t> hugeCounts = whole;
    // The count is little-endian with 2 in its low byte, so this makes it 0x7F02.
    hugeCounts[1] = 0x7F; // tiles across 32514
    // In the last case the bytes are whole and only the end is wrong. The table takes 20 + 24 +
    // 43008 = 43052 bytes, so the end falls 8 bytes into it, after the count and the first of the
    // entry's four numbers.
    const Case cases[] = {
        {"cut inside the tiles", std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2), end},
        {"tiles that cannot fit", hugeCounts, end},
        // The table is 4 + 16 bytes of entries and the three records of one entry (128, 64 and 32 pixels square).
        {"a chunk ending inside the table's entries", whole,
         end - (20 + 3 * 8 + 2 * (128 * 128 + 64 * 64 + 32 * 32)) + 8},
    };
    for (const Case& c : cases) {
        MemoryWorldStream stream(c.bytes, kPath);
        EXPECT_FALSE(land.Read(stream, c.end)) << c.what;
        EXPECT_EQ(land.GetHeightField(), nullptr) << c.what;
        EXPECT_EQ(land.TilesAcross(), 0) << c.what;
    }
}

TEST_F(LandSystemTest, TheWindowFollowsTheViewerAndStandsStillWhilePaused) {
    LandFixture fixture;
    fixture.across = 8;
    fixture.down = 1;
    Load(fixture);
    // A viewer at (-500, y, -500): first column and row trunc(-2.78) - 9 = -11, so tiles -11 .. 7.
    ViewerPosition = {-500, 40, -500};
    Update();
    // WindowTile takes the row, then the column. Tile 0 stands at 0 - (-11) = 11 in both, and tile
    // 7 at column 18; one step before tile 0 lies off the land.
    EXPECT_EQ(land.WindowTile(11, 11), &land.Tile(0));
    EXPECT_EQ(land.WindowTile(11, 18), &land.Tile(7));
    EXPECT_EQ(land.WindowTile(11, 10), nullptr);
    EXPECT_EQ(land.WindowTile(10, 11), nullptr);
    // Tiles are 180 wide: 7 * 180 = 1260.
    EXPECT_EQ(land.Tile(7).Origin().x, 1260.0f);

    ViewerPosition = {1000, 0, 0};
    {
        // Declared before the install, so that it is still alive when the scope's end takes it out
        // of use.
        FrozenNet frozen;
        QN_Util::ScopedInstall install(shell::netServices, frozen);
        Update();
        EXPECT_EQ(land.WindowTile(11, 11), &land.Tile(0));
    }
    Update();
    // The row is trunc(0) - 9 = -9, which puts tile 0 at window row 9.
    EXPECT_EQ(land.WindowTile(9, 4), &land.Tile(0)) << "trunc(5.56) - 9 = -4: tile 0 at window column 4";
}

TEST_F(LandSystemTest, LineQueriesRecordOnlyTheFirstTileInIndexOrderThatIsHit) {
    // A ridge along x = 180 between tiles 0 and 1, 20 high, falling to 0 at x = 90 and x = 270.
    LandFixture fixture;
    fixture.ground = [](float x, float) { return std::max(0.0f, 20.0f - std::fabs(x - 180.0f) * 20.0f / 90.0f); };
    Load(fixture);
    // At y = 10 from tile 1 into tile 0: the ground is met at x = 225 first, but tile 0 comes first in index order.
    ASSERT_TRUE(Collideable::AnyHitOnLine({300, 10, 90}, {60, 10, 90}, Collideable::CategoryTerrain));
    // The ridge is 10 high at 45 to either side of x = 180, so the line meets it at 225 in tile 1
    // and 135 in tile 0. Only the latter may be recorded.
    ASSERT_GE(TheLineHitList.Count(), 1);
    for (std::int32_t k = 0; k < TheLineHitList.Count(); ++k) {
        EXPECT_EQ(TheLineHitList[k].object, &land);
        EXPECT_NEAR(TheLineHitList[k].point.x, 135.0f, 1e-3f);
    }
    EXPECT_TRUE(land.HitsLine({300, 10, 90}, {60, 10, 90}));
    EXPECT_FALSE(land.HitsLine({300, 30, 90}, {60, 30, 90}));

    // A segment wholly inside tile 3's square, crossing none of its edges.
    ASSERT_TRUE(Collideable::AnyHitOnLine({300, 5, 300}, {310, -5, 310}, Collideable::CategoryTerrain));
    // The list now holds this query's hit. The ground is flat 0 here, and the line falls from 5 to
    // -5, crossing it halfway, at x = 305.
    EXPECT_NEAR(TheLineHitList[0].point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(TheLineHitList[0].point.x, 305.0f, 1e-4f);
    EXPECT_FALSE(Collideable::AnyHitOnLine({300, 5, 300}, {310, 1, 310}, Collideable::CategoryTerrain));
}

TEST_F(LandSystemTest, GroundFarAboveZeroIsPickedAlongAShallowRay) {
    LandFixture fixture;
    fixture.ground = [](float, float) { return 400.0f; };
    Load(fixture);
    // The ray passes 400 units above (90, 0, 90), beyond the tile's radius: only the tile's own sphere finds it.
    ASSERT_TRUE(Collideable::AnyHitOnLine({0, 410, 90}, {180, 390, 90}, Collideable::CategoryTerrain));
    // The ray falls from 410 to 390 over 180, so it reaches 400 halfway, at x = 90.
    EXPECT_NEAR(TheLineHitList[0].point.x, 90.0f, 1e-3f);
    EXPECT_NEAR(TheLineHitList[0].point.y, 400.0f, 1e-3f);
}

TEST_F(LandSystemTest, TexturesLoadWhenDrawnAndGoAtTheSeventhIdleUpdate) {
    for (const std::int32_t version : {2, 1}) {
        SCOPED_TRACE(version);
        LandFixture fixture;
        fixture.textureEntries = 2;
        Load(fixture, version);
        LandTextureTable& table = land.Textures();
        // Version 1 loads its textures while reading: two entries of three sizes make 6.
        const std::int32_t inline_ = version == 1 ? 6 : 0;
        EXPECT_EQ(textures.Live(), inline_);
        const std::int32_t loads = textures.Loads();
        WorldTexture* texture = table.GetTexture(1, 0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 128);
        // Asking IsLoaded does not count as a use, or the texture would never go idle here.
        for (std::int32_t update = 1; update <= 6; ++update) {
            Update();
            EXPECT_TRUE(table.IsLoaded(1, 0)) << update;
        }
        Update();
        EXPECT_FALSE(table.IsLoaded(1, 0));
        // Every file keeps its path, so a texture given back loads again from it.
        ASSERT_NE(table.GetTexture(1, 0), nullptr);
        // Version 2 loads at both requests; version 1 had the texture from reading, so only the
        // second request loads.
        EXPECT_EQ(textures.Loads() - loads, version == 1 ? 1 : 2);
        land.Clear();
        EXPECT_EQ(textures.Live(), 0);
    }
}

TEST_F(LandSystemTest, TablesWithoutEntriesOrWithBadOffsetsAndIndicesGiveNoTexture) {
    LandFixture fixture;
    Load(fixture);
    EXPECT_EQ(land.Textures().Count(), 0);
    EXPECT_EQ(land.Textures().GetTexture(0, 0), nullptr);

    // One entry: size 0 before the records, size 1 fine, size 2 at the chunk's end (the next chunk), as the
    // writer leaves an entry without that texture.
    MemoryWorldStream table;
    // One entry: a number, then three offsets from the table's start. The record at 20 follows the
    // 4-byte count and 16-byte entry; its 8-byte size and four 2-byte pixels end at 36, which is
    // also the chunk's end.
    table.Int(1).Int(7).Int(-40).Int(20).Int(20 + 8 + 2 * 4);
    table.Int(2).Int(2).Short(1).Short(2).Short(3).Short(4);
    const std::int32_t end = table.Tell();
    // Bytes after the end make the third offset readable, so only the check against the end
    // refuses it; 26 and 12 would otherwise pass for a width and height.
    table.Int(26).Int(12).Int(42);
    textures.AddFile("t.wld", table.Bytes());
    LandTextureTable read(&textures);
    MemoryWorldStream stream(table.Bytes(), "t.wld");
    ASSERT_TRUE(read.Read(stream, end));
    EXPECT_EQ(stream.Tell(), end);
    EXPECT_EQ(read.GetTexture(0, 0), nullptr);
    EXPECT_NE(read.GetTexture(0, 1), nullptr);
    EXPECT_EQ(read.GetTexture(0, 2), nullptr);
    // Entry 1 and entry -1 lie outside a table of one, and size 3 is past the last size, 2.
    EXPECT_EQ(read.GetTexture(1, 0), nullptr);
    EXPECT_EQ(read.GetTexture(-1, 0), nullptr);
    EXPECT_EQ(read.GetTexture(0, 3), nullptr);
    read.Clear();

    MemoryWorldStream tooMany;
    // At 16 bytes an entry, 1000 entries need 16000 bytes, far more than a chunk ending at 8 can
    // hold.
    tooMany.Int(1000).Int(0);
    LandTextureTable refused(&textures);
    EXPECT_FALSE(refused.Read(tooMany, 8));
}

} // namespace
} // namespace worldtest
