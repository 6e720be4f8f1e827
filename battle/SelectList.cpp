#include "battle/SelectList.h"

#include "util/ClassRegistry.h"

namespace QN_AI {
namespace {

constexpr int kFieldBytes = 4;
// The count, the primary group and the selected soldier.
constexpr int kFixedBytes = 3 * kFieldBytes;
constexpr int kMemoryBytes = 48;

[[maybe_unused]] const int registered = RegisterClass_SelectList();

} // namespace

int RegisterClass_SelectList() {
    QN_Util::ClassRegistry::Register(SelectList::classInfo.name, QN_Util::CreateObject<SelectList>);
    return 0;
}

SelectList::SelectList(GroupIndex group) {
    if (group != kNoGroup) {
        AddGroup(group);
    }
}

const QN_Util::ClassInfo* SelectList::GetClassInfo() const {
    return &classInfo;
}

void SelectList::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    groups_.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // Each group takes four bytes: a longer count cannot be honest, and is refused before anything grows.
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / kFieldBytes) {
        stream.Fail();
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        GroupIndex group = kNoGroup;
        stream.ReadDword(group);
        AddGroup(group);
    }
    GroupIndex primary = kNoGroup;
    SoldierIndex soldier = kNoSoldier;
    stream.ReadDword(primary);
    stream.ReadDword(soldier);
    SetPrimaryGroup(primary);
    SetSelectedSoldier(soldier);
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

int SelectList::GetSerializedSize() const {
    return Object::GetSerializedSize() + kFixedBytes + kFieldBytes * GetGroupCount();
}

void SelectList::AddGroup(GroupIndex group) {
    groups_.insert(group);
    primaryGroup_ = group;
}

} // namespace QN_AI
