/*
 * Keeps a side's groups as a flat list of type, count and reserve count, and streams it. Every
 * change by type goes through Find and the group table's range check, while reading accepts
 * whatever types the stream names. Totals and costs are summed in 64 bits and clamped on return.
 * Cost lookups give 0 for types outside the table, so a streamed list can be priced without
 * checking it first.
 */
#include "gamedata/GroupList.h"

#include "gamedata/TypeTables.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace RVI {
namespace {

constexpr int kCountBytes = 4;
// Three dwords: type, count and reserve count.
constexpr int kEntryBytes = 12;
constexpr int kMemoryBytes = 16;

// Counts read from a stream are taken as they come; sums and products of them must not overflow.
std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Depends on the group table being loaded: with a count of 0 every type is refused, so nothing can
// be added or removed.
bool IsGroupType(std::int32_t groupType) {
    return groupType >= 0 && groupType < RV_GameSystem::Group_data_base.count;
}

} // namespace

std::int32_t GetGroupTypeCost(std::int32_t groupType) {
    if (!IsGroupType(groupType)) {
        return 0;
    }
    return RV_GameSystem::Group_data_base
        .records[static_cast<std::size_t>(groupType)][RV_GameSystem::group_slot::kCost];
}

QN_Util::RefPtr<GroupList> GroupList::Create(QN_Util::ObjectStream& stream) {
    QN_Util::RefPtr<GroupList> list(new GroupList());
    list->Read(stream);
    return stream.HasFailed() ? QN_Util::RefPtr<GroupList>() : list;
}

void GroupList::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    entries_.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it bounds
    // the resize below. With 30 bytes left, 30 / 12 allows 2 entries and a count of 3 fails the
    // stream. The list is then empty, having been cleared above.
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / kEntryBytes) {
        stream.Fail();
        return;
    }
    entries_.resize(static_cast<std::size_t>(count));
    for (Entry& entry : entries_) {
        stream.ReadDword(entry.groupType);
        stream.ReadDword(entry.count);
        stream.ReadDword(entry.reserveCount);
    }
}

void GroupList::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(static_cast<std::int32_t>(entries_.size()));
    for (const Entry& entry : entries_) {
        stream.WriteDword(entry.groupType);
        stream.WriteDword(entry.count);
        stream.WriteDword(entry.reserveCount);
    }
}

int GroupList::GetMemorySize() const {
    return Object::GetSerializedSize() + kMemoryBytes;
}

int GroupList::GetSerializedSize() const {
    // Three entries add 4 + 12 * 3 = 40 bytes to the base object's size. This has to change
    // together with Write.
    return Object::GetSerializedSize() + kCountBytes + kEntryBytes * GetCount();
}

std::vector<GroupList::Entry>::iterator GroupList::Find(std::int32_t groupType) {
    // Searches through the const overload and turns its result into an offset, which gives a
    // mutable iterator without a second search loop. A miss gives offset size(), hence end().
    return entries_.begin() + (std::as_const(*this).Find(groupType) - entries_.cbegin());
}

std::vector<GroupList::Entry>::const_iterator GroupList::Find(std::int32_t groupType) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [groupType](const Entry& e) { return e.groupType == groupType; });
}

std::int32_t GroupList::GetCountOf(std::int32_t groupType) const {
    const auto found = Find(groupType);
    return found == entries_.end() ? 0 : found->count;
}

std::int32_t GroupList::GetReserveCountOf(std::int32_t groupType) const {
    const auto found = Find(groupType);
    return found == entries_.end() ? 0 : found->reserveCount;
}

std::int32_t GroupList::GetTotal() const {
    std::int64_t total = 0;
    for (const Entry& entry : entries_) {
        total += entry.count;
    }
    return ClampToInt32(total);
}

std::int32_t GroupList::GetCost() const {
    std::int64_t cost = 0;
    for (const Entry& entry : entries_) {
        // The cost is widened before the multiplication, as the product of two 32-bit values may
        // not fit in 32 bits.
        cost += std::int64_t{GetGroupTypeCost(entry.groupType)} * entry.count;
    }
    return ClampToInt32(cost);
}

// The returned reference points into the list, or to the static placeholder when it is empty, so a
// later change to the list can invalidate it. Types outside the table cost 0 and can therefore
// come out as the cheapest.
const GroupList::Entry& GroupList::GetCheapestEntry() const {
    static const Entry none{-1, -1, -1};
    const Entry* cheapest = entries_.empty() ? &none : &entries_.front();
    for (const Entry& entry : entries_) {
        // Strictly less, so an equal cost later in the list does not replace the earlier entry.
        if (GetGroupTypeCost(entry.groupType) < GetGroupTypeCost(cheapest->groupType)) {
            cheapest = &entry;
        }
    }
    return *cheapest;
}

// The member pointer picks which of the two counters grows, so groups and reserves share one path.
// Callers pass an amount above 0; an amount of 0 for a new type would leave an entry with nothing
// in it.
bool GroupList::Add(std::int32_t groupType, std::int32_t Entry::*counter, std::int32_t amount) {
    if (!IsGroupType(groupType)) {
        return false;
    }
    auto found = Find(groupType);
    if (found == entries_.end()) {
        // The iterator is taken anew from insert, because growing the vector may move its entries.
        found = entries_.insert(entries_.end(), Entry{groupType, 0, 0});
    }
    (*found).*counter = ClampToInt32(std::int64_t{(*found).*counter} + amount);
    return true;
}

bool GroupList::AddGroup(std::int32_t groupType) {
    return Add(groupType, &Entry::count, 1);
}

bool GroupList::AddReserveGroup(std::int32_t groupType) {
    return Add(groupType, &Entry::reserveCount, 1);
}

bool GroupList::RemoveGroup(std::int32_t groupType) {
    if (!IsGroupType(groupType)) {
        return false;
    }
    const auto found = Find(groupType);
    if (found == entries_.end()) {
        return false;
    }
    // With a count of 2 and 1 reserve, the first call takes the reserve, the next two take the
    // groups, and the third also erases the entry.
    if (found->reserveCount >= 1) {
        --found->reserveCount;
    } else if (found->count >= 1) {
        --found->count;
    } else {
        return false;
    }
    if (found->count == 0 && found->reserveCount == 0) {
        entries_.erase(found);
    }
    return true;
}

void GroupList::ClearReserves() {
    for (Entry& entry : entries_) {
        entry.reserveCount = 0;
    }
    // Needed after the reset to keep the rule that no entry stays with both counts at 0.
    std::erase_if(entries_, [](const Entry& e) { return e.count == 0; });
}

void GroupList::Assign(const GroupList& other) {
    // Without this check the clear below would empty the source as well.
    if (&other == this) {
        return;
    }
    entries_.clear();
    for (const Entry& entry : other.entries_) {
        entries_.push_back({entry.groupType, entry.count, 0});
    }
}

void GroupList::Merge(const GroupList& other) {
    // A copy, since merging a list into itself grows the entries being walked. Counts are added at once rather
    // than one group at a time, which a streamed count of billions would make endless.
    const std::vector<Entry> added = other.entries_;
    for (const Entry& entry : added) {
        // Streamed counts may be 0 or negative; skipping them keeps a merge from lowering a count
        // or adding an empty entry.
        if (entry.count > 0) {
            Add(entry.groupType, &Entry::count, entry.count);
        }
        if (entry.reserveCount > 0) {
            Add(entry.groupType, &Entry::reserveCount, entry.reserveCount);
        }
    }
}

} // namespace RVI
