// Reads arbitrary bytes as a network message (first byte 0) or as a replay file (otherwise). Nothing may crash; a
// message that gives an event writes back into bytes that read as the same event again.
#include "net/Packet.h"
#include "net/ReplayStream.h"
#include "util/FileBytes.h"

#include "tests/gamedata/support/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gamedatatest::EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if (data[0] == 0) {
        QN_Net::Packet packet(data + 1, size - 1);
        if (QN_Util::Object* object = packet.GetEvent()) {
            QN_Net::Packet again(object);
            const std::vector<std::uint8_t> bytes = again.Serialize();
            QN_Net::Packet reread(bytes.data(), bytes.size());
            if (reread.GetEvent() == nullptr || QN_Net::Packet(reread.GetEvent()).Serialize() != bytes) {
                std::abort();
            }
        }
        return 0;
    }
    if (!QN_Util::ReplaceFileBytes("fuzz.rpl", {data + 1, size - 1})) {
        std::abort();
    }
    QN_Net::ReplayStream replay;
    replay.Load("fuzz.rpl");
    return 0;
}
