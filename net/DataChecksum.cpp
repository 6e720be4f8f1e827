/*
 * Lets the host find out whether a joining client has the same data files. PostLocalDataChecksum
 * queues a message made from the local table, and Execute, which does nothing on a client,
 * compares the bytes and queues an EventFileMismatch when they differ.
 */
#include "net/DataChecksum.h"

#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "util/DataFileChecksums.h"

#include <algorithm>
#include <span>

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 8;

static_assert(DataChecksum::kCount == QN_Util::kDataFileCount);

[[maybe_unused]] const int registeredChecksum = RegisterClass_DataChecksum();

} // namespace

int RegisterClass_DataChecksum() {
    return DataChecksum::Register();
}

// The count is read through this->, because the parameter of the same name has already been moved
// from. It also needs checksums to be declared before count.
DataChecksum::DataChecksum(std::int32_t phase, std::int64_t turn, std::int32_t player,
                           std::vector<std::uint8_t> checksums)
    : PeerMessage(phase, turn, player), checksums(std::move(checksums)),
      count(static_cast<std::int32_t>(this->checksums.size())) {}

int DataChecksum::GetMemorySize() const {
    return Event::GetMemorySize() + kMemoryExtra;
}

void DataChecksum::Execute() {
    NetManager* manager = TheNetManager;
    if (manager == nullptr || manager->IsClientRole()) {
        return;
    }
    // The size is tested first: the fixed-size span needs that many bytes behind data(), so a
    // shorter table counts as different without being read.
    const bool same = checksums.size() >= QN_Util::kDataFileCount &&
                      QN_Util::CompareDataFileChecksums(std::span<const std::uint8_t, QN_Util::kDataFileCount>(
                          checksums.data(), QN_Util::kDataFileCount));
    if (!same) {
        manager->EnqueueEvent(new EventFileMismatch(manager->phase, manager->nextFrameTurn, kNobody));
    }
}

void PostLocalDataChecksum() {
    if (TheNetManager != nullptr) {
        const auto& table = QN_Util::DataFileChecksums;
        TheNetManager->EnqueueEvent(new DataChecksum(Event::kAnyPhase, Event::kUnscheduled, Event::kNobody,
                                                     std::vector<std::uint8_t>(table.begin(), table.end())));
    }
}

} // namespace QN_Net
