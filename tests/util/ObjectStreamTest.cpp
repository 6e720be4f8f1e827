#include "util/ObjectStream.h"

#include "tests/util/SampleObjects.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QN_Util {
namespace {

using testsupport::SampleGroup;
using testsupport::SampleUnit;

std::vector<std::uint8_t> BytesOf(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

SampleUnit* MakeUnit(const char* name, std::int32_t strength) {
    auto* unit = new SampleUnit();
    unit->SetName(name);
    unit->strength = strength;
    unit->serial = 0xDEADBEEF;
    unit->heading = -1.5f;
    unit->ready = true;
    unit->rank = 7;
    unit->callsign = String("Able \x80");
    unit->marks = {1, 2, 3};
    return unit;
}

// What MakeUnit's object looks like in a stream, written by the independent fixture writer.
datakit::ObjectStreamWriter& WriteUnit(datakit::ObjectStreamWriter& writer, const char* name, std::int32_t strength) {
    return writer.Record("SampleUnit", name)
        .Int(strength)
        .UInt(0xDEADBEEF)
        .Float(-1.5f)
        .Byte(1)
        .Byte(7)
        .Text("Able \x80")
        .Raw(std::string("\x01\x02\x03", 3));
}

class ObjectStreamTest : public testing::Test {
protected:
    ObjectStreamTest() { testsupport::RegisterSampleClasses(); }
};

class RandomLike : public QN_Util::Object {
public:
    static constexpr ClassInfo classInfo{&QN_Util::Object::classInfo, "Random"};
    const ClassInfo* GetClassInfo() const override { return &classInfo; }
};

TEST_F(ObjectStreamTest, EncodesClassNameNameAndFieldsLittleEndian) {
    ObjectStream stream;
    auto* random = new RandomLike();
    random->SetName("Tank");
    stream.AddObject(random);
    stream.AddObject(MakeUnit("Baker", -2));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(stream.Serialize(bytes));

    datakit::ObjectStreamWriter expected;
    expected.Record("Random", "Tank");
    WriteUnit(expected, "Baker", -2);
    EXPECT_EQ(bytes, BytesOf(expected.Bytes()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 18), std::string("\x06\0\0\0Random\x04\0\0\0Tank", 18));
    EXPECT_EQ(stream.GetSerializedSize(), static_cast<int>(bytes.size()));
    EXPECT_EQ(stream.GetMemorySize(), 40 + 41);
}

TEST_F(ObjectStreamTest, ParseRecreatesTheObjectsThroughTheRegistry) {
    datakit::ObjectStreamWriter writer;
    WriteUnit(writer, "Able", 12);
    writer.Record("SampleGroup", "Platoon").Int(2);
    WriteUnit(writer, "Baker", 3);
    writer.Record("SampleGroup", "Empty").Int(0);
    ObjectStream stream;
    const auto bytes = BytesOf(writer.Bytes());
    ASSERT_TRUE(stream.Parse(bytes));
    ASSERT_EQ(stream.GetObjectCount(), 2);

    const auto* unit = static_cast<const SampleUnit*>(stream.GetObject(0));
    ASSERT_TRUE(unit->IsKindOf(&SampleUnit::classInfo));
    EXPECT_EQ(unit->GetName(), "Able");
    EXPECT_EQ(unit->strength, 12);
    EXPECT_EQ(unit->serial, 0xDEADBEEF);
    EXPECT_EQ(unit->heading, -1.5f);
    EXPECT_TRUE(unit->ready);
    EXPECT_EQ(unit->rank, 7);
    EXPECT_EQ(unit->callsign, String(u"Able \u20AC"));
    EXPECT_EQ(unit->marks, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(unit->GetRefCount(), 1);

    const auto* group = static_cast<const SampleGroup*>(stream.GetObject(1));
    ASSERT_EQ(group->GetClassInfo(), &SampleGroup::classInfo);
    ASSERT_EQ(group->members.size(), 2u);
    EXPECT_EQ(group->members[1]->GetName(), "Empty");

    std::vector<std::uint8_t> again;
    stream.Serialize(again);
    EXPECT_EQ(again, bytes);
}

TEST_F(ObjectStreamTest, EmptyListsAndBuffers) {
    ObjectStream stream;
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_TRUE(stream.Serialize(bytes));
    EXPECT_TRUE(bytes.empty());
    stream.AddObject(MakeUnit("Able", 1));
    EXPECT_TRUE(stream.Parse({}));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

TEST_F(ObjectStreamTest, TheListHoldsEachObjectOnceWithOneReference) {
    ObjectStream stream;
    SampleUnit* unit = MakeUnit("Able", 1);
    RefPtr<SampleUnit> kept(unit);
    EXPECT_TRUE(stream.AddObject(unit));
    EXPECT_FALSE(stream.AddObject(unit));
    EXPECT_FALSE(stream.AddObject(nullptr));
    EXPECT_EQ(stream.GetObjectCount(), 1);
    EXPECT_EQ(unit->GetRefCount(), 2);
    EXPECT_TRUE(stream.HasObject(unit));
    EXPECT_EQ(stream.GetObject(1), nullptr);
    EXPECT_EQ(stream.GetObject(-1), nullptr);

    SampleUnit* other = MakeUnit("Baker", 2);
    stream.AddObject(other);
    stream.AddObject(MakeUnit("Charlie", 3));
    EXPECT_TRUE(stream.RemoveObject(other));
    EXPECT_FALSE(stream.RemoveObject(other));
    EXPECT_FALSE(stream.RemoveObject(nullptr));
    ASSERT_EQ(stream.GetObjectCount(), 2);
    EXPECT_EQ(stream.GetObject(1)->GetName(), "Charlie");
    stream.Clear();
    EXPECT_EQ(stream.GetObjectCount(), 0);
    EXPECT_EQ(unit->GetRefCount(), 1);
}

TEST_F(ObjectStreamTest, AnUnregisteredClassEndsTheParseKeepingWhatWasRead) {
    datakit::ObjectStreamWriter writer;
    WriteUnit(writer, "Able", 1);
    writer.Record("Tank", "Tiger");
    ObjectStream stream;
    EXPECT_FALSE(stream.Parse(BytesOf(writer.Bytes())));
    ASSERT_EQ(stream.GetObjectCount(), 1);
    EXPECT_EQ(stream.GetObject(0)->GetName(), "Able");
}

TEST_F(ObjectStreamTest, ARegisteredClassThatCannotBeMadeAddsNothing) {
    ObjectStream stream;
    EXPECT_TRUE(stream.Parse(BytesOf(datakit::ObjectStreamWriter().Text("Object").Bytes())));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

TEST_F(ObjectStreamTest, StringCountsBelowOneReadAsEmpty) {
    datakit::ObjectStreamWriter writer;
    writer.Record("SampleUnit", "Able").Int(1).UInt(2).Float(3.0f).Byte(0).Byte(4).Int(-5).Raw("xyz");
    ObjectStream stream;
    ASSERT_TRUE(stream.Parse(BytesOf(writer.Bytes())));
    const auto* unit = static_cast<const SampleUnit*>(stream.GetObject(0));
    EXPECT_EQ(unit->callsign, "");
    EXPECT_EQ(unit->marks, (std::array<std::uint8_t, 3>{'x', 'y', 'z'}));
}

TEST_F(ObjectStreamTest, AStringEndsAtAZeroByteButConsumesItsCount) {
    datakit::ObjectStreamWriter writer;
    writer.Record("SampleUnit", std::string("Ab\0le", 5)).Int(9).UInt(0).Float(0).Byte(0).Byte(0).Text("").Raw("abc");
    ObjectStream stream;
    ASSERT_TRUE(stream.Parse(BytesOf(writer.Bytes())));
    const auto* unit = static_cast<const SampleUnit*>(stream.GetObject(0));
    EXPECT_EQ(unit->GetName(), "Ab");
    EXPECT_EQ(unit->strength, 9);
}

// Every prefix of a valid stream parses without reading past its end: the records that are complete
// arrive, a cut record fails the parse and is dropped.
TEST_F(ObjectStreamTest, ACutStreamFailsCleanlyAtEveryByte) {
    ObjectStream source;
    source.AddObject(MakeUnit("Able", 1));
    auto* group = new SampleGroup();
    group->SetName("Platoon");
    group->members.emplace_back(MakeUnit("Baker", 2));
    group->members.emplace_back(new SampleGroup());
    source.AddObject(group);
    source.AddObject(MakeUnit("Charlie", 3));
    std::vector<std::uint8_t> bytes;
    source.Serialize(bytes);
    const std::size_t firstEnd = static_cast<std::size_t>(source.GetObject(0)->GetSerializedSize());
    const std::size_t secondEnd = firstEnd + static_cast<std::size_t>(group->GetSerializedSize());

    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        // A copy of exactly `length` bytes, so that the sanitizer sees any read beyond it.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        ObjectStream stream;
        const bool parsed = stream.Parse(cut);
        const int complete = (length >= firstEnd) + (length >= secondEnd) + (length == bytes.size());
        const bool atBoundary = length == 0 || length == firstEnd || length == secondEnd || length == bytes.size();
        EXPECT_EQ(parsed, atBoundary) << length;
        EXPECT_EQ(stream.GetObjectCount(), complete) << length;
    }
}

TEST_F(ObjectStreamTest, AStringCountBeyondTheBytesLeftFails) {
    datakit::ObjectStreamWriter writer;
    writer.Record("SampleUnit", "Able").Int(0x7FFFFFFF).UInt(0).Float(0).Byte(0).Byte(0).Int(0x7FFFFFF0).Raw("abc");
    ObjectStream stream;
    EXPECT_FALSE(stream.Parse(BytesOf(writer.Bytes())));
    EXPECT_EQ(stream.GetObjectCount(), 0);
    EXPECT_FALSE(stream.Parse(BytesOf(datakit::ObjectStreamWriter().Int(-1).Bytes())));
    EXPECT_FALSE(stream.Parse(BytesOf(datakit::ObjectStreamWriter().Int(1000).Raw("Sample").Bytes())));
}

TEST_F(ObjectStreamTest, NestingIsBounded) {
    const auto nested = [](int depth) {
        datakit::ObjectStreamWriter writer;
        for (int level = 0; level < depth; ++level) {
            writer.Record("SampleGroup", "").Int(1);
        }
        WriteUnit(writer, "Able", 1);
        return BytesOf(writer.Bytes());
    };
    ObjectStream stream;
    EXPECT_TRUE(stream.Parse(nested(20)));
    EXPECT_EQ(stream.GetObjectCount(), 1);
    EXPECT_FALSE(stream.Parse(nested(100000)));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

TEST_F(ObjectStreamTest, AFailedStreamReadsZeros) {
    ObjectStream stream;
    const std::vector<std::uint8_t> bytes{1, 0, 0, 0, 2};
    // Parsing the class name "\x02..." fails; afterwards every read is refused with zero values.
    EXPECT_FALSE(stream.Parse(bytes));
    std::int32_t value = 5;
    EXPECT_FALSE(stream.ReadDword(value));
    EXPECT_EQ(value, 0);
    String text("x");
    EXPECT_FALSE(stream.ReadString(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(stream.HasFailed());
}

TEST_F(ObjectStreamTest, ParseStartsAtTheGivenPosition) {
    datakit::ObjectStreamWriter writer;
    writer.Header();
    WriteUnit(writer, "Able", 1);
    ObjectStream stream;
    EXPECT_TRUE(stream.Parse(BytesOf(writer.Bytes()), 8));
    EXPECT_EQ(stream.GetObjectCount(), 1);
    EXPECT_TRUE(stream.Parse(BytesOf(writer.Bytes()), 1000));
    EXPECT_EQ(stream.GetObjectCount(), 0);
}

} // namespace
} // namespace QN_Util
