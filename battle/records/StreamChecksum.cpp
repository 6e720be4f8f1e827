/*
 * Streams one object into a buffer and folds the bytes into a single one.
 */
#include "battle/records/StreamChecksum.h"

#include "util/ObjectStream.h"
#include "util/RefPtr.h"

#include <vector>

namespace battle {

std::uint8_t StreamChecksumOf(QN_Util::Object* object) {
    // Held before streaming starts, so the early return gives up the reference too.
    const QN_Util::RefPtr<QN_Util::Object> held(object);
    QN_Util::ObjectStream stream;
    std::vector<std::uint8_t> bytes;
    if (!stream.AddObject(object) || !stream.Serialize(bytes)) {
        return 0;
    }
    std::uint8_t checksum = 0;
    for (const std::uint8_t byte : bytes) {
        checksum ^= byte;
    }
    return checksum;
}

} // namespace battle
