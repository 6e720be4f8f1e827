#pragma once

#include "battle/records/BattleLimits.h"
#include "util/Object.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <set>

namespace battle {
class full_group;
class soldier;
} // namespace battle

namespace QN_AI {

using battle::GroupIndex;
using battle::SoldierIndex;

// A selection of groups by index, one of them primary, with one soldier of the primary group: the battle view
// builds one from the player's clicks and every order carries one. It holds indices only and looks them up in the
// battle state whenever it needs them, so it stays valid as a value wherever it travels.
class SelectList : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "SelectList"};
    static constexpr GroupIndex kNoGroup = -1;
    static constexpr SoldierIndex kNoSoldier = -1;
    // No battle holds more groups: a stream that claims more is refused.
    static constexpr int kMaxGroups = battle::kMaxGroups;

    SelectList() = default;
    // A selection of one group, which becomes the primary group; none for kNoGroup.
    explicit SelectList(GroupIndex group);
    SelectList(const SelectList& other) = default;
    // Takes the other's groups, primary group and soldier as they stand.
    SelectList& operator=(const SelectList& other);

    static QN_Util::Object* CreateFromStream();

    const QN_Util::ClassInfo* GetClassInfo() const override;
    // The fields after the class name: its name, the groups in ascending order, the primary group and the
    // selected soldier. The groups go through AddGroup and the other two through their setters, so a stored
    // primary group or soldier that does not fit the battle leaves the defaults. A count above kMaxGroups or
    // beyond what the bytes left can hold fails the stream before anything is kept.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // The n-th group in ascending order; kNoGroup past the end.
    GroupIndex GetGroupAt(int n) const;
    // The battle's primary group or selected soldier; null without a battle or for an index naming none.
    battle::full_group* GetSelectedGroup() const;
    battle::soldier* GetSelectedSoldier() const;
    bool ContainsGroup(GroupIndex group) const { return groups_.contains(group); }
    // Whether the soldier's group is selected; false for kNoSoldier or an empty slot.
    bool ContainsSoldier(SoldierIndex soldier) const;
    const std::set<GroupIndex>& GetGroups() const { return groups_; }
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    bool IsEmpty() const { return groups_.empty(); }
    GroupIndex GetPrimaryGroup() const { return primaryGroup_; }
    SoldierIndex GetSelectedSoldierIndex() const { return selectedSoldier_; }

    void Clear();
    // Adds the group once; the first group of an empty selection becomes primary with its default soldier.
    void AddGroup(GroupIndex group);
    // When the primary group leaves, the smallest group left takes its place with its default soldier. The
    // soldier stays when the last group leaves. False when the group was not selected.
    bool RemoveGroup(GroupIndex group);
    bool RemoveGroupAt(int n);
    // False when the group is not selected; a new primary group gets its default soldier.
    bool SetPrimaryGroup(GroupIndex group);
    // False without a battle, or for an index that names no soldier of the primary group.
    bool SetSelectedSoldier(SoldierIndex soldier);
    // Adds the other's groups and takes its primary group and soldier, even when it has none.
    void Merge(const SelectList& other);
    // A copy of a with b's groups added one by one.
    static SelectList Union(const SelectList& a, const SelectList& b);

    friend bool operator==(const SelectList& a, const SelectList& b) {
        return a.groups_ == b.groups_ && a.primaryGroup_ == b.primaryGroup_ && a.selectedSoldier_ == b.selectedSoldier_;
    }

private:
    // The first fit or wounded member of the primary group, passing over a vehicle at its head; the member at
    // the head of that walk when none is; kNoSoldier when the group has no member to start from.
    void PickDefaultSoldier();
    // Removes the group and hands the primary role on when it had it.
    void Erase(std::set<GroupIndex>::iterator position);

    GroupIndex primaryGroup_ = kNoGroup;
    SoldierIndex selectedSoldier_ = kNoSoldier;
    std::set<GroupIndex> groups_;
};

int RegisterClass_SelectList();

} // namespace QN_AI
