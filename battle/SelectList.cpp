/*
 * Keeps a sorted set of group indices together with a primary group and a chosen soldier, and
 * carries them through object streams. Adding, removing and setting the primary group all end in
 * the same choice of a default soldier whenever the primary group changes, while assignment and
 * merging copy the choice from the other list. Groups and soldiers are looked up in the battle
 * tables at the moment of use, so a lookup may find nothing where an earlier one succeeded.
 */
#include "battle/SelectList.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "util/ClassRegistry.h"

#include <iterator>

namespace QN_AI {
namespace {

constexpr int kFieldBytes = 4;
// The count, the primary group and the selected soldier.
constexpr int kFixedBytes = 3 * kFieldBytes;
constexpr int kMemoryBytes = 48;

// Initializing this constant is what registers the class, so streams can create it by name; its
// value is not read.
[[maybe_unused]] const int registered = RegisterClass_SelectList();

} // namespace

int RegisterClass_SelectList() {
    QN_Util::ClassRegistry::Register(SelectList::classInfo.name, SelectList::CreateFromStream);
    return 0;
}

QN_Util::Object* SelectList::CreateFromStream() {
    return new SelectList();
}

SelectList::SelectList(GroupIndex group) {
    if (group != kNoGroup) {
        AddGroup(group);
    }
}

// Without the self test, Clear would empty the very set that is copied next.
SelectList& SelectList::operator=(const SelectList& other) {
    if (&other != this) {
        Object::operator=(other);
        Clear();
        groups_ = other.groups_;
        primaryGroup_ = other.primaryGroup_;
        selectedSoldier_ = other.selectedSoldier_;
    }
    return *this;
}

const QN_Util::ClassInfo* SelectList::GetClassInfo() const {
    return &classInfo;
}

void SelectList::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    std::int32_t count = 0;
    stream.ReadDword(count);
    // Cleared before the count is judged, so a refused stream leaves an empty selection and not
    // the old one. With 10 bytes left, 10 / 4 allows two groups, and a count of 3 fails.
    Clear();
    // Each group takes four bytes: a longer count cannot be honest, and is refused before anything grows.
    if (count < 0 || count > kMaxGroups || static_cast<std::size_t>(count) > stream.BytesLeft() / kFieldBytes) {
        stream.Fail();
        return;
    }
    // A group stored twice is added once, so the selection may end up smaller than the count.
    for (std::int32_t i = 0; i < count; ++i) {
        GroupIndex group = kNoGroup;
        stream.ReadDword(group);
        AddGroup(group);
    }
    // The primary group must be set before the soldier, who is accepted only as a member of it.
    // Both values are read even for an empty selection, which keeps the stream in step with what
    // Write puts there.
    GroupIndex primary = kNoGroup;
    stream.ReadDword(primary);
    if (!IsEmpty()) {
        SetPrimaryGroup(primary);
    }
    SoldierIndex chosen = kNoSoldier;
    stream.ReadDword(chosen);
    if (!IsEmpty()) {
        SetSelectedSoldier(chosen);
    }
}

void SelectList::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(static_cast<std::int32_t>(groups_.size()));
    for (const GroupIndex group : groups_) {
        stream.WriteDword(group);
    }
    stream.WriteDword(primaryGroup_);
    stream.WriteDword(selectedSoldier_);
}

int SelectList::GetMemorySize() const {
    return Object::GetMemorySize() + kMemoryBytes + kFieldBytes * GetGroupCount();
}

// Must match what Write puts out: two groups take 12 + 4 * 2 = 20 bytes beyond the base part.
int SelectList::GetSerializedSize() const {
    return Object::GetSerializedSize() + kFixedBytes + kFieldBytes * GetGroupCount();
}

GroupIndex SelectList::GetGroupAt(int n) const {
    if (n < 0 || n >= GetGroupCount()) {
        return kNoGroup;
    }
    // A set has no random access, so this steps from the smallest group and takes longer as n
    // grows.
    return *std::next(groups_.begin(), n);
}

battle::full_group* SelectList::GetSelectedGroup() const {
    return battle::group_at(primaryGroup_);
}

battle::soldier* SelectList::GetSelectedSoldier() const {
    return battle::soldier_at(selectedSoldier_);
}

bool SelectList::ContainsSoldier(SoldierIndex index) const {
    const battle::soldier* member = battle::soldier_at(index);
    return member != nullptr && ContainsGroup(member->identity.group_index);
}

void SelectList::Clear() {
    primaryGroup_ = kNoGroup;
    selectedSoldier_ = kNoSoldier;
    groups_.clear();
}

void SelectList::AddGroup(GroupIndex group) {
    if (ContainsGroup(group)) {
        return;
    }
    if (IsEmpty()) {
        // The primary group is set before the soldier is picked, because the pick starts from it.
        primaryGroup_ = group;
        PickDefaultSoldier();
    }
    groups_.insert(group);
}

bool SelectList::RemoveGroup(GroupIndex group) {
    const auto position = groups_.find(group);
    if (position == groups_.end()) {
        return false;
    }
    Erase(position);
    return true;
}

bool SelectList::RemoveGroupAt(int n) {
    if (n < 0 || n >= GetGroupCount()) {
        return false;
    }
    Erase(std::next(groups_.begin(), n));
    return true;
}

void SelectList::Erase(std::set<GroupIndex>::iterator position) {
    // Must be asked before the erase, which makes the iterator invalid. Removing primary group 5
    // from 2, 5 and 9 makes 2 primary.
    const bool wasPrimary = *position == primaryGroup_;
    groups_.erase(position);
    if (wasPrimary) {
        primaryGroup_ = IsEmpty() ? kNoGroup : *groups_.begin();
        PickDefaultSoldier();
    }
}

bool SelectList::SetPrimaryGroup(GroupIndex group) {
    // Naming the present primary group again keeps the chosen soldier instead of going back to the
    // default one.
    if (group == primaryGroup_) {
        return true;
    }
    if (!ContainsGroup(group)) {
        return false;
    }
    primaryGroup_ = group;
    PickDefaultSoldier();
    return true;
}

bool SelectList::SetSelectedSoldier(SoldierIndex index) {
    if (index == selectedSoldier_) {
        return true;
    }
    const battle::soldier* member = battle::soldier_at(index);
    if (member == nullptr || member->identity.group_index != primaryGroup_) {
        return false;
    }
    selectedSoldier_ = index;
    return true;
}

void SelectList::Merge(const SelectList& other) {
    if (&other == this) {
        return;
    }
    groups_.insert(other.groups_.begin(), other.groups_.end());
    primaryGroup_ = other.primaryGroup_;
    selectedSoldier_ = other.selectedSoldier_;
}

// Unlike Merge, this keeps the primary group and soldier of a. When a is empty, the smallest group
// of b becomes primary, whatever b's own primary group was.
SelectList SelectList::Union(const SelectList& a, const SelectList& b) {
    SelectList joined(a);
    for (const GroupIndex group : b.groups_) {
        joined.AddGroup(group);
    }
    return joined;
}

void SelectList::PickDefaultSoldier() {
    if (battle::scenario_instance == nullptr) {
        selectedSoldier_ = kNoSoldier;
        return;
    }
    const battle::full_group* group = GetSelectedGroup();
    // A primary index that names no group leaves the soldier as he was, unlike a missing battle,
    // which resets him.
    if (group == nullptr) {
        return;
    }
    const battle::soldier* head = group->first_soldier;
    if (head != nullptr && head->is_vehicle()) {
        head = head->next_in_group;
    }
    for (const battle::soldier* member = head; member != nullptr; member = member->next_in_group) {
        if (battle::IsActive(member->life_state)) {
            selectedSoldier_ = member->identity.soldier_index;
            return;
        }
    }
    // Reached when no walked member is active. A group that consists of a vehicle alone has no
    // head left after the skip and gives kNoSoldier.
    selectedSoldier_ = head != nullptr ? head->identity.soldier_index : kNoSoldier;
}

} // namespace QN_AI
