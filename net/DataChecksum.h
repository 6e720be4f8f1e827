#pragma once

#include "net/Event.h"

#include <cstdint>
#include <vector>

namespace QN_Net {

// A joining client's checksums of the shared data files, one byte per file, for the host to compare with its own:
// machines with different data cannot stay in lock-step.
class DataChecksum : public Event {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "DataChecksum"};
    static constexpr std::int32_t kCount = 13;

    DataChecksum() = default;
    // The local table, as the client sends it right after joining.
    DataChecksum(std::int32_t phase, std::int64_t turn, std::int32_t player, std::vector<std::uint8_t> checksums);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Any count but the thirteen files fails the stream.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    // On the host (or offline), a difference from the local table posts the mismatch, which ends the session.
    void Execute() override;

    // Made empty, the table holds its thirteen bytes, zero, so that every table streams alike.
    std::vector<std::uint8_t> checksums = std::vector<std::uint8_t>(kCount);
    std::int32_t count = kCount;
};

// Posts this machine's table for the host.
void PostLocalDataChecksum();

int RegisterClass_DataChecksum();

} // namespace QN_Net
