/*
 * A world stream over a vector it owns, used both to build input for readers and to catch what
 * writers produce. The field writers return the stream, so a record can be written as one chain.
 * Writing leaves the position after the last byte, so call Rewind before reading the same stream
 * back.
 */
#pragma once

#include "world/file/WorldStream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace worldtest {

// World-file bytes in memory: what the file stream reads and writes, for fixtures made field by field.
class MemoryWorldStream : public WorldStream {
public:
    MemoryWorldStream() = default;
    // The position starts at 0, so given bytes are ready to read, and a write would replace them
    // from the front.
    explicit MemoryWorldStream(std::vector<std::uint8_t> bytes, std::string path = {})
        : bytes_(std::move(bytes)), path_(std::move(path)) {}

    bool Read(void* destination, std::int32_t size) override;
    bool Write(const void* source, std::int32_t size, std::int32_t count) override;
    bool Seek(std::int32_t offset, std::int32_t origin) override;
    std::int32_t Tell() override { return static_cast<std::int32_t>(position_); }
    std::int64_t BytesLeft() override { return static_cast<std::int64_t>(bytes_.size() - position_); }
    const char* Path() const override { return path_.c_str(); }

    // A reference to the live bytes, whatever the position; later writes show through it.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    void Rewind() { position_ = 0; }
    // Field writers for fixtures.
    MemoryWorldStream& Int(std::int32_t value);
    MemoryWorldStream& Float(float value);
    MemoryWorldStream& Short(std::uint16_t value);
    MemoryWorldStream& Zeros(std::size_t count);

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    // Reported by Path alone; no file is opened under it.
    std::string path_;
};

} // namespace worldtest
