#pragma once

#include "net/Event.h"

#include <cstdint>

namespace QN_Net {

// The keep-alive message, sent directly between the machines and never queued or executed: the count of pings
// that went unanswered, or kEcho in the answer to one.
class Ping : public Event {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "Ping"};
    static constexpr std::int32_t kEcho = -1;

    Ping() = default;
    Ping(std::int32_t phase, std::int64_t turn, std::int32_t player, std::int32_t counter);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    std::int32_t counter = kEcho;
};

// Reseeds both lock-step generators and zeroes the four draw counters at the same place in the same frame on
// every machine, so that all later draws agree.
class SeedRandom : public Event {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "SeedRandom"};

    SeedRandom() = default;
    SeedRandom(std::int32_t phase, std::int64_t turn, std::int32_t player, std::int32_t seed);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    void Execute() override;

    std::int32_t seed = 0;
};

int RegisterClass_Ping();
int RegisterClass_SeedRandom();

} // namespace QN_Net
