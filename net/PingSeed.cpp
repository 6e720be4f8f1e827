/*
 * Defines two events that each carry one 32-bit value behind the common event fields, and
 * registers both under their class names. Reading, writing and sizing all begin with the base
 * event, so the three must change together. Only the seed event acts when executed, handing its
 * value to both generators.
 */
#include "net/PingSeed.h"

#include "util/ClassRegistry.h"
#include "util/RandomDraws.h"

namespace QN_Net {
namespace {

// Size of the one value each class adds; both size methods count it, so it must match what Write
// emits.
constexpr int kFieldBytes = 4;

// Initialized for the side effect of registering; the 0 they receive is not read.
[[maybe_unused]] const int registeredPing = RegisterClass_Ping();
[[maybe_unused]] const int registeredSeed = RegisterClass_SeedRandom();

} // namespace

int RegisterClass_Ping() {
    QN_Util::ClassRegistry::Register(Ping::classInfo.name, QN_Util::CreateObject<Ping>);
    return 0;
}

int RegisterClass_SeedRandom() {
    QN_Util::ClassRegistry::Register(SeedRandom::classInfo.name, QN_Util::CreateObject<SeedRandom>);
    return 0;
}

Ping::Ping(std::int32_t phase, std::int64_t turn, std::int32_t player, std::int32_t counter)
    : Event(phase, turn, player), counter(counter) {}

// The base part comes first, as in Write; in another order counter would take bytes that belong to
// the event's own fields.
void Ping::Read(QN_Util::ObjectStream& stream) {
    Event::Read(stream);
    stream.ReadDword(counter);
}

void Ping::Write(QN_Util::ObjectStream& stream) const {
    Event::Write(stream);
    stream.WriteDword(counter);
}

int Ping::GetMemorySize() const {
    return Event::GetMemorySize() + kFieldBytes;
}

int Ping::GetSerializedSize() const {
    return Event::GetSerializedSize() + kFieldBytes;
}

SeedRandom::SeedRandom(std::int32_t phase, std::int64_t turn, std::int32_t player, std::int32_t seed)
    : Event(phase, turn, player), seed(seed) {}

void SeedRandom::Read(QN_Util::ObjectStream& stream) {
    Event::Read(stream);
    stream.ReadDword(seed);
}

void SeedRandom::Write(QN_Util::ObjectStream& stream) const {
    Event::Write(stream);
    stream.WriteDword(seed);
}

int SeedRandom::GetMemorySize() const {
    return Event::GetMemorySize() + kFieldBytes;
}

int SeedRandom::GetSerializedSize() const {
    return Event::GetSerializedSize() + kFieldBytes;
}

void SeedRandom::Execute() {
    // Both seedings zero their own pair of counters, so all four restart together.
    QN_Util::SeedCRand(static_cast<std::uint32_t>(seed));
    // The cast keeps the bit pattern, so a seed of -1 reaches both generators as 4294967295.
    QN_Util::SeedEngineRand(static_cast<std::uint32_t>(seed));
}

} // namespace QN_Net
