#pragma once

#include "net/PeerMessage.h"

#include <cstdint>
#include <vector>

namespace QN_Net {

// A joining client's checksums of the shared data files, one byte per file, for the host to compare with its own:
// machines with different data cannot stay in lock-step.
class DataChecksum : public PeerMessage<DataChecksum> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "DataChecksum"};
    static constexpr std::int32_t kCount = 13;

    DataChecksum() = default;
    // The local table, as the client sends it right after joining.
    DataChecksum(std::int32_t phase, std::int64_t turn, std::int32_t player, std::vector<std::uint8_t> checksums);

    // Any count but the thirteen files fails the stream.
    template <class F, class Self>
    static void Fields(F& f, Self& self) {
        f.Counted(self.count, self.checksums, kCount, kCount);
    }
    int GetMemorySize() const override;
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
