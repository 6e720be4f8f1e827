#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <vector>

namespace RVI {

// Groups by type: for each group type (a position in the group table) how many groups of it a side has, and
// how many it owns in reserve. Battle definitions hold four and stream them, reading the class name themselves: the
// class is not registered, so a stream whose top record is a group list makes no object; the computer opponent, the
// purchase screens and the network messages take them from there. It sits with the game data because a
// battle holds it by value and it needs nothing above the group table; the computer opponent's further
// operations on it join it here.
class GroupList : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "GroupList"};

    struct Entry {
        std::int32_t groupType = -1;
        std::int32_t count = 0;
        std::int32_t reserveCount = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Takes the entries as they come, as many as the bytes left can hold; a longer count fails the stream.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    const Entry& GetEntry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // The number of groups: the counts of every entry, reserves not included (held to the int range).
    std::int32_t GetTotal() const;
    void Clear() { entries_.clear(); }
    // One more group of a type of the group table; false for a position outside it.
    bool AddGroup(std::int32_t groupType);
    // One group of the type fewer, its reserves first; the entry goes when both counts are 0. False, changing
    // nothing, for a type outside the group table or one the list has none of.
    bool RemoveGroup(std::int32_t groupType);

private:
    std::vector<Entry>::iterator FindEntry(std::int32_t groupType);

    std::vector<Entry> entries_;
};

} // namespace RVI
