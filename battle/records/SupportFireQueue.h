#pragma once

#include "engine/core/math/Vector.h"
#include "util/GameTimer.h"
#include "util/StateHash.h"

#include <cstdint>
#include <vector>

namespace battle {

// One pending support mission: an impact (weapon row and shot kind, no side or sound), or a warning to a side or a
// sound at a point (no weapon).
class AISupportFireC {
public:
    AISupportFireC() = default;
    AISupportFireC(const AISupportFireC&) = default;
    AISupportFireC& operator=(const AISupportFireC&) = default;
    // Leaves the record blank: inactive, no ids, the point (-1, -1, -1), no delay and its timer restarted.
    virtual ~AISupportFireC();

    void clear();
    // The game-clock time it fires at: when it was queued plus its delay.
    std::int64_t due() const { return static_cast<std::int64_t>(timer.start) + delay; }
    bool is_impact() const { return sound < 0; }
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::uint8_t active = 0;
    std::int32_t weapon_row = -1;
    std::int32_t shot_kind = -1;
    std::int32_t side = -1;
    std::int32_t sound = -1;
    engine::Vector3 target{-1.0f, -1.0f, -1.0f};
    std::int32_t delay = -1;
    QN_Util::GameTimer timer{0};
    // Queueing order, which breaks ties between equal due times.
    std::uint32_t sequence = 0;
};

// The battle's pending support missions, front first by due time and, at equal times, by queueing order: a player's
// long-delayed mission never holds back another mission that falls due before it.
class AISupportFireQueueC {
public:
    AISupportFireQueueC() = default;
    AISupportFireQueueC(const AISupportFireQueueC&) = delete;
    AISupportFireQueueC& operator=(const AISupportFireQueueC&) = delete;
    virtual ~AISupportFireQueueC();

    // Queues an active mission whose timer starts now, with `delay` as its period.
    void Add(std::int32_t weaponRow, std::int32_t shotKind, std::int32_t side, std::int32_t sound,
             const engine::Vector3& point, std::int32_t delay);
    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    // The mission due first; the queue must not be empty.
    const AISupportFireC& front() const { return heap_.front(); }
    AISupportFireC pop_front();
    void clear();
    // The missions in due order.
    std::vector<AISupportFireC> in_due_order() const;
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

private:
    static bool comes_first(const AISupportFireC& a, const AISupportFireC& b);
    void copy_in_due_order(std::vector<AISupportFireC>& into) const;
    void sift_up(std::size_t index);
    void sift_down(std::size_t index);

    std::vector<AISupportFireC> heap_;
    std::uint32_t next_sequence_ = 0;
    // The digest's copy in due order, kept between digests so that taking one allocates nothing once it has grown.
    mutable std::vector<AISupportFireC> hash_order_;
};

} // namespace battle
