/*
 * Runs a player's part of a battle as a small state machine: each update steps the machine, then
 * does the work of the state it is in. Set-up gathers the side's groups from the battle table,
 * sorts them into pools by class, drains the pools into task forces and lets those plan. Once
 * started, the player waits, wakes its forces, and then updates them and sends their orders. The
 * side must be set before set-up, because groups are picked by it. groups_ and readyFlags_ are
 * filled together and share the same keys.
 */
#include "ai/Player.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "ai/TaskForces.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "util/LoadPhaseLog.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <string>

namespace RVI {
namespace {

constexpr std::int32_t kFirstGoal = 1;

battle::full_group* GroupAt(GroupIndex group) {
    return battle::group_at(group);
}

// A group whose type index has no record yields kNone instead of reading through a null pointer.
std::int32_t GroupClassOf(const battle::full_group& group) {
    const RV_GameSystem::GroupRecord* type = battle::group_type(group.type_index);
    return type != nullptr ? (*type)[battle::group_type_slot::kGroupClass] : battle::kNone;
}

// Takes the smallest index of the pool into the task force.
void MoveSmallest(std::map<GroupIndex, battle::full_group*>& pool, CTaskForce& force) {
    // The pool must not be empty. The key is read before the erase, which invalidates the iterator
    // it comes from.
    force.AddGroup(pool.begin()->first);
    pool.erase(pool.begin());
}

} // namespace

// The ranges are inclusive and everything outside them lands in pool 5: class 12 gives 0, class 20
// gives 2, class 21 gives 5. BuildTaskForces picks the type of task force by these numbers, so
// both must change together.
std::int32_t PoolOfGroupClass(std::int32_t groupClass) {
    if (groupClass >= 11 && groupClass <= 13) {
        return 0;
    }
    if (groupClass >= 17 && groupClass <= 19) {
        return 1;
    }
    if (groupClass == 7 || groupClass == 20) {
        return 2;
    }
    if (groupClass >= 8 && groupClass <= 10) {
        return 3;
    }
    if (groupClass >= 14 && groupClass <= 16) {
        return 4;
    }
    return 5;
}

CPlayer::CPlayer() {
    wakeTimer_.Reset();
    orderTimer_.Reset();
    supportTimer_.Reset();
}

// Does nothing more if ReleasePlayer has already run, since that clears active_.
CPlayer::~CPlayer() {
    ReleasePlayer();
}

void CPlayer::Init(std::int32_t slot) {
    slot_ = slot;
    name_ = QN_Util::String("PLAYER");
    side_ = battle::kNone;
    nationality_ = battle::kNone;
    BuildStateMachine();
    // Idle has no transition for this input, so a new player rests there until a start or set-up
    // input replaces it.
    machine_.GiveInput(kSetUpDoneInput);
    active_ = true;
    points_ = 0;
}

void CPlayer::ReleasePlayer() {
    if (!active_) {
        return;
    }
    machine_.GiveInput(kStopInput);
    taskForces_.clear();
    machine_.Drop();
    pendingOrders_.clear();
    active_ = false;
}

void CPlayer::BuildStateMachine() {
    // Each row is a state with its pairs of input and next state, and the machine is built with
    // kIdle. The usual path is idle, setting up on input 10, idle again on 9, waiting on 6,
    // fighting on 7. Setting up also accepts a start, so a battle that starts before the return to
    // idle still gets the player to waiting.
    machine_.Build(kIdle, {
                              {kWaiting, {{kWokenInput, kFighting}}},
                              {kFighting, {{kStopInput, kStopped}}},
                              {kStopped, {{kStartInput, kWaiting}}},
                              {kIdle, {{kStartInput, kWaiting}, {kSetUpInput, kSettingUp}}},
                              {kSettingUp, {{kSetUpDoneInput, kIdle}, {kStartInput, kWaiting}}},
                          });
}

// The step comes first, so an input given since the last update takes effect before the state's
// work is chosen.
void CPlayer::Update() {
    StepStateMachine();
    RunState();
}

void CPlayer::StepStateMachine() {
    machine_.Step();
}

void CPlayer::RunState() {
    switch (machine_.GetState()) {
        case kWaiting:
            // The comparison is strict: at exactly 3000 ms the player still waits. The woken input
            // only takes effect at the next update's step, so the forces are first updated one
            // update after they are woken.
            if (wakeTimer_.GetElapsed() > kWakeAfterMs) {
                WakeTaskForces();
                machine_.GiveInput(kWokenInput);
                if (thePlayerManager != nullptr) {
                    thePlayerManager->Trace("player " + std::to_string(slot_) + " wakes its task forces after " +
                                            std::to_string(wakeTimer_.GetElapsed()) + " ms");
                }
            }
            // Restarted on each waiting update, so the support delay counts from the last of them
            // and not from the player's creation.
            supportTimer_.Reset();
            break;
        case kFighting:
            // The forces run before the sending, so an order is looked for only after each force
            // has had its turn in this update.
            for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
                force->Update();
            }
            SendPendingOrder();
            break;
        case kSettingUp:
            SetUp();
            break;
        default:
            break;
    }
}

void CPlayer::Start() {
    // The wake delay counts from this call, so a further start during the wait begins it anew.
    wakeTimer_.Reset();
    machine_.GiveInput(kStartInput);
}

// Sums in 64 bits and clamps, so a very large force stays at the 32-bit limit instead of wrapping
// to a negative value. Before CollectGroups has run the map is empty and the result is 0, which
// ComputeDefensiveFlag relies on.
std::int32_t CPlayer::GetForceValue() const {
    std::int64_t value = 0;
    for (const auto& [index, group] : groups_) {
        value += group->strength_points;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Each step works on the result of the one before: collected groups, filled pools, built forces,
// then plans.
void CPlayer::SetUp() {
    const QN_Util::LoadPhaseLog phase("computer player's set-up");
    CollectGroups();
    SortIntoPools();
    BuildTaskForces();
    PlanTaskForces();
    if (thePlayerManager != nullptr) {
        thePlayerManager->Trace("player " + std::to_string(slot_) + " deploys " + std::to_string(groups_.size()) +
                                " groups in " + std::to_string(taskForces_.size()) + " task forces");
    }
    if (theMapManager != nullptr) {
        theMapManager->DrawOutlines();
    }
    // Replaces the pending set-up input. Setting up has no transition for that one, so if it
    // stayed, the state would hold and the whole set-up would run again at the next update.
    machine_.GiveInput(kSetUpDoneInput);
    QN_Net::NetManager* net = QN_Net::TheNetManager;
    if (net == nullptr) {
        return;
    }
    // Asked of the manager, not the transport: a loss heard mid-frame leaves the role in place until the frame runs.
    if (net->IsClientRole()) {
        // A client stops here, so in a network game the fade event is queued from the other role
        // alone.
        return;
    }
    const QN_Util::RefPtr<QN_Net::Event> fade(
        new QN_Net::EventStartInGameFade(QN_Net::Event::kDeploymentPhase, 0, QN_Net::Event::kNobody));
    net->EnqueueEvent(fade.Get());
}

void CPlayer::CollectGroups() {
    groups_.clear();
    readyFlags_.clear();
    // To the table's mark, so that a freed slot below it hides no group.
    const std::int32_t count = battle::scenario_instance != nullptr ? battle::table_marks.groups : 0;
    for (GroupIndex index = 0; index < count; ++index) {
        battle::full_group* group = GroupAt(index);
        if (group != nullptr && group->side == side_) {
            groups_[index] = group;
            // -1 means nothing has been reported yet; 0 is set by ClearGroupReady and 1 by a
            // report or by the waking. IsGroupReady also gives -1 for a group the player does not
            // hold.
            readyFlags_[index] = -1;
        }
    }
}

void CPlayer::SortIntoPools() {
    for (const auto& [index, group] : groups_) {
        pools_[static_cast<std::size_t>(PoolOfGroupClass(GroupClassOf(*group)))][index] = group;
    }
}

void CPlayer::BuildTaskForces() {
    // A reference, not a copy: the infantry taken by pools 0 and 3 is really gone when the loop
    // reaches pool 5, so no group ends up in two forces.
    auto& infantry = pools_[5];
    for (std::size_t pool = 0; pool < kPools; ++pool) {
        auto& groups = pools_[pool];
        // Each pass takes at least one group out, so the pool empties. With two groups in pool 0
        // and three in pool 5, two tank forces each get one infantry group, and the third forms an
        // infantry force alone.
        while (!groups.empty()) {
            std::unique_ptr<CTaskForce> force;
            switch (pool) {
                case 1:
                    force = std::make_unique<CCommanderTF>();
                    break;
                case 2:
                    force = std::make_unique<CIndirectFireTF>();
                    break;
                case 5:
                    force = std::make_unique<CInfantryTF>();
                    break;
                default:
                    force = std::make_unique<CTankTF>();
                    break;
            }
            // Taken before the move, after which `force` is null; the object itself stays where it
            // is, so the reference holds.
            CTaskForce& built = *force;
            taskForces_.push_back(std::move(force));
            MoveSmallest(groups, built);
            if ((pool == 0 || pool == 3) && !infantry.empty()) {
                MoveSmallest(infantry, built);
            }
            // These pools pair up within themselves: five groups make forces of two, two and one.
            if ((pool == 2 || pool == 5) && !groups.empty()) {
                MoveSmallest(groups, built);
            }
            // The id is the count after the push, so ids start at 1. They stay with their force
            // when the list is shuffled, hence FindTaskForce searches by id instead of indexing.
            built.Init(static_cast<std::int32_t>(taskForces_.size()), kFirstGoal, slot_, side_);
        }
    }
}

void CPlayer::PlanTaskForces() {
    // The flag and the base point come before the plans, since the task forces read both.
    ComputeDefensiveFlag();
    ComputeBasePoint();
    ShuffleTaskForces();
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        force->Plan();
    }
    // Cleared only after the last force has planned, so assignments on the map last through the
    // whole round of planning.
    if (theMapManager != nullptr && theMapManager->GetMap() != nullptr) {
        theMapManager->GetMap()->ClearAssignedGroups();
    }
}

// The shared generator counts its draws; a private player leaves it untouched by using its own.
// The mask keeps the result non-negative, which the modulo in ShuffleTaskForces needs.
std::int32_t CPlayer::DrawForPlay() {
    if (!private_) {
        return QN_Util::CountedCRand();
    }
    return static_cast<std::int32_t>(ownDraws_() & 0x7FFFFFFFu);
}

void CPlayer::PlayPrivately(std::uint32_t seed) {
    private_ = true;
    ownDraws_.seed(seed);
}

void CPlayer::ShuffleTaskForces() {
    // mod i, not i + 1: every step moves its entry, and two entries always swap.
    for (std::size_t i = 1; i < taskForces_.size(); ++i) {
        const auto other = static_cast<std::size_t>(DrawForPlay()) % i;
        std::swap(taskForces_[i], taskForces_[other]);
    }
}

void CPlayer::ComputeDefensiveFlag() {
    std::int64_t enemy = 0;
    const CPlayerManager* manager = thePlayerManager;
    if (manager != nullptr) {
        for (const QN_Util::RefPtr<CPlayer>& player : manager->GetEnemyPlayers(side_)) {
            const std::int32_t value = player->GetForceValue();
            // A sum of zero or less also takes the fallback below, not just an empty map.
            if (value >= 1) {
                enemy += value;
                continue;
            }
            // Before its own set-up the enemy's map is empty: the battle's groups of its side count instead.
            for (const battle::full_group* group =
                     battle::scenario_instance != nullptr ? battle::scenario_instance->group_list : nullptr;
                 group != nullptr; group = group->next_in_battle) {
                if (group->side == player->GetSide() && group->group_state == battle::full_group::kInAction) {
                    enemy += group->strength_points;
                }
            }
        }
    }
    // Equal strength is not defensive: 500 against 500 gives 0, 501 against 500 gives 1.
    defensive = enemy > GetForceValue() ? 1 : 0;
}

void CPlayer::ComputeBasePoint() {
    // Reset first, so that each early return leaves zeros and a false flag instead of values from
    // an earlier call.
    basePoint[0] = basePoint[1] = 0.0f;
    enemyDirection[0] = enemyDirection[1] = 0.0f;
    hasBasePoint = false;
    const COwnershipMap* map = theMapManager != nullptr ? theMapManager->GetMap() : nullptr;
    if (map == nullptr || (side_ != 0 && side_ != 1)) {
        return;
    }
    const std::vector<CMapCell> pair = map->ClosestOpposingCells();
    if (pair.size() < 2) {
        return;
    }
    // The pair is indexed by side, which is why sides other than 0 and 1 were turned away above.
    // With the own cell at (10, 4) and the enemy's at (13, 2), the base point is (10, 4) and the
    // direction (3, -2), in cells and not normalised.
    const CMapCell& own = pair[static_cast<std::size_t>(side_)];
    const CMapCell& enemy = pair[static_cast<std::size_t>(1 - side_)];
    basePoint[0] = static_cast<float>(own.GetColumn());
    basePoint[1] = static_cast<float>(own.GetRow());
    enemyDirection[0] = static_cast<float>(enemy.GetColumn() - own.GetColumn());
    enemyDirection[1] = static_cast<float>(enemy.GetRow() - own.GetRow());
    hasBasePoint = true;
}

void CPlayer::WakeTaskForces() {
    // All flags are set before the first force checks its members, so no check sees a group still
    // waiting.
    for (auto& [index, flag] : readyFlags_) {
        flag = 1;
    }
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        force->SetStatusInput(5);
        force->CheckMembersReady();
    }
}

void CPlayer::ReportGroupReady(GroupIndex group) {
    const auto flag = readyFlags_.find(group);
    if (flag == readyFlags_.end()) {
        return;
    }
    flag->second = 1;
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        if (force->HasGroup(group)) {
            force->CheckMembersReady();
            // A group leaves its pool when it joins a force, so the first force that has it is the
            // only one.
            return;
        }
    }
}

void CPlayer::RequestTaskForceActions() {
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        force->RequestAction();
    }
}

std::int32_t CPlayer::IsGroupReady(GroupIndex group) const {
    const auto flag = readyFlags_.find(group);
    return flag != readyFlags_.end() ? flag->second : -1;
}

void CPlayer::ClearGroupReady(GroupIndex group) {
    const auto flag = readyFlags_.find(group);
    if (flag != readyFlags_.end()) {
        flag->second = 0;
    }
}

CTaskForce* CPlayer::FindTaskForce(std::int32_t id) const {
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        if (force->GetId() == id) {
            return force.get();
        }
    }
    return nullptr;
}

// Takes the first unclaimed force in list order that is not itself a commander's. With none left,
// the commander's setting is unchanged.
void CPlayer::ClaimTaskForce(CCommanderTF& commander) {
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        if (dynamic_cast<const CCommanderTF*>(force.get()) == nullptr && !force->IsClaimed()) {
            force->SetClaimed();
            commander.SetCommandedTaskForce(force->GetId());
            return;
        }
    }
}

bool CPlayer::IsEnemyWeakened() const {
    float total = 0.0f;
    float alive = 0.0f;
    if (thePlayerManager != nullptr) {
        for (const QN_Util::RefPtr<CPlayer>& player : thePlayerManager->GetEnemyPlayers(side_)) {
            for (const auto& [index, group] : player->groups_) {
                total += 1.0f;
                alive += group->group_state == battle::full_group::kInAction ? 1.0f : 0.0f;
            }
        }
    }
    // Without known enemy groups the answer is no; otherwise zero alive would pass the test below.
    if (total == 0.0f) {
        return false;
    }
    // Five of ten in action is not weakened, four of ten is. Two of four is exactly half but still
    // counts, as fewer than three are left.
    return alive / total < 0.5f || alive < 3.0f;
}

void CPlayer::AddRecordToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(slot_);
    hasher.AddInt32(side_);
}

// Values go in by a fixed order, and the maps iterate by ascending index, so equal states feed
// equal sequences. Task forces are added in their shuffled order, which makes that order part of
// the hash.
void CPlayer::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(slot_);
    hasher.AddInt32(side_);
    machine_.AddToStateHash(hasher);
    hasher.AddBool(active_);
    hasher.AddInt32(static_cast<std::int32_t>(groups_.size()));
    for (const auto& [index, group] : groups_) {
        hasher.AddInt32(index);
    }
    for (const auto& [index, flag] : readyFlags_) {
        hasher.AddInt32(index);
        hasher.AddInt32(flag);
    }
    for (const auto& pool : pools_) {
        hasher.AddInt32(static_cast<std::int32_t>(pool.size()));
    }
    hasher.AddInt32(wakeTimer_.start);
    hasher.AddInt32(orderTimer_.start);
    hasher.AddInt32(supportTimer_.start);
    hasher.AddBool(supportStarted_);
    hasher.AddInt32(targetGroup_);
    hasher.AddInt32(static_cast<std::int32_t>(pendingOrders_.size()));
    for (const QN_Util::RefPtr<QN_Net::Order>& order : pendingOrders_) {
        hasher.AddInt32(order->player);
        hasher.AddInt32(order->kind);
        hasher.AddInt32(order->selection.GetGroupCount());
    }
    hasher.AddInt32(defensive);
    hasher.AddFloat(basePoint[0]);
    hasher.AddFloat(basePoint[1]);
    hasher.AddFloat(enemyDirection[0]);
    hasher.AddFloat(enemyDirection[1]);
    hasher.AddBool(hasBasePoint);
    hasher.AddInt32(static_cast<std::int32_t>(taskForces_.size()));
    for (const std::unique_ptr<CTaskForce>& force : taskForces_) {
        force->AddToStateHash(hasher);
    }
}

} // namespace RVI
