/*
 * Exercises a list that keeps an ordinary and a reserve count per group type: adding, removing,
 * pricing, merging and a round trip through an object stream. Prices come from the global group
 * table, which the fixture fills with simple costs and restores afterwards. Results are compared
 * as complete entry sequences, so the order of entries is checked along with the counts.
 */
#include "gamedata/GroupList.h"

#include "gamedata/TypeTables.h"
#include "util/ClassRegistry.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace gamedatatest {
namespace {

using RVI::GroupList;
using Entries = std::vector<GroupList::Entry>;
using RV_GameSystem::Group_data_base;

constexpr std::int32_t kTypeCount = 10;

Entries EntriesOf(const GroupList& list) {
    Entries entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        entries.push_back(list.GetEntry(i));
    }
    return entries;
}

// A record holding one group list the way saved players and battles do: the holder reads the list's class
// name itself and hands the rest to the list's factory.
class ListHolder : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "GroupListHolder"};

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Writes `streamed` in the list's form when it has entries, since adding cannot make every list a stream can.
    void Write(QN_Util::ObjectStream& stream) const override {
        Object::Write(stream);
        if (streamed.empty()) {
            list.Write(stream);
            return;
        }
        // This has to match the layout GroupList itself writes: two strings, the number of
        // entries, then three numbers per entry. If that layout changes, this branch and the size
        // below must follow.
        stream.WriteString(QN_Util::String(GroupList::classInfo.name));
        stream.WriteString(QN_Util::String());
        stream.WriteDword(static_cast<std::int32_t>(streamed.size()));
        for (const GroupList::Entry& entry : streamed) {
            stream.WriteDword(entry.groupType);
            stream.WriteDword(entry.count);
            stream.WriteDword(entry.reserveCount);
        }
    }
    void Read(QN_Util::ObjectStream& stream) override {
        Object::Read(stream);
        QN_Util::String className;
        // The class name must be consumed here, because Create starts reading behind it.
        stream.ReadString(className);
        read = GroupList::Create(stream);
    }
    int GetSerializedSize() const override {
        // An empty list accounts for the strings and the entry count; each entry adds three
        // four-byte numbers, so six entries add 72 bytes. ReadBack compares this with the bytes
        // really written.
        const int streamedSize = GroupList().GetSerializedSize() + 12 * static_cast<int>(streamed.size());
        return Object::GetSerializedSize() + (streamed.empty() ? list.GetSerializedSize() : streamedSize);
    }

    GroupList list;
    Entries streamed;
    QN_Util::RefPtr<GroupList> read;
};

class GroupListTest : public testing::Test {
protected:
    void SetUp() override {
        // The group table is global, so a full copy is put aside before its count and costs are
        // overwritten. Valid types are then 0 to 9, and type 2, for example, costs 10.
        saved_ = std::make_unique<RV_GameSystem::GroupDataBase>(Group_data_base);
        Group_data_base.count = kTypeCount;
        for (std::int32_t type = 0; type < kTypeCount; ++type) {
            Group_data_base.records[static_cast<std::size_t>(type)][RV_GameSystem::group_slot::kCost] = 5 * type;
        }
        // Parsing creates objects by class name, so the holder must be registered before a stream
        // is read back.
        QN_Util::ClassRegistry::Register(ListHolder::classInfo.name, QN_Util::CreateObject<ListHolder>);
    }
    void TearDown() override { Group_data_base = *saved_; }

    // Builds a list by adding: count groups and reserve reserve groups of each type.
    static void Build(GroupList& list, const Entries& entries) {
        // An entry with both counts 0 adds nothing, and entries of one type run together into one.
        for (const GroupList::Entry& entry : entries) {
            for (std::int32_t i = 0; i < entry.count; ++i) {
                ASSERT_TRUE(list.AddGroup(entry.groupType));
            }
            for (std::int32_t i = 0; i < entry.reserveCount; ++i) {
                ASSERT_TRUE(list.AddReserveGroup(entry.groupType));
            }
        }
    }

private:
    std::unique_ptr<RV_GameSystem::GroupDataBase> saved_;
};

TEST_F(GroupListTest, AddingKeepsOneEntryPerTypeAndRefusesTypesOutsideTheTable) {
    GroupList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.AddGroup(5));
    EXPECT_TRUE(list.AddGroup(5));
    EXPECT_TRUE(list.AddReserveGroup(5));
    EXPECT_TRUE(list.AddReserveGroup(2));
    for (const std::int32_t type : {-1, kTypeCount}) {
        EXPECT_FALSE(list.AddGroup(type));
        EXPECT_FALSE(list.AddReserveGroup(type));
        EXPECT_FALSE(list.RemoveGroup(type));
    }
    EXPECT_EQ(EntriesOf(list), (Entries{{5, 2, 1}, {2, 0, 1}}));
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.GetCountOf(5), 2);
    EXPECT_EQ(list.GetReserveCountOf(5), 1);
    EXPECT_EQ(list.GetCountOf(3), 0);
    EXPECT_EQ(list.GetReserveCountOf(3), 0);
}

TEST_F(GroupListTest, RemovingTakesReservesFirstAndDropsTheEmptiedEntry) {
    GroupList list;
    Build(list, {{5, 2, 1}, {7, 1, 0}});
    // Starting from two ordinary groups and one reserve of type 5, each call takes one away: the
    // reserve, then an ordinary group, then the last one together with its entry.
    const std::vector<Entries> steps = {
        {{5, 2, 0}, {7, 1, 0}},
        {{5, 1, 0}, {7, 1, 0}},
        {{7, 1, 0}},
    };
    for (const Entries& expected : steps) {
        EXPECT_TRUE(list.RemoveGroup(5));
        EXPECT_EQ(EntriesOf(list), expected);
    }
    EXPECT_FALSE(list.RemoveGroup(5)) << "the type has no entry left";
}

// Reserves add nothing to total or cost: one group of type 2 and two of type 5 make 10 + 2 * 25 =
// 60, whatever the three reserves. The cheapest entry may still be one with reserves only, as {2,
// 0, 1} shows, and an empty list answers with -1 in all three fields.
TEST_F(GroupListTest, CostsCountOrdinaryGroupsOnly) {
    struct Case {
        Entries entries;
        std::int32_t total;
        std::int32_t cost;
        GroupList::Entry cheapest;
    };
    // Type t costs 5 t points.
    const std::vector<Case> cases = {
        {{{2, 1, 3}, {5, 2, 0}}, 3, 60, {2, 1, 3}},
        {{{5, 2, 0}, {2, 0, 1}, {4, 1, 0}}, 3, 70, {2, 0, 1}},
        {{{3, 1, 0}, {7, 1, 0}, {3, 0, 0}}, 2, 50, {3, 1, 0}},
        {{}, 0, 0, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        GroupList list;
        Build(list, c.entries);
        EXPECT_EQ(list.GetTotal(), c.total);
        EXPECT_EQ(list.GetCost(), c.cost);
        EXPECT_EQ(list.GetCheapestEntry(), c.cheapest);
    }
}

TEST_F(GroupListTest, TheFirstOfEquallyCheapTypesWins) {
    // Type 8 now costs 10, the same as type 2. It stands earlier in the list and wins until its
    // three groups are removed, so list order and not the type number breaks the tie.
    Group_data_base.records[8][RV_GameSystem::group_slot::kCost] = 10;
    GroupList list;
    Build(list, {{4, 1, 0}, {8, 3, 0}, {2, 1, 0}, {6, 1, 0}});
    EXPECT_EQ(list.GetCheapestEntry(), (GroupList::Entry{8, 3, 0}));
    EXPECT_EQ(list.GetCost(), 20 + 30 + 10 + 30);
    for (int i = 0; i < 3; ++i) {
        list.RemoveGroup(8);
    }
    EXPECT_EQ(list.GetCheapestEntry(), (GroupList::Entry{2, 1, 0}));
}

TEST_F(GroupListTest, ClearAssignAndMerge) {
    GroupList reserves;
    Build(reserves, {{4, 0, 2}, {7, 1, 1}, {2, 3, 0}});
    reserves.ClearReserves();
    EXPECT_EQ(EntriesOf(reserves), (Entries{{7, 1, 0}, {2, 3, 0}}));

    GroupList source;
    Build(source, {{4, 1, 3}, {7, 2, 0}});
    GroupList assigned;
    Build(assigned, {{9, 1, 1}});
    // Assign replaces the old entries and copies ordinary counts only, so {4, 1, 3} arrives as {4,
    // 1, 0}. Assigning a list to itself is the exception and leaves its reserves in place.
    assigned.Assign(source);
    EXPECT_EQ(EntriesOf(assigned), (Entries{{4, 1, 0}, {7, 2, 0}}));
    source.Assign(source);
    EXPECT_EQ(EntriesOf(source), (Entries{{4, 1, 3}, {7, 2, 0}}));

    GroupList merged;
    Build(merged, {{4, 2, 0}});
    // Merge adds both counts: type 4 becomes 2 + 1 ordinary and 0 + 3 reserve groups, and type 7
    // is appended.
    merged.Merge(source);
    EXPECT_EQ(EntriesOf(merged), (Entries{{4, 3, 3}, {7, 2, 0}}));
    merged.Merge(merged);
    EXPECT_EQ(EntriesOf(merged), (Entries{{4, 6, 6}, {7, 4, 0}})) << "a list merged into itself doubles once";
}

// What a saved game or a peer hands over: the holder's record read back through the list's factory.
QN_Util::RefPtr<GroupList> ReadBack(const QN_Util::RefPtr<ListHolder>& holder) {
    QN_Util::ObjectStream out;
    out.AddObject(holder.Get());
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(out.Serialize(bytes));
    EXPECT_EQ(static_cast<int>(bytes.size()), holder->GetSerializedSize());
    QN_Util::ObjectStream in;
    if (!in.Parse(bytes) || in.GetObjectCount() != 1) {
        return {};
    }
    // The returned pointer shares ownership of the list, which therefore outlives the local stream
    // and its holder.
    return static_cast<ListHolder*>(in.GetObject(0))->read;
}

TEST_F(GroupListTest, AWrittenListReadsBackInOrderWithItsReserves) {
    const QN_Util::RefPtr<ListHolder> holder(new ListHolder());
    Build(holder->list, {{7, 2, 0}, {4, 1, 3}, {1, 0, 2}});
    const QN_Util::RefPtr<GroupList> read = ReadBack(holder);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(EntriesOf(*read), EntriesOf(holder->list));
}

// A streamed list is taken as it comes; what is asked of it afterwards stays inside the group table and the
// int range, and merging it ends.
TEST_F(GroupListTest, AStreamedListIsTakenAsItComesAndStaysSafeToUse) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const QN_Util::RefPtr<ListHolder> holder(new ListHolder());
    // Adding could not build this list: it has types outside the table, type 3 twice, a negative
    // count and an entry with nothing in it. Type 3 alone would cost 15 times the largest int, so
    // the cost has to stop at that limit. Types outside the table cost 0, which makes the first of
    // them the cheapest.
    holder->streamed = {{kTypeCount, 4, 0}, {3, kMax, 0}, {-7, 1, 1}, {3, 2, 0}, {2, -3, kMax}, {1, 0, 0}};
    const QN_Util::RefPtr<GroupList> read = ReadBack(holder);
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(EntriesOf(*read), holder->streamed);
    EXPECT_EQ(RVI::GetGroupTypeCost(kTypeCount), 0);
    EXPECT_EQ(RVI::GetGroupTypeCost(-7), 0);
    EXPECT_EQ(read->GetCost(), kMax);
    EXPECT_EQ(read->GetCountOf(3), kMax) << "the first entry of a type answers";
    EXPECT_EQ(read->GetCheapestEntry(), (GroupList::Entry{kTypeCount, 4, 0}));
    EXPECT_FALSE(read->RemoveGroup(1)) << "an entry with nothing left";

    GroupList merged;
    Build(merged, {{3, 1, 0}});
    // Merging filters what the stream let in. Types 10 and -7 and the empty entry are left out,
    // the -3 of type 2 ends as 0, and type 3 stays at the limit instead of overflowing. The second
    // merge changes nothing, because the sums have already reached it.
    merged.Merge(*read);
    merged.Merge(*read);
    EXPECT_EQ(EntriesOf(merged), (Entries{{3, kMax, 0}, {2, 0, kMax}}));
}

} // namespace
} // namespace gamedatatest
