/*
 * Checks the life of textures and their dictionaries: creation, lookup by name, reference counts,
 * moves between dictionaries, walks and plugin data. TextureRead first searches the dictionaries
 * and calls the read callback only when nothing is found, so the fixture's call counter tells a
 * shared texture from a fresh one. A texture read while a dictionary is current is put into it,
 * and its first reference is the one the dictionary drops when it is destroyed. Tests therefore
 * destroy only the references they hold beyond that.
 */
#include "engine/core/texture/Texture.h"

#include "tests/engine/core/support/EngineTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using ::testing::ElementsAre;

// Textures without rasters from a read callback that counts its calls.
class TextureTest : public StartedEngineTest {
protected:
    // The counter and the failure switch are static because the callback is a plain function; they
    // would carry over from one test to the next without this.
    void SetUp() override {
        StartedEngineTest::SetUp();
        reads = 0;
        failReads = false;
        TextureSetReadCallback(CountingRead);
    }

    // Counts before it looks at failReads, so failed attempts are counted too. The mask may be
    // null here, as many tests read without one, and is then stored as an empty name.
    static EngineTexture* CountingRead(const char* name, const char* maskName) {
        ++reads;
        if (failReads) {
            return nullptr;
        }
        EngineTexture* texture = TextureCreate(nullptr);
        TextureSetName(texture, name);
        TextureSetMaskName(texture, maskName != nullptr ? maskName : "");
        return texture;
    }

    // Lists the names in the order of the walk, which lets tests check the order as well as the
    // contents. Returning the texture keeps the walk going; null would end it.
    static std::vector<std::string> Names(TexDictionary* dictionary) {
        std::vector<std::string> names;
        TexDictionaryForAllTextures(
            dictionary,
            [](EngineTexture* texture, void* data) {
                static_cast<std::vector<std::string>*>(data)->emplace_back(texture->name);
                return texture;
            },
            &names);
        return names;
    }

    static inline int reads = 0;
    static inline bool failReads = false;
};

TEST_F(TextureTest, ANewTextureHasOneReferenceNearestFilteringAndWrapping) {
    EngineTexture* texture = TextureCreate(nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->refCount, 1);
    EXPECT_EQ(texture->filterMode, TextureFilterModeNearest);
    EXPECT_EQ(texture->addressU, TextureAddressWrap);
    EXPECT_EQ(texture->addressV, TextureAddressWrap);
    EXPECT_STREQ(texture->name, "");
    EXPECT_STREQ(texture->mask, "");
    EXPECT_EQ(texture->dictionary, nullptr);
    EXPECT_EQ(TextureDestroy(texture), 1);
}

TEST_F(TextureTest, TheModuleStartsWithADefaultDictionaryCurrentAndBothSwitchesOff) {
    EXPECT_NE(TexDictionaryGetCurrent(), nullptr);
    EXPECT_EQ(TextureGetMipmapping(), 0);
    EXPECT_EQ(TextureGetAutoMipmapping(), 0);
    // This one call must also turn on the plain mipmapping switch, as the next check shows.
    TextureSetAllMipmapping(1);
    EXPECT_EQ(TextureGetMipmapping(), 1);
    EXPECT_EQ(TextureGetAllMipmapping(), 1);
    EXPECT_NE(TextureGetMipNameCallback(), nullptr);
    EXPECT_NE(TextureGetMipGenerateCallback(), nullptr);
}

// Three different names give three callback calls; the second spelling of the first name only adds
// a reference. The near misses, one character shorter and two longer, show that whole names are
// compared and not just a common beginning.
TEST_F(TextureTest, ReadingANameAgainSharesTheTextureWithoutRegardToCase) {
    EngineTexture* grass = TextureRead("GRASS", nullptr);
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(TextureRead("Grass", "anymask"), grass) << "the mask plays no part in the search";
    EXPECT_EQ(grass->refCount, 2);
    EXPECT_EQ(reads, 1);

    EngineTexture* numbered = TextureRead("grass_1", nullptr);
    EXPECT_NE(numbered, grass);
    EXPECT_NE(TextureRead("gras", nullptr), grass);
    EXPECT_EQ(reads, 3);
    EXPECT_THAT(Names(TexDictionaryGetCurrent()), ElementsAre("gras", "grass_1", "GRASS")) << "new ones in front";
}

// The 40 characters are stored as 31, so a search for the uncut name would miss the entry and read
// the texture again. The third read differs only from character 32 on and so finds the same one:
// one callback call, three references.
TEST_F(TextureTest, ALongNameFindsItsOwnStoredEntry) {
    const std::string longName(40, 'x');
    EngineTexture* texture = TextureRead(longName.c_str(), nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(PendingError(), ErrorStringTooLong);
    EXPECT_EQ(std::string(texture->name), longName.substr(0, 31));
    EXPECT_EQ(TextureRead(longName.c_str(), nullptr), texture);
    EXPECT_EQ(TextureRead((longName.substr(0, 31) + "other").c_str(), nullptr), texture)
        << "names are compared as they are kept";
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(texture->refCount, 3);
}

// Tests both sides of the limit: 31 characters are kept without an error, while 32 already lose
// one and record it.
TEST_F(TextureTest, NamesAreCutTo31CharactersWithAnError) {
    EngineTexture* texture = TextureCreate(nullptr);
    TextureSetName(texture, std::string(31, 'a').c_str());
    EXPECT_EQ(PendingError(), ErrorNone);
    TextureSetName(texture, std::string(40, 'b').c_str());
    EXPECT_EQ(std::string(texture->name), std::string(31, 'b'));
    EXPECT_EQ(PendingError(), ErrorStringTooLong);
    TextureSetMaskName(texture, std::string(32, 'c').c_str());
    EXPECT_EQ(std::string(texture->mask), std::string(31, 'c'));
    EXPECT_EQ(PendingError(), ErrorStringTooLong);
    TextureDestroy(texture);
}

TEST_F(TextureTest, WithoutACurrentDictionaryEveryDictionaryIsSearchedAndNewReadsStayOutside) {
    TexDictionary* first = TexDictionaryGetCurrent();
    TexDictionary* second = TexDictionaryCreate();
    EngineTexture* inFirst = TextureCreate(nullptr);
    TextureSetName(inFirst, "stone");
    TexDictionaryAddTexture(first, inFirst);
    TexDictionarySetCurrent(nullptr);

    // Finding the texture adds a reference, so inFirst now has 2. The one TextureDestroy at the
    // end of the test gives that back and leaves the dictionary's own.
    EXPECT_EQ(TextureRead("STONE", nullptr), inFirst);
    EngineTexture* a = TextureRead("sand", nullptr);
    EngineTexture* b = TextureRead("sand", nullptr);
    EXPECT_NE(a, b) << "read twice";
    EXPECT_EQ(a->dictionary, nullptr);
    // Adding hands the existing reference to the dictionary without raising the count. The read
    // below makes it 2, the test destroys one, and the other goes with the second dictionary. The
    // texture in b was never added, so its single reference belongs to the test.
    TexDictionaryAddTexture(second, a);
    EXPECT_EQ(TextureRead("sand", nullptr), a) << "newest dictionary first";

    TextureDestroy(a);
    TextureDestroy(b);
    TextureDestroy(inFirst);
    TexDictionaryDestroy(second);
}

// The texture read twice goes from 2 references to 1 and survives; the one read once goes from 1
// to 0. The survivor's dictionary pointer must be cleared, or destroying it later would reach into
// a dictionary that no longer exists. The current dictionary is reset for the same reason.
TEST_F(TextureTest, DestroyingADictionaryDropsItsReferenceAndLetsHeldTexturesLiveOn) {
    TexDictionary* dictionary = TexDictionaryCreate();
    TexDictionarySetCurrent(dictionary);
    EngineTexture* held = TextureRead("held", nullptr);
    TextureRead("held", nullptr);
    TextureRead("single", nullptr);
    ASSERT_EQ(held->refCount, 2);

    TexDictionaryDestroy(dictionary);
    EXPECT_EQ(TexDictionaryGetCurrent(), nullptr);
    EXPECT_EQ(held->refCount, 1);
    EXPECT_EQ(held->dictionary, nullptr);
    TextureDestroy(held);
}

// A texture is in at most one dictionary, so adding it to another takes it out of the first. Its
// count stays at 1 throughout.
TEST_F(TextureTest, MovingATextureTakesItOutOfItsDictionary) {
    TexDictionary* from = TexDictionaryGetCurrent();
    TexDictionary* to = TexDictionaryCreate();
    EngineTexture* texture = TextureRead("wood", nullptr);
    TexDictionaryAddTexture(to, texture);
    EXPECT_EQ(TexDictionaryFindNamedTexture(from, "wood"), nullptr);
    EXPECT_EQ(TexDictionaryFindNamedTexture(to, "WOOD"), texture);
    EXPECT_EQ(texture->refCount, 1) << "finding adds no reference";
    // After removal no dictionary will drop the reference, so the test has to destroy the texture
    // itself.
    TextureRemoveFromDictionary(texture);
    EXPECT_EQ(texture->dictionary, nullptr);
    EXPECT_THAT(Names(to), ElementsAre());
    TextureDestroy(texture);
    TexDictionaryDestroy(to);
}

// A failure is not remembered: the second read of the same name calls the callback again, which
// makes two calls.
TEST_F(TextureTest, AFailedReadRecordsTheReadErrorWithTheNames) {
    failReads = true;
    EXPECT_EQ(TextureRead("missing", nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorTextureRead);
    EXPECT_EQ(TextureRead("missing", "missingmask"), nullptr);
    EXPECT_EQ(PendingError(), ErrorTextureRead);
    EXPECT_EQ(reads, 2);
}

// Two dictionaries exist, the default one and the extra one. The null answer ends the first walk
// after 1 visit, and the second walk reaches both.
TEST_F(TextureTest, CallbacksOverAllTexturesAndDictionariesStopAtANullAnswer) {
    TexDictionary* extra = TexDictionaryCreate();
    int visited = 0;
    TexDictionaryForAllTexDictionaries(
        [](TexDictionary*, void* data) -> TexDictionary* {
            ++*static_cast<int*>(data);
            return nullptr;
        },
        &visited);
    EXPECT_EQ(visited, 1);
    visited = 0;
    TexDictionaryForAllTexDictionaries(
        [](TexDictionary* dictionary, void* data) {
            ++*static_cast<int*>(data);
            return dictionary;
        },
        &visited);
    EXPECT_EQ(visited, 2);

    TextureRead("a", nullptr);
    TextureRead("b", nullptr);
    // Both textures have a single reference, so the callback frees them in the middle of the walk.
    // The walk must have the next entry before it calls back, and may use the returned pointer
    // only as a sign to go on.
    TexDictionaryForAllTextures(
        TexDictionaryGetCurrent(),
        [](EngineTexture* texture, void*) {
            TextureDestroy(texture);
            return texture;
        },
        nullptr);
    EXPECT_THAT(Names(TexDictionaryGetCurrent()), ElementsAre()) << "a callback may destroy what it is given";
    TexDictionaryDestroy(extra);
}

TEST_F(TextureTest, PluginsGetTheirBlockInEveryTextureAndDictionary) {
    // The fixture has already started the engine, and plugins have to be registered while it is
    // starting. So it is shut down and started again with the registrations passed in; a negative
    // offset from either one makes the start fail.
    ShutDownEngine();
    ASSERT_TRUE(StartEngineOnScriptedDevice([] {
        return TextureRegisterPlugin(
                   4, 0x77,
                   [](void* object, std::int32_t offset, std::int32_t) {
                       *reinterpret_cast<std::int32_t*>(static_cast<char*>(object) + offset) = 1234;
                       return object;
                   },
                   nullptr, nullptr) >= 0 &&
               TexDictionaryRegisterPlugin(8, 0x78, nullptr, nullptr, nullptr) >= 0;
    }));
    // An offset at or past the size of the bare struct means the block lies behind the object's
    // own fields and overlaps none of them. An id that was not registered gives -1.
    EXPECT_GE(TexDictionaryGetPluginOffset(0x78), std::int32_t(sizeof(TexDictionary)));
    EXPECT_EQ(TextureGetPluginOffset(0x79), -1);
    EngineTexture* texture = TextureCreate(nullptr);
    const std::int32_t offset = TextureGetPluginOffset(0x77);
    ASSERT_GE(offset, std::int32_t(sizeof(EngineTexture)));
    // The constructor wrote 1234 at the offset it was given, so finding it here shows that it ran
    // for this texture and that the lookup returns the same offset.
    EXPECT_EQ(*reinterpret_cast<std::int32_t*>(reinterpret_cast<char*>(texture) + offset), 1234);
    TextureDestroy(texture);
}

} // namespace
} // namespace enginetest
