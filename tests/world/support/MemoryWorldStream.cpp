/*
 * Keeps a byte vector and one position shared by reading and writing. Reads are all or nothing,
 * writes overwrite from the position and grow the vector when they pass its end, and seeks outside
 * the bytes are refused. Together these keep the position at or before the end, which the size
 * arithmetic relies on.
 */
#include "tests/world/support/MemoryWorldStream.h"

#include "world/file/WorldStreamFields.h"

#include <cstring>

namespace worldtest {

bool MemoryWorldStream::Read(void* destination, std::int32_t size) {
    // The subtraction cannot wrap, because the position never passes the end. With 6 bytes and the
    // position at 4, reading 3 fails, copies nothing and leaves no bytes to read.
    if (size < 0 || static_cast<std::size_t>(size) > bytes_.size() - position_) {
        position_ = bytes_.size();
        return false;
    }
    std::memcpy(destination, bytes_.data() + position_, static_cast<std::size_t>(size));
    position_ += static_cast<std::size_t>(size);
    return true;
}

bool MemoryWorldStream::Write(const void* source, std::int32_t size, std::int32_t count) {
    const std::size_t length = static_cast<std::size_t>(size) * static_cast<std::size_t>(count);
    // An empty source such as Zeros(0) may have a null data pointer, which must not reach memcpy.
    if (length == 0) {
        return true;
    }
    // Writing 4 bytes at position 2 of a 5-byte stream replaces three and adds one.
    if (bytes_.size() < position_ + length) {
        bytes_.resize(position_ + length);
    }
    std::memcpy(bytes_.data() + position_, source, length);
    position_ += length;
    return true;
}

bool MemoryWorldStream::Seek(std::int32_t offset, std::int32_t origin) {
    // An origin other than kSeekCurrent counts from the start. The end itself is a valid target,
    // which is how a caller gets to append.
    const std::int64_t base = origin == kSeekCurrent ? static_cast<std::int64_t>(position_) : 0;
    const std::int64_t target = base + offset;
    if (target < 0 || target > static_cast<std::int64_t>(bytes_.size())) {
        return false;
    }
    position_ = static_cast<std::size_t>(target);
    return true;
}

MemoryWorldStream& MemoryWorldStream::Int(std::int32_t value) {
    WriteInt32(*this, value);
    return *this;
}

MemoryWorldStream& MemoryWorldStream::Float(float value) {
    WriteFloat(*this, value);
    return *this;
}

MemoryWorldStream& MemoryWorldStream::Short(std::uint16_t value) {
    WriteUint16(*this, value);
    return *this;
}

MemoryWorldStream& MemoryWorldStream::Zeros(std::size_t count) {
    const std::vector<std::uint8_t> zeros(count, 0);
    Write(zeros.data(), 1, static_cast<std::int32_t>(count));
    return *this;
}

} // namespace worldtest
