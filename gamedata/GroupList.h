#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <vector>

namespace RVI {

// Groups by type: for each group type (a position in the group table) how many groups of it a side has, and
// how many it owns in reserve at no cost. Battle definitions hold four and stream them, reading the class name
// themselves: the class is not registered, so a stream whose top record is a group list makes no object; the
// computer opponent, the purchase screens and the network messages take them from there. It sits with the game
// data because a battle holds it by value and it needs nothing above the group table.
// Lists built by adding and merging hold one entry per type, each with a count or a reserve count above 0; a
// streamed list is taken as it comes, so every walk takes the first entry of a type.
class GroupList : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "GroupList"};

    struct Entry {
        std::int32_t groupType = -1;
        std::int32_t count = 0;
        std::int32_t reserveCount = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The factory of nested readers, which have read the class name already: the list read from the stream, or
    // null when the read failed it.
    static QN_Util::RefPtr<GroupList> Create(QN_Util::ObjectStream& stream);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Takes the entries as they come, as many as the bytes left can hold; a longer count fails the stream.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    const Entry& GetEntry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // The count and reserve count of a type; 0 when it has no entry.
    std::int32_t GetCountOf(std::int32_t groupType) const;
    std::int32_t GetReserveCountOf(std::int32_t groupType) const;
    // The number of groups: the counts of every entry, reserves not included (held to the int range).
    std::int32_t GetTotal() const;
    // The points the groups cost, reserves being free (held to the int range).
    std::int32_t GetCost() const;
    // The entry of the cheapest type, the first of equals; {-1, -1, -1} for an empty list.
    const Entry& GetCheapestEntry() const;

    void Clear() { entries_.clear(); }
    // One more group, or reserve group, of a type of the group table; false for a position outside it.
    bool AddGroup(std::int32_t groupType);
    bool AddReserveGroup(std::int32_t groupType);
    // Takes one group of the type, a reserve one first, and drops the entry once both counts are 0; false when
    // the type is outside the table or has nothing left to take.
    bool RemoveGroup(std::int32_t groupType);
    // Drops every reserve, and the entries that had only reserves.
    void ClearReserves();
    // Takes the other list's types and counts; reserves are not copied.
    void Assign(const GroupList& other);
    // Adds the other list's groups and reserve groups type by type; types outside the table are skipped.
    void Merge(const GroupList& other);

private:
    // The first entry of the type, or the end.
    std::vector<Entry>::iterator Find(std::int32_t groupType);
    std::vector<Entry>::const_iterator Find(std::int32_t groupType) const;
    // Adds to the count or reserve count of a type of the table, as that many single adds would.
    bool Add(std::int32_t groupType, std::int32_t Entry::*counter, std::int32_t amount);

    std::vector<Entry> entries_;
};

// The purchase cost in points of a type of the group table; 0 outside it, as a streamed list may name any type.
std::int32_t GetGroupTypeCost(std::int32_t groupType);

} // namespace RVI
