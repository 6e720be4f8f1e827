#include "tools/battlerun/ScriptedBattle.h"

#include "battle/records/BattleMessages.h"
#include "battle/records/Scenario.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/terrain/TerrainHeight.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace battlerun {
namespace {

QN_AI::SelectList Selection(const ScriptedOrder& order) {
    QN_AI::SelectList selection;
    for (const std::int32_t group : order.groups) {
        selection.AddGroup(group);
    }
    return selection;
}

} // namespace

std::string SharesLine(std::int32_t step, const QN_Net::NetManager& manager) {
    return "BattleRun: step " + std::to_string(step) + " shares" + manager.ShareDigests();
}

namespace {

// What the battle view says when its player gives the order: a support call by its kind for the side, any other order
// by its verb and kind for each group given it.
void Acknowledge(const ScriptedOrder& order) {
    battle::scenario* battle = battle::scenario_instance;
    if (battle == nullptr) {
        return;
    }
    namespace message = battle::battle_message;
    std::int32_t first = message::kOrderedAssault;
    switch (order.verb) {
        case OrderVerb::Support:
            battle->messages.PostSideEvent(message::kArtilleryCalledIn + order.kind, order.player);
            return;
        case OrderVerb::Defend:
            first = message::kOrderedDefend;
            break;
        case OrderVerb::Attack:
            first = message::kOrderedAttack;
            break;
        case OrderVerb::Move:
            break;
        case OrderVerb::Start:
        case OrderVerb::Pause:
        case OrderVerb::Unpause:
            return;
    }
    for (const std::int32_t group : order.groups) {
        battle->messages.PostGroupEvent(first + order.kind, group);
    }
}

} // namespace

QN_Util::RefPtr<QN_Net::Order> MakeOrder(const ScriptedOrder& order) {
    const auto append = static_cast<std::uint8_t>(order.append ? 1 : 0);
    // A point without a height lies on the terrain, as a player's pick would, so that marker smoke and impacts start
    // there rather than below the hills; a recorded pick keeps its own height, which the battle's paths keep.
    const engine::Vector3 point{order.x, order.y ? *order.y : TerrainHeight(order.x, order.z), order.z};
    switch (order.verb) {
        case OrderVerb::Move:
            return QN_Util::RefPtr<QN_Net::Order>(
                new QN_Net::OrderMove(order.player, Selection(order), order.kind, append, point));
        case OrderVerb::Defend: {
            // Its issuers fill kind and target themselves.
            auto* defend = new QN_Net::OrderDefend(order.player, Selection(order), append);
            defend->kind = order.kind;
            defend->target = point;
            return QN_Util::RefPtr<QN_Net::Order>(defend);
        }
        case OrderVerb::Attack:
            if (order.target_group >= 0) {
                return QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderAttackGroup(
                    order.player, Selection(order), order.kind, append, order.target_group));
            }
            return QN_Util::RefPtr<QN_Net::Order>(
                new QN_Net::OrderAttackLocation(order.player, Selection(order), order.kind, append, point));
        case OrderVerb::Support:
            return QN_Util::RefPtr<QN_Net::Order>(new QN_Net::OrderSupport(order.player, order.kind, append, point));
        case OrderVerb::Start:
        case OrderVerb::Pause:
        case OrderVerb::Unpause:
            break;
    }
    return QN_Util::RefPtr<QN_Net::Order>();
}

std::optional<ScriptedOrder> OrderOfEvent(const QN_Net::Event& event) {
    const QN_Util::ClassInfo* kind = event.GetClassInfo();
    ScriptedOrder order;
    if (kind == &QN_Net::EventStartGame::classInfo || kind == &QN_Net::EventPauseGame::classInfo ||
        kind == &QN_Net::EventUnpauseGame::classInfo) {
        order.verb = kind == &QN_Net::EventStartGame::classInfo   ? OrderVerb::Start
                     : kind == &QN_Net::EventPauseGame::classInfo ? OrderVerb::Pause
                                                                  : OrderVerb::Unpause;
        return order;
    }
    if (kind == &QN_Net::OrderMove::classInfo) {
        order.verb = OrderVerb::Move;
    } else if (kind == &QN_Net::OrderDefend::classInfo) {
        order.verb = OrderVerb::Defend;
    } else if (kind == &QN_Net::OrderAttackLocation::classInfo || kind == &QN_Net::OrderAttackGroup::classInfo) {
        order.verb = OrderVerb::Attack;
    } else if (kind == &QN_Net::OrderSupport::classInfo) {
        order.verb = OrderVerb::Support;
    } else {
        return std::nullopt;
    }
    const auto& given = static_cast<const QN_Net::Order&>(event);
    order.player = given.player;
    order.kind = given.kind;
    order.append = given.append != 0;
    // The primary group goes first, as the replay's selection takes it: the other groups' legs are measured from its.
    if (!given.selection.IsEmpty()) {
        order.groups.push_back(given.selection.GetPrimaryGroup());
    }
    for (const std::int32_t group : given.selection.GetGroups()) {
        if (group != given.selection.GetPrimaryGroup()) {
            order.groups.push_back(group);
        }
    }
    if (kind == &QN_Net::OrderAttackGroup::classInfo) {
        order.target_group = static_cast<const QN_Net::OrderAttackGroup&>(event).target_group;
    } else {
        const auto& point = static_cast<const QN_Net::PointOrder&>(event);
        order.x = point.target.x;
        order.y = point.target.y;
        order.z = point.target.z;
    }
    return order;
}

ScriptedBattle::ScriptedBattle(OrderScript script, RunPlan plan, Report report)
    : script_(std::move(script)), plan_(plan), report_(std::move(report)) {}

ScriptedBattle::~ScriptedBattle() {
    End();
}

void ScriptedBattle::SeedGenerators() const {
    QN_Util::SeedCRand(plan_.seed);
    QN_Util::SeedEngineRand(plan_.seed);
}

void ScriptedBattle::Begin(QN_Net::NetManager& manager, bool networked) {
    manager_ = &manager;
    next_ = 0;
    step_ = 0;
    reported_ = 0;
    networked_ = networked;
    if (!networked) {
        manager.ResetTurnCounter();
    }
    manager.SetPhase(QN_Net::Event::kDeploymentPhase);
    manager.turnClockRunning = true;
    manager.onStep = [this](std::int64_t) { OnStep(); };
    PostDueOrders();
}

void ScriptedBattle::PostDueOrders() {
    if (manager_ == nullptr) {
        return;
    }
    while (next_ < script_.orders.size() && script_.orders[next_].step <= step_) {
        const ScriptedOrder& order = script_.orders[next_++];
        if (order.verb == OrderVerb::Start) {
            PostStart();
            continue;
        }
        if (order.verb == OrderVerb::Pause) {
            manager_->PauseGame();
            continue;
        }
        if (order.verb == OrderVerb::Unpause) {
            manager_->UnpauseGame();
            continue;
        }
        if (networked_ && order.player != manager_->LocalSlot()) {
            continue;
        }
        const QN_Util::RefPtr<QN_Net::Order> event = MakeOrder(order);
        manager_->EnqueueEvent(event.Get());
        if (plan_.recordOrders) {
            manager_->replay.AddEvent(event.Get());
        }
        if (plan_.acknowledge) {
            Acknowledge(order);
        }
    }
}

void ScriptedBattle::PostStart() {
    if (manager_ == nullptr) {
        return;
    }
    const QN_Util::RefPtr<QN_Net::Event> start(
        new QN_Net::EventStartGame(QN_Net::Event::kDeploymentPhase, manager_->nextFrameTurn, manager_->LocalSlot()));
    manager_->EnqueueEvent(start.Get());
}

void ScriptedBattle::End() {
    if (manager_ != nullptr) {
        manager_->onStep = nullptr;
        manager_ = nullptr;
    }
}

void ScriptedBattle::OnStep() {
    // Two machines begin at their own moments; the phase change executes at one turn on both, so they count from
    // there.
    if (networked_ && manager_->phase < QN_Net::Event::kDeploymentPhase) {
        return;
    }
    ++step_;
    // The digest walks the whole battle: it is taken at the steps reported (and at the one the battle ends on, see
    // ReportBattleEnd); in a network game at every step, as its end may show only at a later pass that took no step.
    const bool reported = step_ % plan_.every == 0 || step_ == plan_.steps;
    if (reported || networked_) {
        hash_ = manager_->ComputeStateHash();
    }
    if (reported) {
        ReportDigest();
    }
    PostDueOrders();
}

void ScriptedBattle::ReportDigest() {
    char line[64];
    std::snprintf(line, sizeof line, "BattleRun: step %" PRId32 " hash %016" PRIx64, step_, hash_);
    report_(line);
    report_(SharesLine(step_, *manager_));
    reported_ = step_;
}

void ScriptedBattle::ReportBattleEnd(const std::string& reason) {
    report_("BattleRun: step " + std::to_string(step_) + " ends the battle: " + reason);
    if (manager_ != nullptr && reported_ != step_) {
        // Alone, nothing moves the battle between the step and its end's report.
        if (!networked_) {
            hash_ = manager_->ComputeStateHash();
        }
        ReportDigest();
    }
}

bool ReadRunNumber(const char* text, std::int64_t least, std::int64_t most, std::int64_t& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long read = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || read < least || read > most) {
        return false;
    }
    value = read;
    return true;
}

} // namespace battlerun
