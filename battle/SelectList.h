#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <set>

namespace QN_AI {

using GroupIndex = std::int32_t;
using SoldierIndex = std::int32_t;

// A selection of groups by index: the battle view builds one from the player's clicks and every order carries
// one. It holds indices only, so it stays valid as a value wherever it travels; whether an index names a group
// of the battle is for whoever applies the selection to decide.
class SelectList : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "SelectList"};
    static constexpr GroupIndex kNoGroup = -1;
    static constexpr SoldierIndex kNoSoldier = -1;

    SelectList() = default;
    // A selection of one group, which becomes the primary group; none for kNoGroup.
    explicit SelectList(GroupIndex group);
    SelectList(const SelectList& other) = default;
    SelectList& operator=(const SelectList& other) = default;

    const QN_Util::ClassInfo* GetClassInfo() const override;
    // The fields after the class name: its name, the groups in ascending order, the primary group and the
    // selected soldier. A count beyond what the bytes left can hold fails the stream before anything is kept.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // Adds the group (once) and makes it the primary group.
    void AddGroup(GroupIndex group);
    bool HasGroup(GroupIndex group) const { return groups_.contains(group); }
    const std::set<GroupIndex>& GetGroups() const { return groups_; }
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    bool IsEmpty() const { return groups_.empty(); }

    GroupIndex GetPrimaryGroup() const { return primaryGroup_; }
    void SetPrimaryGroup(GroupIndex group) { primaryGroup_ = group; }
    SoldierIndex GetSelectedSoldierIndex() const { return selectedSoldier_; }
    void SetSelectedSoldier(SoldierIndex soldier) { selectedSoldier_ = soldier; }

    friend bool operator==(const SelectList& a, const SelectList& b) {
        return a.groups_ == b.groups_ && a.primaryGroup_ == b.primaryGroup_ && a.selectedSoldier_ == b.selectedSoldier_;
    }

private:
    GroupIndex primaryGroup_ = kNoGroup;
    SoldierIndex selectedSoldier_ = kNoSoldier;
    std::set<GroupIndex> groups_;
};

int RegisterClass_SelectList();

} // namespace QN_AI
