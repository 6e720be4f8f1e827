#pragma once

#include "battle/SelectList.h"
#include "engine/core/math/Vector.h"
#include "net/Event.h"

#include <cstdint>

namespace QN_Net {

// A command to groups on the battlefield: a copy of the selection it was given to, whether it follows the
// groups' current orders, and the fields of its class. Executed on every machine, it only hands itself to the
// battle's order dispatcher.
class Order : public Event {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "Order"};

    ~Order() override = 0;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // The header, the selection (its class name read and not compared), then `append`.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    void Execute() override;

    QN_AI::SelectList selection;
    std::uint8_t append = 0;
    std::int32_t kind = -1;

protected:
    Order() = default;
    // Phase as given; the turn is the manager's next frame turn when that phase is current, else 0.
    Order(std::int32_t phase, std::int32_t player, const QN_AI::SelectList& selection, std::uint8_t append);
    Order(const Order& other) = default;
};

// The orders whose target is a point on the ground. A target that is not a finite number fails the stream: it
// could only come from a broken or hostile file or peer, and would become a garbage cell.
class PointOrder : public Order {
public:
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    void Execute() override;

    engine::Vector3 target{0.0f, 0.0f, 0.0f};

protected:
    PointOrder() = default;
    PointOrder(std::int32_t phase, std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind,
               std::uint8_t append, const engine::Vector3& target);
    PointOrder(const PointOrder& other) = default;
};

// Kinds 0 assault, 1 march, 2 caution, 3 deploy (stamped for deployment, the others for the battle).
class OrderMove : public PointOrder {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Order::classInfo, "OrderMove"};
    static constexpr std::int32_t kDeploy = 3;

    OrderMove() = default;
    OrderMove(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind, std::uint8_t append,
              const engine::Vector3& target);
    OrderMove(const OrderMove& other) = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
};

// Kinds 0 fire, 1 smoke, at an enemy group.
class OrderAttackGroup : public Order {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Order::classInfo, "OrderAttackGroup"};

    OrderAttackGroup() = default;
    OrderAttackGroup(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind, std::uint8_t append,
                     std::int32_t targetGroup);
    OrderAttackGroup(const OrderAttackGroup& other) = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    std::int32_t target_group = -1;
};

// Kinds 0 fire, 1 smoke, at a point.
class OrderAttackLocation : public PointOrder {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Order::classInfo, "OrderAttackLocation"};

    OrderAttackLocation() = default;
    OrderAttackLocation(std::int32_t player, const QN_AI::SelectList& selection, std::int32_t kind, std::uint8_t append,
                        const engine::Vector3& target);
    OrderAttackLocation(const OrderAttackLocation& other) = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
};

// Kinds 1 ambush, 2 hide, any other defend; the target is the point the groups face. Its issuers build it from
// the base stamp (phase 4) and fill kind, turn and target themselves.
class OrderDefend : public PointOrder {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Order::classInfo, "OrderDefend"};

    OrderDefend() = default;
    OrderDefend(std::int32_t player, const QN_AI::SelectList& selection, std::uint8_t append);
    OrderDefend(const OrderDefend& other) = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
};

// Kinds 0 barrage, 1 line strike, 2 smoke, called by the player slot in `player`; the selection stays empty.
class OrderSupport : public PointOrder {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Order::classInfo, "OrderSupport"};

    OrderSupport() = default;
    OrderSupport(std::int32_t player, std::int32_t kind, std::uint8_t append, const engine::Vector3& target);
    OrderSupport(const OrderSupport& other) = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
};

int RegisterClass_OrderMove();
int RegisterClass_OrderAttackGroup();
int RegisterClass_OrderAttackLocation();
int RegisterClass_OrderDefend();
int RegisterClass_OrderSupport();

} // namespace QN_Net
