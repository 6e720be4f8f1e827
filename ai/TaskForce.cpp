/*
 * Runs the life of a task force: its timers, its three state machines and the choice of the action
 * that fits the goal. Update replans, then steps the machines, then acts, so an input set by
 * Replan counts in the same update while one set by Act waits for the next. Inputs stay in their
 * fields until overwritten. The owning player is looked up by slot on each use and may be absent.
 * Init must come before the first step, and after Release Update does nothing until Init runs
 * again.
 */
#include "ai/TaskForce.h"

#include "ai/GroupCentre.h"

#include "ai/MapManager.h"
#include "ai/TaskForceOwner.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "net/Order.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <initializer_list>
#include <utility>

namespace RVI {
namespace {

constexpr std::int32_t kDelayDraws = 1000;
constexpr std::int32_t kDelayStepMs = 100;
constexpr std::int32_t kShortestThinkMs = 20;

bool TurnsToAttack(std::int32_t groupClass) {
    return (groupClass >= 14 && groupClass <= 16) || groupClass == 20;
}

class NoPlayerManager final : public TaskForcePlayers {
public:
    TaskForceOwner* GetTaskForceOwner(std::int32_t /*slot*/) override { return nullptr; }
    std::vector<TaskForceOwner*> GetEnemyTaskForceOwners(battle::Side /*side*/) override { return {}; }
    bool OrdersSlot(std::int32_t /*slot*/) const override { return true; }
    std::int32_t OrderOrigin(std::int32_t /*slot*/, battle::Side side) const override { return side; }
};

} // namespace

bool TimerAbove(const QN_Util::GameTimer& timer, std::uint32_t ms) {
    return timer.GetElapsed() > ms;
}

TaskForcePlayers& task_force_players() {
    static NoPlayerManager none;
    TaskForcePlayers* players = taskForcePlayers.Get();
    return players != nullptr ? *players : none;
}

CTaskForce::CTaskForce() {
    // The timers are declared with a start of 0. Without this reset, time already on the game
    // clock would count as elapsed and could pass limits such as 600000 ms at once.
    for (QN_Util::GameTimer* timer : {&lastActionTimer, &actionIntervalTimer, &replanTimer, &thinkTimer, &ageTimer}) {
        timer->Reset();
    }
}

CTaskForce::~CTaskForce() {
    CTaskForce::Release();
}

void CTaskForce::Init(std::int32_t taskForceId, std::int32_t initial, std::int32_t slot, battle::Side owningSide) {
    id = taskForceId;
    playerSlot = slot;
    side = owningSide;
    statusMachine = MakeStateMachine(kBuilt, {{kBuilt, {{kWake, kWoken}}},
                                              {kWoken, {{kActivate, kRunning}}},
                                              {kRunning, {{kRelease, kReleased}}},
                                              {kReleased, {{kWake, kWoken}}}});
    statusInitial = kBuilt;
    status = kBuilt;
    // Each row is a state with its pairs of input and next state. No row leads to 4, so
    // approaching can only be a starting goal. Inputs reach 5 only from 4, and 5 has no way out,
    // so a force sent to a cell keeps that goal.
    goalMachine = MakeStateMachine(initial, {{1, {{kToAttack, 2}, {kToHold, 3}}},
                                             {2, {{kToSeek, 1}, {kToHold, 3}}},
                                             {3, {{kToSeek, 1}, {kToAttack, 2}}},
                                             {4, {{kToSeek, 1}, {kToAttack, 2}, {kToHold, 3}, {kToCell, 5}}},
                                             {5, {}}});
    initialGoal = initial;
    goal = initial;
    timingMachine = MakeStateMachine(kIdle, {{kIdle, {{kRequestAction, kActionDue}}}, {kActionDue, {{kActed, kIdle}}}});
    timingInitial = kIdle;
    timing = kIdle;
    built = 1;
    targetGroup = battle::kNone;
    approachGroup = battle::kNone;
    targetCell = battle::kNone;
    // The draw asks the owner, who is found through playerSlot, so the slot must be stored before
    // this.
    thinkDelay = DrawDelay();
}

void CTaskForce::AddGroup(battle::GroupIndex group) {
    // A group that is already a member keeps its entry. The stored record may be null, which is
    // why loops over the members test it.
    members.emplace(group, battle::group_at(group));
    for (const auto& [index, member] : members) {
        if (member != nullptr && TurnsToAttack(member->group_class())) {
            // Only the input changes here; the goal follows at the next step, from goals 1, 3 and
            // 4, which have an entry for it.
            goalInput = kToAttack;
            break;
        }
    }
}

void CTaskForce::Update() {
    // Released machines are gone; nothing may step them again.
    if (built == 0) {
        return;
    }
    Replan();
    StepStateMachines();
    Act();
}

void CTaskForce::StepStateMachines() {
    // The machines are used without a null test, so this may run only between Init and Release.
    // Update keeps to that by testing built.
    status = statusMachine->Transition(statusInput);
    goal = goalMachine->Transition(goalInput);
    timing = timingMachine->Transition(timingInput);
}

void CTaskForce::Release() {
    if (built == 0) {
        return;
    }
    statusMachine.reset();
    goalMachine.reset();
    timingMachine.reset();
    statusInput = kRelease;
    built = 0;
}

void CTaskForce::RequestAction() {
    timingInput = kRequestAction;
}

void CTaskForce::CheckMembersReady() {
    TaskForceOwner* owner = Owner();
    if (owner == nullptr) {
        return;
    }
    // One member that is busy (0) or not the player's (-1) stops this request. With no members the
    // request is made at once.
    for (const auto& [index, member] : members) {
        if (owner->IsGroupReady(index) != 1) {
            return;
        }
    }
    RequestAction();
}

void CTaskForce::SendToGroup(battle::GroupIndex group) {
    goalInput = kCloseUp;
    approachGroup = group;
    ApproachTargetGroup();
}

engine::Vector3 CTaskForce::RefreshPosition() {
    // The map is ordered by group index, so the lowest-numbered member gives the position of the
    // whole force. With no members, or a null first record, the last known position stays.
    if (!members.empty()) {
        if (battle::full_group* first = members.begin()->second) {
            position = CentreOf(*first);
        }
    }
    return position;
}

void CTaskForce::Replan() {
    if (statusMachine == nullptr || statusMachine->GetCurrent() != kRunning) {
        return;
    }
    TaskForceOwner* owner = Owner();
    if (TimerAbove(replanTimer, kReplanMs)) {
        RefreshPosition();
        if (owner != nullptr && owner->GetDefensive() == 1) {
            RallyOnDamagedGroup();
        }
        CallForHelp();
        replanTimer.Reset();
    }
    // Thinking comes after the rally check, so a goal input set below replaces one set above.
    if (!TimerAbove(thinkTimer, static_cast<std::uint32_t>(thinkDelay))) {
        return;
    }
    const bool searchDue = TimerAbove(ageTimer, kCellSearchAgeMs) || (owner != nullptr && owner->IsEnemyWeakened());
    // A found cell is kept, so the search is not repeated while targetCell holds it. A failed
    // search leaves battle::kNone, turns to attacking and is tried again at the next think.
    if (searchDue && targetCell == battle::kNone) {
        COwnershipMap* map = StrategicMap();
        const std::int32_t found = map != nullptr ? map->FindTargetCell(side, position) : battle::kNone;
        if (found == battle::kNone) {
            goalInput = kToAttack;
        } else {
            goalInput = kToCell;
        }
        targetCell = found;
    }
    thinkTimer.Reset();
    thinkDelay = DrawDelay() + kShortestThinkMs;
}

void CTaskForce::Act() {
    // The next step moves the status to running, so under Update this branch runs once per waking.
    // The same step makes the first action due.
    if (status == kWoken) {
        timingInput = kRequestAction;
        statusInput = kActivate;
        OnActivate();
    }
    if (timing == kActionDue) {
        // The interval restarts only when it has run out: restarted on every update it would never run out.
        if (TimerAbove(actionIntervalTimer, kActionIntervalMs)) {
            // A goal without an action leaves the request due, and it is tried again after another
            // interval.
            if (RunGoalAction()) {
                lastActionTimer.Reset();
                timingInput = kActed;
            }
            actionIntervalTimer.Reset();
        }
    } else if (timing == kIdle && statusMachine != nullptr && statusMachine->GetCurrent() == kRunning &&
               TimerAbove(lastActionTimer, kIdleActionMs)) {
        // After 120000 ms without an action the force asks for one itself, and the next step makes
        // it due.
        RequestAction();
    }
}

bool CTaskForce::RunGoalAction() {
    switch (goal) {
        case 1:
            SeekAction();
            return true;
        case 2:
            AttackAction();
            return true;
        case 3:
            HoldAction();
            return true;
        case 4:
            ApproachAction();
            return true;
        case 5:
            CellAction();
            return true;
        default:
            return false;
    }
}

void CTaskForce::PlanByDefensiveFlag() {
    const TaskForceOwner* owner = Owner();
    if (owner != nullptr && owner->GetDefensive() != 0) {
        PlanDefenceDeployment();
    } else {
        PlanAttackDeployment();
    }
}

TaskForceOwner* CTaskForce::Owner() const {
    return task_force_players().GetTaskForceOwner(playerSlot);
}

COwnershipMap* CTaskForce::StrategicMap() {
    return theMapManager != nullptr ? theMapManager->GetMap() : nullptr;
}

engine::Vector3 CTaskForce::CentreOf(battle::full_group& group) const {
    const TaskForceOwner* owner = Owner();
    return GroupCentre(group, owner != nullptr && owner->PlaysPrivately());
}

// A draw of 12345 gives 345 * 100 = 34500 ms. Init uses that as it is; Replan adds 20 and waits
// 34520 ms, so a draw of 0 still leaves a short pause.
std::int32_t CTaskForce::DrawDelay() const {
    TaskForceOwner* owner = Owner();
    const std::int32_t draw = owner != nullptr ? owner->DrawForPlay() : QN_Util::CountedCRand();
    return draw % kDelayDraws * kDelayStepMs;
}

std::int32_t CTaskForce::OrderOrigin() const {
    return task_force_players().OrderOrigin(playerSlot, side);
}

void CTaskForce::Queue(QN_Net::Order* order) const {
    // Held from the start, so that the order is not left without a holder when the slot has no
    // player to take it.
    QN_Util::RefPtr<QN_Net::Order> held(order);
    if (TaskForceOwner* owner = Owner()) {
        owner->QueueOrder(held);
    }
}

// The values go in as one fixed sequence, so moving or adding a field changes what is hashed. A
// released machine counts as battle::kNone. Members follow their count in index order, and only
// their indices are added, not the contents of their records.
void CTaskForce::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const std::int32_t value : {targetGroup, approachGroup}) {
        hasher.AddInt32(value);
    }
    for (const float value : {position.x, position.y, position.z}) {
        hasher.AddFloat(value);
    }
    const auto addMachine = [&hasher](const std::unique_ptr<FiniteStateMachine>& machine, std::int32_t initial,
                                      std::int32_t state, std::int32_t input) {
        hasher.AddInt32(machine != nullptr ? machine->GetCurrent() : battle::kNone);
        hasher.AddInt32(initial);
        hasher.AddInt32(state);
        hasher.AddInt32(input);
    };
    addMachine(statusMachine, statusInitial, status, statusInput);
    addMachine(goalMachine, initialGoal, goal, goalInput);
    addMachine(timingMachine, timingInitial, timing, timingInput);
    for (const std::int32_t value : {id, side, playerSlot, std::int32_t{claimed}, std::int32_t{built}}) {
        hasher.AddInt32(value);
    }
    hasher.AddFloat(targetColumn);
    hasher.AddFloat(targetRow);
    for (const QN_Util::GameTimer* timer :
         {&lastActionTimer, &actionIntervalTimer, &replanTimer, &thinkTimer, &ageTimer}) {
        hasher.AddInt32(timer->start);
    }
    hasher.AddInt32(thinkDelay);
    hasher.AddInt32(targetCell);
    hasher.AddInt32(static_cast<std::int32_t>(members.size()));
    for (const auto& [index, member] : members) {
        hasher.AddInt32(index);
    }
}

} // namespace RVI
