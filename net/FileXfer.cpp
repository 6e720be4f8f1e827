/*
 * Carries one mission file between machines: the constructor loads the bytes, and Execute writes
 * them to disk on a network client that is waiting for them. Offline and on the host, Execute does
 * nothing.
 */
#include "net/FileXfer.h"

#include "net/MissionFiles.h"
#include "net/NetManager.h"
#include "net/ScenarioData.h"
#include "util/FileBytes.h"

namespace QN_Net {
namespace {

constexpr int kMemoryExtra = 40;

[[maybe_unused]] const int registeredTransfer = RegisterClass_FileXfer();

bool IsNetworkClient(const NetManager* manager) {
    return manager != nullptr && manager->IsNetworkGame() && manager->IsClientRole();
}

} // namespace

int RegisterClass_FileXfer() {
    return FileXfer::Register();
}

FileXfer::FileXfer(const QN_Util::String& fileName)
    : PeerMessage(kAnyPhase, kUnscheduled, kNobody), file_name(fileName) {
    if (IsNetworkClient(TheNetManager)) {
        return;
    }
    auto bytes = QN_Util::ReadFileBytes(fileName.ToChars());
    if (bytes && bytes->size() <= static_cast<std::size_t>(kMaxSize)) {
        data = std::move(*bytes);
        // Taken after the move, so it counts the bytes data now holds.
        size = static_cast<std::int32_t>(data.size());
    }
}

int FileXfer::GetMemorySize() const {
    return Event::GetMemorySize() + file_name.Length() + size + kMemoryExtra;
}

void FileXfer::Execute() {
    NetManager* manager = TheNetManager;
    if (!IsNetworkClient(manager)) {
        return;
    }
    if (!manager->exchanges.MissionFileRequests.outstanding || !IsMissionFileName(file_name)) {
        // While a frame is executing, this just notes the loss; the frame's other events still
        // run.
        manager->ProtocolError("a file this machine did not ask for");
        return;
    }
    // A failed write leaves ScenarioReady as it was.
    if (WriteMissionFile(file_name, data)) {
        manager->exchanges.ScenarioReady = true;
    }
}

} // namespace QN_Net
