/*
 * Gives two task forces one behaviour each for all four of their actions. One approaches a live
 * group of the task force it follows, trying to claim one first when it has none. The other orders
 * fire on the centre of a spotted target, and only once its timer is past the hold time.
 */
#include "ai/TaskForces.h"

#include "ai/TaskForceOwner.h"
#include "battle/SelectList.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "net/Order.h"
#include "util/StateHash.h"

namespace RVI {
namespace {

constexpr std::int32_t kFire = 0;
constexpr std::int32_t kSpotted = 3;

} // namespace

void CCommanderTF::FollowCommanded() {
    if (commandedTaskForce == battle::kNone) {
        AcquireCommandedTaskForce();
    }
    ApproachTargetGroup();
}

void CCommanderTF::AcquireCommandedTaskForce() {
    TaskForceOwner* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    owner->ClaimTaskForce(*this);
    // The lookup follows the claim; an id that finds no task force resets the approach group to
    // none.
    const CTaskForce* commanded = owner->FindTaskForce(commandedTaskForce);
    approachGroup = commanded != nullptr ? commanded->FirstLiveMemberGroup() : battle::kNone;
}

void CCommanderTF::AddToStateHash(QN_Util::StateHasher& hasher) const {
    CTaskForce::AddToStateHash(hasher);
    hasher.AddInt32(commandedTaskForce);
}

CIndirectFireTF::CIndirectFireTF() {
    fireTimer.Reset();
}

void CIndirectFireTF::FireAtLocation() {
    if (!TimerAbove(fireTimer, kHoldFireMs)) {
        return;
    }
    for (const auto& [index, member] : members) {
        // The target is chosen anew for each member, and one without a spotted target gives no
        // order.
        ChooseTargetGroup();
        battle::full_group* target = battle::group_at(targetGroup);
        if (target == nullptr || target->exposed_status != kSpotted) {
            continue;
        }
        Queue(new QN_Net::OrderAttackLocation(OrderOrigin(), QN_AI::SelectList(index), kFire, 0, CentreOf(*target)));
    }
}

void CIndirectFireTF::AddToStateHash(QN_Util::StateHasher& hasher) const {
    CTaskForce::AddToStateHash(hasher);
    hasher.AddInt32(fireTimer.start);
}

} // namespace RVI
