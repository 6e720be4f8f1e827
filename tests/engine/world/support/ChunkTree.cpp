/*
 * Finds the chunks of a binary model and splices new ones in, for tests that alter a written
 * stream. One recursive walk turns the bytes into a flat list, each parent before its children,
 * and both the lookup and the append start from a fresh walk. The offsets in that list belong to
 * the bytes that were walked and go stale once something is inserted before them.
 */
#include "tests/engine/world/support/ChunkTree.h"

#include <algorithm>
#include <array>

namespace enginetest {
namespace {

constexpr std::size_t kHeaderSize = 12;
// Clump, frame list, geometry list, atomic, geometry, material list, material, texture, extension, world, plane-sector
// and world-sector chunks.
constexpr std::array<std::uint32_t, 12> kContainers = {0x10, 0xE, 0x1A, 0x14, 0xF, 0x8, 0x7, 0x6, 0x3, 0xB, 0xA, 0x9};

void Walk(const std::string& bytes, std::size_t from, std::size_t to, std::vector<ChunkAt>& chunks) {
    while (from + kHeaderSize <= to) {
        const ChunkAt chunk{WordAt(bytes, from), from + kHeaderSize, WordAt(bytes, from + 4)};
        chunks.push_back(chunk);
        // Only the step to the next chunk is clamped to the parent's end; the recorded length
        // stays as written.
        const std::size_t end = std::min(to, chunk.body + chunk.length);
        if (std::find(kContainers.begin(), kContainers.end(), chunk.type) != kContainers.end()) {
            Walk(bytes, chunk.body, end, chunks);
        }
        from = end;
    }
}

} // namespace

std::vector<ChunkAt> ChunkTree(const std::string& bytes) {
    std::vector<ChunkAt> chunks;
    Walk(bytes, 0, bytes.size(), chunks);
    return chunks;
}

std::size_t ChunkBody(const std::string& bytes, std::uint32_t type, std::int32_t nth) {
    for (const ChunkAt& chunk : ChunkTree(bytes)) {
        // `nth` counts down on chunks of the wanted type alone: with 1, the first match lowers it
        // to 0 and the second is returned.
        if (chunk.type == type && nth-- == 0) {
            return chunk.body;
        }
    }
    return bytes.size();
}

std::string WithChunkAppended(const std::string& bytes, const ChunkAt& into, std::uint32_t type,
                              const std::string& body) {
    const std::size_t end = into.body + into.length;
    std::string chunk(kHeaderSize, '\0');
    SetWordAt(chunk, 0, type);
    SetWordAt(chunk, 4, static_cast<std::uint32_t>(body.size()));
    // The version of the chunk it joins.
    SetWordAt(chunk, 8, WordAt(bytes, into.body - 4));
    chunk += body;
    std::string grown = bytes.substr(0, end) + chunk + bytes.substr(end);
    // The old offsets still fit `grown`, since the insertion lies behind every header patched
    // here. A 4-byte body makes a 16-byte chunk, so a length of 20 becomes 36.
    for (const ChunkAt& around : ChunkTree(bytes)) {
        if (around.body <= into.body && around.body + around.length >= end) {
            SetWordAt(grown, around.body - 8, around.length + static_cast<std::uint32_t>(chunk.size()));
        }
    }
    return grown;
}

std::uint32_t WordAt(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Bytes past the end read as zero.
    for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

void SetWordAt(std::string& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
    }
}

} // namespace enginetest
