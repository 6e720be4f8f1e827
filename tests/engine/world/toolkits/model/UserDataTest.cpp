/*
 * Checks named arrays of integers, reals and strings attached to frames, geometries and world
 * sectors. Arrays are added by name, format and element count, reached by the index the add call
 * returns, and filled element by element. The stream tests check exact byte offsets, then read the
 * data back and write it again. The last test damages single fields of a good chunk and checks
 * which arrays survive, since a fault there must not make the holder fail to load.
 */
#include "engine/world/toolkits/userdata/UserData.h"
#include "engine/core/frame/FrameList.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"
#include "tests/engine/world/toolkits/support/TestShapes.h"

namespace enginetest {
namespace {

using engine::UserDataArray;

class UserDataTest : public ModelToolkitsTest {
protected:
    // Four vertices with positions and nothing else, enough to carry user data and go through the
    // stream.
    static engine::Geometry* MakeGeometry() { return MakeRingGeometry(4, engine::GeometryPositions, {}); }
};

TEST_F(UserDataTest, ATreeMarkIsWrittenInTwentyFiveBytesAndReadBack) {
    engine::Clump* model = MakeTestModel();
    engine::EngineFrame* root = engine::ClumpGetFrame(model);
    // The add call returns the index of the new array, so 0 means the first one, not a failure.
    EXPECT_EQ(engine::FrameAddUserDataArray(root, "tree", engine::UserDataInt, 1), 0);
    engine::UserDataArraySetInt(engine::FrameGetUserDataArray(root, 0), 0, 22005);
    // An index past the end or below zero gives null.
    EXPECT_EQ(engine::FrameGetUserDataArray(root, 1), nullptr);
    EXPECT_EQ(engine::FrameGetUserDataArray(root, -1), nullptr);

    const std::string bytes = Written(model);
    // Every frame and geometry carries the plugin's chunk; the root's comes first.
    const std::size_t body = ChunkBody(bytes, engine::kUserDataPluginId);
    // The 25 bytes are the array count (4), name length (4), "tree" with its zero (5), format (4),
    // element count (4) and one integer (4). Nothing is padded, so the fields after the name start
    // at the odd offsets 13, 17 and 21.
    ASSERT_EQ(WordAt(bytes, body - 8), 25u);
    EXPECT_EQ(WordAt(bytes, body), 1u);
    EXPECT_EQ(WordAt(bytes, body + 4), 5u);
    EXPECT_EQ(bytes.substr(body + 8, 5), std::string("tree\0", 5));
    EXPECT_EQ(WordAt(bytes, body + 13), 1u);
    EXPECT_EQ(WordAt(bytes, body + 17), 1u);
    EXPECT_EQ(WordAt(bytes, body + 21), 22005u);
    // A frame without arrays writes only its count.
    const std::size_t child = ChunkBody(bytes, engine::kUserDataPluginId, 1);
    EXPECT_EQ(WordAt(bytes, child - 8), 4u);
    EXPECT_EQ(WordAt(bytes, child), 0u);

    engine::Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    engine::EngineFrame* readRoot = engine::ClumpGetFrame(read);
    ASSERT_EQ(engine::FrameGetUserDataArrayCount(readRoot), 1);
    const UserDataArray* tree = engine::FrameGetUserDataArray(readRoot, 0);
    EXPECT_STREQ(engine::UserDataArrayGetName(tree), "tree");
    EXPECT_EQ(engine::UserDataArrayGetFormat(tree), engine::UserDataInt);
    EXPECT_EQ(engine::UserDataArrayGetNumElements(tree), 1);
    EXPECT_EQ(engine::UserDataArrayGetInt(tree, 0), 22005);
    EXPECT_EQ(engine::FrameGetUserDataArrayCount(readRoot->firstChild), 0);
    ExpectStableRoundTrip(read);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(model);
}

TEST_F(UserDataTest, RealsStringsAndNullStringsComeBackAsWritten) {
    engine::Geometry* geometry = MakeGeometry();
    EXPECT_EQ(engine::GeometryAddUserDataArray(geometry, "keywords", engine::UserDataString, 3), 0);
    // An array may have no name; the name reads back as null.
    EXPECT_EQ(engine::GeometryAddUserDataArray(geometry, nullptr, engine::UserDataReal, 2), 1);
    UserDataArray* words = engine::GeometryGetUserDataArray(geometry, 0);
    // String elements start as null, and element 1 is left so to test that null survives the
    // stream.
    EXPECT_EQ(engine::UserDataArrayGetString(words, 1), nullptr);
    engine::UserDataArraySetString(words, 0, "bush");
    engine::UserDataArraySetString(words, 2, "tall\tdark");
    engine::UserDataArraySetReal(engine::GeometryGetUserDataArray(geometry, 1), 1, -2.5f);

    const std::string bytes = WrittenGeometry(geometry);
    engine::Geometry* read = ReadGeometry(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(engine::GeometryGetUserDataArrayCount(read), 2);
    const UserDataArray* readWords = engine::GeometryGetUserDataArray(read, 0);
    EXPECT_STREQ(engine::UserDataArrayGetString(readWords, 0), "bush");
    EXPECT_EQ(engine::UserDataArrayGetString(readWords, 1), nullptr);
    EXPECT_STREQ(engine::UserDataArrayGetString(readWords, 2), "tall\tdark");
    const UserDataArray* reals = engine::GeometryGetUserDataArray(read, 1);
    EXPECT_EQ(engine::UserDataArrayGetName(reals), nullptr);
    // Element 0 was not set, so this also shows that reals start at zero.
    EXPECT_EQ(engine::UserDataArrayGetReal(reals, 0), 0.0f);
    EXPECT_EQ(engine::UserDataArrayGetReal(reals, 1), -2.5f);
    EXPECT_EQ(WrittenGeometry(read), bytes);
    engine::GeometryDestroy(read);
    engine::GeometryDestroy(geometry);
}

TEST_F(UserDataTest, CopiesAreDeep) {
    engine::EngineFrame* frame = engine::FrameCreate();
    engine::FrameAddUserDataArray(frame, "names", engine::UserDataString, 1);
    engine::UserDataArraySetString(engine::FrameGetUserDataArray(frame, 0), 0, "oak");
    engine::FrameAddUserDataArray(frame, "tree", engine::UserDataInt, 1);
    engine::UserDataArraySetInt(engine::FrameGetUserDataArray(frame, 1), 0, 22001);
    engine::EngineFrame* copy = engine::FrameCloneHierarchy(frame);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(engine::FrameGetUserDataArrayCount(copy), 2);
    // Changes the copy and then looks at the source: shared storage would turn "oak" into "elm"
    // and 22001 into 22002.
    engine::UserDataArraySetString(engine::FrameGetUserDataArray(copy, 0), 0, "elm");
    engine::UserDataArraySetInt(engine::FrameGetUserDataArray(copy, 1), 0, 22002);
    EXPECT_STREQ(engine::UserDataArrayGetString(engine::FrameGetUserDataArray(frame, 0), 0), "oak");
    EXPECT_EQ(engine::UserDataArrayGetInt(engine::FrameGetUserDataArray(frame, 1), 0), 22001);
    EXPECT_STREQ(engine::UserDataArrayGetName(engine::FrameGetUserDataArray(copy, 1)), "tree");
    engine::FrameDestroy(copy);
    engine::FrameDestroy(frame);
}

TEST_F(UserDataTest, SectorsCarryArraysToo) {
    // The larger corner comes first in the box.
    const engine::BBox box{{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    engine::EngineWorld* world = engine::WorldCreate(&box);
    ASSERT_NE(world, nullptr);
    // The cast below is valid only if the root is a world sector and not a plane, so the type is
    // checked first.
    ASSERT_EQ(world->root->type, engine::SectorTypeWorld);
    auto* sector = static_cast<engine::WorldSector*>(world->root);
    EXPECT_EQ(engine::WorldSectorAddUserDataArray(sector, "cover", engine::UserDataInt, 2), 0);
    EXPECT_EQ(engine::WorldSectorGetUserDataArrayCount(sector), 1);
    EXPECT_EQ(engine::UserDataArrayGetInt(engine::WorldSectorGetUserDataArray(sector, 0), 1), 0);
    EXPECT_EQ(engine::UserDataGetFormatSize(engine::UserDataString), 4);
    // A format that does not exist has size 0.
    EXPECT_EQ(engine::UserDataGetFormatSize(7), 0);
    engine::WorldDestroy(world);
}

// Broken chunks keep what was read before the fault and never fail the model that holds them.
TEST_F(UserDataTest, ABrokenChunkKeepsWhatWasReadAndTheModelStillLoads) {
    engine::Geometry* geometry = MakeGeometry();
    // The integer array comes first so that most faults, placed in the second array, have
    // something intact before them to preserve.
    engine::GeometryAddUserDataArray(geometry, "first", engine::UserDataInt, 1);
    engine::UserDataArraySetInt(engine::GeometryGetUserDataArray(geometry, 0), 0, 7);
    engine::GeometryAddUserDataArray(geometry, "second", engine::UserDataString, 1);
    engine::UserDataArraySetString(engine::GeometryGetUserDataArray(geometry, 1), 0, "abc");
    const std::string good = WrittenGeometry(geometry);
    const std::size_t body = ChunkBody(good, engine::kUserDataPluginId);
    // Offsets in the chunk: count 0; first name length 4, name 8, format 14, count 18, value 22; second name length
    // 26, name 30, format 37, count 41, string length 45, string 49.
    const struct {
        const char* what;
        // Counted from the start of the chunk's body, not of the file.
        std::size_t offset;
        std::uint32_t value;
        std::int32_t arrays; // kept
        bool secondString;   // the second array's string survived
    } cases[] = {
        // The 49 bytes after the count hold at most 4 arrays: the two whole ones and two left empty.
        {"array count beyond the chunk", 0, 0x7FFFFFFF, 4, true},
        {"one array more than the chunk holds", 0, 3, 3, true},
        {"name length beyond the chunk", 26, 1000, 2, false},
        {"negative name length", 26, 0xFFFFFFFF, 2, false},
        {"unknown format", 37, 9, 2, false},
        {"element count beyond the chunk", 41, 0x40000000, 2, false},
        {"string length beyond the chunk", 45, 5000, 2, false},
        {"unterminated string", 49 + 3, 'd', 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        // This is the last byte of the 53-byte body. Writing a whole word here would spill into
        // the 3 bytes that follow it, so a single byte is replaced.
        if (c.offset == 52) {
            bytes[body + c.offset] = static_cast<char>(c.value);
        } else {
            SetWordAt(bytes, body + c.offset, c.value);
        }
        engine::Geometry* read = ReadGeometry(bytes);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(engine::GeometryGetUserDataArrayCount(read), c.arrays);
        if (c.arrays > 0) {
            EXPECT_EQ(engine::UserDataArrayGetInt(engine::GeometryGetUserDataArray(read, 0), 0), 7);
            const UserDataArray* second = engine::GeometryGetUserDataArray(read, 1);
            // A damaged second array may have no elements or no data, so both are checked before a
            // string is asked for.
            EXPECT_EQ(second->numElements > 0 && second->data != nullptr &&
                          engine::UserDataArrayGetString(second, 0) != nullptr,
                      c.secondString);
            if (c.secondString) {
                EXPECT_STREQ(engine::UserDataArrayGetString(second, 0), "abc");
            }
        }
        // Whatever was kept writes a chunk that reads back the same.
        const std::string again = WrittenGeometry(read);
        engine::Geometry* reread = ReadGeometry(again);
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(WrittenGeometry(reread), again);
        engine::GeometryDestroy(reread);
        engine::GeometryDestroy(read);
    }
    engine::GeometryDestroy(geometry);
}

} // namespace
} // namespace enginetest
