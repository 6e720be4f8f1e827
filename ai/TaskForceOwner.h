#pragma once

#include "battle/records/BattleLimits.h"
#include "engine/core/math/Vector.h"
#include "util/Installed.h"
#include "util/RandomDraws.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace battle {
class full_group;
}

namespace QN_Net {
class Order;
}

namespace RVI {

class CTaskForce;
class CCommanderTF;

// What a task force asks of the player slot that built it. The computer player answers; tests answer with doubles.
class TaskForceOwner {
public:
    virtual ~TaskForceOwner() = default;

    // 1 when the enemy's groups are worth more than the player's own.
    virtual std::int32_t GetDefensive() const = 0;
    // False when the two sides' zones gave no closest pair; the point and direction are then (0, 0).
    virtual bool HasBasePoint() const = 0;
    // Map columns and rows in x and z.
    virtual engine::Vector3 GetBasePoint() const = 0;
    virtual engine::Vector3 GetEnemyDirection() const = 0;
    // The pending orders' count after this one.
    virtual std::int32_t QueueOrder(QN_Util::RefPtr<QN_Net::Order> order) = 0;
    // 1 ready, 0 busy, -1 not one of the player's groups.
    virtual std::int32_t IsGroupReady(battle::GroupIndex group) const = 0;
    virtual CTaskForce* FindTaskForce(std::int32_t id) const = 0;
    virtual void ClaimTaskForce(CCommanderTF& commander) = 0;
    virtual void RequestHelp(std::int32_t callerId, battle::GroupIndex group) = 0;
    virtual bool IsEnemyWeakened() const = 0;
    virtual std::map<battle::GroupIndex, battle::full_group*> CopyGroups() const = 0;
    // True for a computer that plays on this machine alone in a network game: its play is no battle state.
    virtual bool PlaysPrivately() const { return false; }
    // One draw for the player's play: from the battle's counted generator, or from the player's own when it plays
    // privately, so that the other machine's draws stay in step.
    virtual std::int32_t DrawForPlay() { return QN_Util::CountedCRand(); }
};

// The player manager's slots as task forces see them. The player manager installs its own.
class TaskForcePlayers {
public:
    virtual ~TaskForcePlayers() = default;
    // Null when no player holds the slot.
    virtual TaskForceOwner* GetTaskForceOwner(std::int32_t slot) = 0;
    // The players of the other side, in slot order.
    virtual std::vector<TaskForceOwner*> GetEnemyTaskForceOwners(battle::Side side) = 0;
    // Whether this machine gives the slot's orders: every slot's in single play, only its own in a network game,
    // where the other machine orders the other slot.
    virtual bool OrdersSlot(std::int32_t slot) const = 0;
    // The player a computer's order names: in single play its side, which the battle reads for the computer; in a
    // network game its slot, as every order there names the slot that sent it.
    virtual std::int32_t OrderOrigin(std::int32_t slot, battle::Side side) const = 0;
};

inline QN_Util::Installed<TaskForcePlayers> taskForcePlayers;

// The installed slots; without a player manager no player holds a slot, so task forces act on nothing, and this
// machine, alone, orders every slot as in single play.
TaskForcePlayers& task_force_players();

} // namespace RVI
