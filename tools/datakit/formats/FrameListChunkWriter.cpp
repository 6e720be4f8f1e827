/*
 * Serialises a list of frames into one chunk. Records and extensions are built separately first,
 * because both enclosing headers store lengths that must be known before the bytes are joined.
 */
#include "tools/datakit/formats/FrameListChunkWriter.h"

#include "tools/datakit/formats/ChunkBytes.h"

namespace datakit {
namespace {

constexpr std::uint32_t kChunkTypeFrameList = 0xE;
constexpr std::uint32_t kHierarchyPluginId = 0x11E;
// A record ends with the matrix type flags: normal and orthogonal.
constexpr std::uint32_t kRotationFlags = 0x3;
constexpr float kUnturned[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

std::string FrameListChunk(const std::vector<FrameListEntry>& frames) {
    std::string records;
    // The count takes 4 bytes and each record 56: nine reals of rotation, three of position, the
    // parent and the flags. Two frames give 116 bytes.
    PutUInt(records, static_cast<std::uint32_t>(frames.size()));
    for (const FrameListEntry& frame : frames) {
        for (const float value : kUnturned) {
            PutReal(records, value);
        }
        for (const float value : frame.position) {
            PutReal(records, value);
        }
        PutInt(records, frame.parent);
        PutUInt(records, kRotationFlags);
    }
    std::string extensions;
    for (const FrameListEntry& frame : frames) {
        std::string data;
        for (const std::int32_t word : frame.hierarchyWords) {
            PutInt(data, word);
        }
        // A frame without words still gets an extension header of length 0, which keeps the
        // extensions in step with the records. Three words give 12 bytes of data and an extension
        // length of 24.
        const bool hasData = !frame.hierarchyWords.empty();
        PutChunkHeader(extensions, kChunkTypeExtension,
                       hasData ? kChunkHeaderSize + static_cast<std::uint32_t>(data.size()) : 0);
        if (hasData) {
            PutChunkHeader(extensions, kHierarchyPluginId, static_cast<std::uint32_t>(data.size()));
            extensions += data;
        }
    }
    std::string bytes;
    // The length leaves out this header but counts the struct chunk's own.
    PutChunkHeader(bytes, kChunkTypeFrameList,
                   kChunkHeaderSize + static_cast<std::uint32_t>(records.size() + extensions.size()));
    PutChunkHeader(bytes, kChunkTypeStruct, static_cast<std::uint32_t>(records.size()));
    return bytes + records + extensions;
}

} // namespace datakit
