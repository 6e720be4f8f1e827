/*
 * Keeps a player's purchase record and moves it to and from an object stream. AddPoints and
 * AddForceGroups fill the record within limits, and BuyForces turns points into groups by moving
 * them from available_ to force_. ComputeNationality reads the same two lists. Write, Read,
 * GetSerializedSize and kFixedBytes describe one layout and must change together.
 */
#include "ai/Player.h"

#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"

#include <climits>

namespace RVI {
namespace {

// Stream bytes of slot, side, nationality and points, and the name's count.
constexpr int kFixedBytes = 20;
constexpr int kMemoryBytes = 360;
constexpr std::int32_t kAlliedDefaultGroupId = 1001;
constexpr std::int32_t kAxisDefaultGroupId = 12001;
constexpr std::int32_t kAlliedEmptyNationality = 0;
constexpr std::int32_t kAxisEmptyNationality = 4;

// Initialising this variable registers the class, so that a CPlayer can be created by its name;
// nothing reads the value.
[[maybe_unused]] const int registered = RegisterClass_CPlayer();

std::int32_t CategoryOf(std::int32_t groupType) {
    if (groupType < 0 || groupType >= RV_GameSystem::Group_data_base.count) {
        return battle::kNone;
    }
    return RV_GameSystem::Group_data_base
        .records[static_cast<std::size_t>(groupType)][RV_GameSystem::group_slot::kCategory];
}

} // namespace

int RegisterClass_CPlayer() {
    QN_Util::ClassRegistry::Register(CPlayer::classInfo.name, CPlayer::Create);
    return 0;
}

QN_Util::Object* CPlayer::Create() {
    return new CPlayer();
}

// The sum is made in 64 bits and clamped: 2147483640 plus 100 gives 2147483647 rather than
// overflowing.
void CPlayer::AddPoints(std::int32_t points) {
    const std::int64_t sum = std::int64_t{points_} + points;
    points_ = static_cast<std::int32_t>(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
}

// The force decides before the available list, by its cheapest entry. With both empty, side 0
// gives 0 and side 1 gives 4, and another side keeps the old value.
void CPlayer::ComputeNationality() {
    const GroupList& list = force_.IsEmpty() ? available_ : force_;
    if (!list.IsEmpty()) {
        nationality_ = CategoryOf(list.GetCheapestEntry().groupType);
    } else if (side_ == 0) {
        nationality_ = kAlliedEmptyNationality;
    } else if (side_ == 1) {
        nationality_ = kAxisEmptyNationality;
    }
}

// Gives the value of the first group of this side in the battle's list, not a sum; kNone without a
// battle or such a group.
std::int32_t CPlayer::GetGroupValue() const {
    const battle::scenario* battle = battle::scenario_instance;
    for (const battle::full_group* group = battle != nullptr ? battle->group_list : nullptr; group != nullptr;
         group = group->next_in_battle) {
        if (group->side == side_) {
            return group->type_values[0];
        }
    }
    return battle::kNone;
}

// All or nothing: a list that would pass the limit by even one group is dropped whole.
void CPlayer::AddForceGroups(const GroupList& list) {
    if (std::int64_t{force_.GetTotal()} + list.GetTotal() > kMostForceGroups) {
        return;
    }
    force_.Merge(list);
}

void CPlayer::ClearGroupLists() {
    force_.Clear();
    available_.Clear();
}

// Buys at most one group of each type per pass. With 100 points, one group at 40 and two at 30,
// the first pass buys one of each and leaves 30, the second buys the other at 30, and the third
// buys nothing and ends the loop.
void CPlayer::BuyForces() {
    std::int32_t bought = force_.GetTotal();
    // Passes over the list until one buys nothing: a streamed list may name a type outside the table, which
    // costs nothing yet can never be added.
    bool boughtInPass = true;
    while (boughtInPass) {
        boughtInPass = false;
        for (int k = 0; k < available_.GetCount(); ++k) {
            const std::int32_t type = available_.GetEntry(k).groupType;
            const std::int32_t cost = GetGroupTypeCost(type);
            if (points_ <= 0 || cost > points_ || bought >= kMostForceGroups) {
                continue;
            }
            const int before = available_.GetCount();
            // AddGroup comes first, so a refused type is neither paid for nor taken from
            // available_.
            if (!force_.AddGroup(type)) {
                continue;
            }
            available_.RemoveGroup(type);
            points_ -= cost;
            ++bought;
            boughtInPass = true;
            // The entry went with its last group: the next one has moved into its place.
            if (available_.GetCount() < before) {
                --k;
            }
        }
    }
    // A player left with nothing gets one default group free of charge, if its id is found in the
    // table.
    if (force_.IsEmpty()) {
        const std::int32_t id = side_ == 1 ? kAxisDefaultGroupId : kAlliedDefaultGroupId;
        const std::int32_t type = RV_GameSystem::FindGroupIndex(id);
        if (type >= 0) {
            force_.AddGroup(type);
        }
    }
}

void CPlayer::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(slot_);
    stream.WriteString(name_);
    stream.WriteDword(side_);
    stream.WriteDword(nationality_);
    force_.Write(stream);
    available_.Write(stream);
    stream.WriteDword(points_);
}

void CPlayer::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    std::int32_t slot = 0;
    QN_Util::String name;
    std::int32_t side = battle::kNone;
    stream.ReadDword(slot);
    stream.ReadString(name);
    stream.ReadDword(side);
    // Name and side wait in locals until Init has run, so that Init cannot overwrite them.
    Init(slot);
    name_ = name;
    side_ = side;
    stream.ReadDword(nationality_);
    QN_Util::String className;
    stream.ReadString(className);
    force_.Read(stream);
    stream.ReadString(className);
    available_.Read(stream);
    stream.ReadDword(points_);
}

int CPlayer::GetSerializedSize() const {
    return Object::GetSerializedSize() + name_.Length() + kFixedBytes + force_.GetSerializedSize() +
           available_.GetSerializedSize();
}

int CPlayer::GetMemorySize() const {
    return Object::GetSerializedSize() + name_.Length() + kMemoryBytes;
}

} // namespace RVI
