#include "battle/SelectList.h"

#include "tools/datakit/ObjectStreamWriter.h"
#include "util/ObjectStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace {

using QN_AI::SelectList;

std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

TEST(SelectListTest, EverySelectionAnswersTheOneRecordNamedSelectListUnderObject) {
    const SelectList first;
    const SelectList second;

    const QN_Util::ClassInfo* record = first.GetClassInfo();
    EXPECT_EQ(record, second.GetClassInfo());
    EXPECT_STREQ(record->name, "SelectList");
    EXPECT_EQ(record->base, &QN_Util::Object::classInfo);
    EXPECT_TRUE(first.IsKindOf(&QN_Util::Object::classInfo));
}

TEST(SelectListTest, ANewSelectionIsEmptyAndAddingAGroupMakesItPrimary) {
    SelectList selection;
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(selection.GetPrimaryGroup(), -1);
    EXPECT_EQ(selection.GetSelectedSoldierIndex(), -1);

    selection.AddGroup(7);
    selection.AddGroup(3);
    selection.AddGroup(7);
    EXPECT_EQ(selection.GetGroupCount(), 2);
    EXPECT_EQ(selection.GetPrimaryGroup(), 7);
    EXPECT_TRUE(SelectList(-1).IsEmpty());
    EXPECT_EQ(SelectList(4).GetPrimaryGroup(), 4);
}

TEST(SelectListTest, WritesGroupsInAscendingOrderThenPrimaryAndSoldier) {
    SelectList selection;
    selection.AddGroup(9);
    selection.AddGroup(2);
    selection.SetSelectedSoldier(31);
    QN_Util::ObjectStream stream;
    stream.AddObject(new SelectList(selection));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(stream.Serialize(bytes));

    const std::string expected =
        datakit::ObjectStreamWriter().Record("SelectList", "").Int(2).Int(2).Int(9).Int(2).Int(31).Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(stream.GetSerializedSize(), static_cast<int>(expected.size()));

    QN_Util::ObjectStream back;
    ASSERT_TRUE(back.Parse(AsBytes(expected)));
    const auto* read = dynamic_cast<const SelectList*>(back.GetObject(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read, selection);
}

TEST(SelectListTest, ACountBeyondTheBytesLeftOrBelowZeroFailsTheStream) {
    for (const std::int32_t count : {-1, 3, 0x40000000}) {
        const std::string bytes =
            datakit::ObjectStreamWriter().Record("SelectList", "").Int(count).Int(1).Int(1).Int(-1).Bytes();
        QN_Util::ObjectStream stream;
        EXPECT_FALSE(stream.Parse(AsBytes(bytes))) << count;
        EXPECT_EQ(stream.GetObjectCount(), 0) << count;
    }
}

} // namespace
