/*
 * Streams four dwords of a group after the base object's data, and reports its sizes and checksum;
 * Read and Write must keep the same field order.
 */
#include "battle/records/FullGroup.h"
#include "battle/records/StreamChecksum.h"
#include "util/ObjectStream.h"

namespace battle {
namespace {

constexpr std::int32_t kReservedWritten = 0;
// The dwords that Read and Write move here; a field added to them must raise this too.
constexpr int kStreamedDwords = 4;
constexpr int kOwnStorage = static_cast<int>(sizeof(full_group));

} // namespace

void full_group::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(reserved);
    stream.ReadDword(type_id);
    stream.ReadDword(group_index);
    stream.ReadDword(initial_strength);
}

void full_group::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    // Writes 0 whatever Read found in this place, so a group read and written again may differ
    // here.
    stream.WriteDword(kReservedWritten);
    stream.WriteDword(type_id);
    stream.WriteDword(group_index);
    stream.WriteDword(initial_strength);
}

int full_group::GetMemorySize() const {
    return Object::GetMemorySize() + kOwnStorage;
}

int full_group::GetSerializedSize() const {
    return Object::GetSerializedSize() + kStreamedDwords * QN_Util::ObjectStream::kDwordSize;
}

std::uint8_t full_group::GetChecksum() const {
    // A copy carries every streamed field, and the stream may free it.
    return StreamChecksumOf(new full_group(*this));
}

} // namespace battle
