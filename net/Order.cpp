/*
 * Builds, serialises and executes the battlefield orders. The constructors stamp phase and turn
 * through the shared Order base. Read and Write start with the base's fields and then add those of
 * the derived class, and the size methods add up the same way. On execution an order hands itself
 * to the running manager's battle; one aimed at a point first has that point clamped to the map.
 * The five concrete classes are also registered by name, with a function that creates them, during
 * static initialisation.
 */
#include "net/Order.h"

#include "net/NetManager.h"
#include "net/OrderRules.h"
#include "util/ClassRegistry.h"

#include <cmath>

namespace QN_Net {
namespace {

// Bytes the size methods add for `append`, for one 32-bit field and for a target of three 4-byte
// coordinates (3 * 4 = 12). A field added to Read and Write must be counted there too.
constexpr int kAppendBytes = 1;
constexpr int kFieldBytes = 4;
constexpr int kPointBytes = 12;

// These exist for the side effect of their initialisers; the zero they hold is not read.
[[maybe_unused]] const int registeredMove = RegisterClass_OrderMove();
[[maybe_unused]] const int registeredAttackGroup = RegisterClass_OrderAttackGroup();
[[maybe_unused]] const int registeredAttackLocation = RegisterClass_OrderAttackLocation();
[[maybe_unused]] const int registeredDefend = RegisterClass_OrderDefend();
[[maybe_unused]] const int registeredSupport = RegisterClass_OrderSupport();

// With the manager in the battle phase and its next frame turn at 120, a battle order gets 120 and
// a deployment order gets 0. Without a manager the turn is 0 as well.
std::int64_t StampTurn(std::int32_t phase) {
    const NetManager* manager = TheNetManager;
    return manager != nullptr && manager->phase == phase ? manager->nextFrameTurn : 0;
}

} // namespace

int RegisterClass_OrderMove() {
    QN_Util::ClassRegistry::Register(OrderMove::classInfo.name, QN_Util::CreateObject<OrderMove>);
    return 0;
}

int RegisterClass_OrderAttackGroup() {
    QN_Util::ClassRegistry::Register(OrderAttackGroup::classInfo.name, QN_Util::CreateObject<OrderAttackGroup>);
    return 0;
}

int RegisterClass_OrderAttackLocation() {
    QN_Util::ClassRegistry::Register(OrderAttackLocation::classInfo.name, QN_Util::CreateObject<OrderAttackLocation>);
    return 0;
}

int RegisterClass_OrderDefend() {
    QN_Util::ClassRegistry::Register(OrderDefend::classInfo.name, QN_Util::CreateObject<OrderDefend>);
    return 0;
}

int RegisterClass_OrderSupport() {
    QN_Util::ClassRegistry::Register(OrderSupport::classInfo.name, QN_Util::CreateObject<OrderSupport>);
    return 0;
}

Order::~Order() = default;

Order::Order(std::int32_t phase, std::int32_t player, const QN_AI::SelectList& selection, std::uint8_t append)
    : Event(phase, StampTurn(phase), player), selection(selection), append(append) {}

// The read sequence is the wire format: `append` and `kind` come after the selection, and derived
// classes continue from there.
void Order::Read(QN_Util::ObjectStream& stream) {
    Event::Read(stream);
    QN_Util::String selectionClass;
    stream.ReadString(selectionClass);
    selection.Read(stream);
    stream.ReadByte(append);
    stream.ReadDword(kind);
}

void Order::Write(QN_Util::ObjectStream& stream) const {
    Event::Write(stream);
    selection.Write(stream);
    stream.WriteByte(append);
    stream.WriteDword(kind);
}

int Order::GetMemorySize() const {
    return Event::GetMemorySize() + selection.GetMemorySize() + kAppendBytes + kFieldBytes;
}

int Order::GetSerializedSize() const {
    return Event::GetSerializedSize() + selection.GetSerializedSize() + kAppendBytes + kFieldBytes;
}

// Without a manager the order does nothing. The dispatcher's result is ignored, so a refused order
// is not reported from here.
void Order::Execute() {
    if (NetManager* manager = TheNetManager) {
        manager->Battle().ApplyOrderEvent(QN_Util::RefPtr<Order>(this));
    }
}

PointOrder::PointOrder(std::int32_t phase, std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind,
                       std::uint8_t append, const engine::Vector3& target)
    : Order(phase, player, selection, append), target(target) {
    // The parameter hides the member of the same name, so `this->` is needed; without it the order
    // would keep kind -1.
    this->kind = kind;
}

void PointOrder::Read(QN_Util::ObjectStream& stream) {
    Order::Read(stream);
    stream.ReadDword(target.x);
    stream.ReadDword(target.y);
    stream.ReadDword(target.z);
    // The clamp in Execute cannot stand in for this test: comparisons with NaN are false, so NaN
    // would pass through it unchanged.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        stream.Fail();
    }
}

void PointOrder::Write(QN_Util::ObjectStream& stream) const {
    Order::Write(stream);
    stream.WriteDword(target.x);
    stream.WriteDword(target.y);
    stream.WriteDword(target.z);
}

int PointOrder::GetMemorySize() const {
    return Order::GetMemorySize() + kPointBytes;
}

int PointOrder::GetSerializedSize() const {
    return Order::GetSerializedSize() + kPointBytes;
}

void PointOrder::Execute() {
    if (NetManager* manager = TheNetManager) {
        // Must come before the base call, because the dispatcher reads the target from this same
        // object. The order itself is changed, not a copy.
        ClampTargetToMap(*this, manager->Battle());
    }
    Order::Execute();
}

// The kind picks the phase, which in turn decides the stamped turn: kind 3 goes to deployment,
// while 0, 1 and 2 go to the battle.
OrderMove::OrderMove(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind, std::uint8_t append,
                     const engine::Vector3& target)
    : PointOrder(kind == kDeploy ? kDeploymentPhase : kBattlePhase, player, selection, kind, append, target) {}

OrderAttackGroup::OrderAttackGroup(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind,
                                   std::uint8_t append, std::int32_t targetGroup)
    : Order(kBattlePhase, player, selection, append), target_group(targetGroup) {
    this->kind = kind;
}

void OrderAttackGroup::Read(QN_Util::ObjectStream& stream) {
    Order::Read(stream);
    stream.ReadDword(target_group);
}

void OrderAttackGroup::Write(QN_Util::ObjectStream& stream) const {
    Order::Write(stream);
    stream.WriteDword(target_group);
}

int OrderAttackGroup::GetMemorySize() const {
    return Order::GetMemorySize() + kFieldBytes;
}

int OrderAttackGroup::GetSerializedSize() const {
    return Order::GetSerializedSize() + kFieldBytes;
}

OrderAttackLocation::OrderAttackLocation(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind,
                                         std::uint8_t append, const engine::Vector3& target)
    : PointOrder(kBattlePhase, player, selection, kind, append, target) {}

// Kind -1 and a target at the origin are placeholders until the issuer fills them in.
OrderDefend::OrderDefend(std::int32_t player, const QN_AI::SelectList& selection, std::uint8_t append)
    : PointOrder(kBattlePhase, player, selection, -1, append, {0.0f, 0.0f, 0.0f}) {}

// No groups are selected, so the side behind the call can only come from `player`.
OrderSupport::OrderSupport(std::int32_t player, std::int32_t kind, std::uint8_t append, const engine::Vector3& target)
    : PointOrder(kBattlePhase, player, QN_AI::SelectList(), kind, append, target) {}

} // namespace QN_Net
