#include "gamedata/GroupList.h"

#include "gamedata/TypeTables.h"

#include <algorithm>
#include <limits>

namespace RVI {
namespace {

constexpr int kCountBytes = 4;
constexpr int kEntryBytes = 12;
constexpr int kMemoryBytes = 16;

bool InGroupTable(std::int32_t groupType) {
    return groupType >= 0 && groupType < RV_GameSystem::Group_data_base.count;
}

} // namespace

std::vector<GroupList::Entry>::iterator GroupList::FindEntry(std::int32_t groupType) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [groupType](const Entry& entry) { return entry.groupType == groupType; });
}

void GroupList::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    entries_.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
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
    return Object::GetSerializedSize() + kCountBytes + kEntryBytes * GetCount();
}

std::int32_t GroupList::GetTotal() const {
    // Counts read from a stream are taken as they come; their sum must not overflow.
    std::int64_t total = 0;
    for (const Entry& entry : entries_) {
        total += entry.count;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool GroupList::AddGroup(std::int32_t groupType) {
    if (!InGroupTable(groupType)) {
        return false;
    }
    const auto found = FindEntry(groupType);
    if (found != entries_.end()) {
        ++found->count;
    } else {
        entries_.push_back({groupType, 1, 0});
    }
    return true;
}

bool GroupList::RemoveGroup(std::int32_t groupType) {
    const auto found = InGroupTable(groupType) ? FindEntry(groupType) : entries_.end();
    if (found == entries_.end()) {
        return false;
    }
    if (found->reserveCount > 0) {
        --found->reserveCount;
    } else if (found->count > 0) {
        --found->count;
    } else {
        return false;
    }
    if (found->count == 0 && found->reserveCount == 0) {
        entries_.erase(found);
    }
    return true;
}

} // namespace RVI
