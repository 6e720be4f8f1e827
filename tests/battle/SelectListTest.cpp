#include "battle/SelectList.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SelectListTest, EverySelectionAnswersTheOneRecordNamedSelectListUnderObject) {
    const QN_AI::SelectList first;
    const QN_AI::SelectList second;

    const QN_Util::ClassInfo* record = first.GetClassInfo();
    EXPECT_EQ(record, second.GetClassInfo());
    EXPECT_STREQ(record->name, "SelectList");
    EXPECT_EQ(record->base, &QN_Util::Object::classInfo);
    EXPECT_TRUE(first.IsKindOf(&QN_Util::Object::classInfo));
}

TEST(SelectListTest, ANewSelectionIsEmpty) {
    EXPECT_TRUE(QN_AI::SelectList().IsEmpty());
}

} // namespace
