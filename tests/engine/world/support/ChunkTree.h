#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// Where each chunk of a written model lies, walked into the chunk types that hold further chunks, so that a test
// can break one field of one chunk.
struct ChunkAt {
    std::uint32_t type;
    std::size_t body; // offset of the contents
    std::uint32_t length;
};

std::vector<ChunkAt> ChunkTree(const std::string& bytes);
// The body offset of the `nth` chunk of `type` in walk order.
std::size_t ChunkBody(const std::string& bytes, std::uint32_t type, std::int32_t nth = 0);

// The bytes with a chunk of `type` and `body` added at the end of the chunk `into` (one of ChunkTree's), the lengths
// of that chunk and of every chunk around it grown to hold it.
std::string WithChunkAppended(const std::string& bytes, const ChunkAt& into, std::uint32_t type,
                              const std::string& body);

std::uint32_t WordAt(const std::string& bytes, std::size_t offset);
void SetWordAt(std::string& bytes, std::size_t offset, std::uint32_t value);

} // namespace enginetest
