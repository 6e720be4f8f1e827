#pragma once

#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

struct EngineFrame;
struct Stream;

// A frame hierarchy flattened into an array, as models store it: a parent always comes before its children,
// so that each frame names its parent by an index into the array.
struct FrameList {
    EngineFrame** frames;
    std::int32_t count;
};

// Bytes of one frame's record in the frame-list chunk: the modelling matrix's rows, the parent's index and
// the matrix's type flags.
constexpr std::uint32_t kFrameRecordSize = 56;

// Fills the list from a root in walk order: the root, then walk(its first child), where walk(x) gives x, then
// walk(x's next sibling), then walk(x's first child). Null when memory runs out.
FrameList* FrameListInitialize(FrameList* list, EngineFrame* root);
FrameList* FrameListDeinitialize(FrameList* list);
// 1 with the frame's index, 0 when the frame is not in the list.
std::int32_t FrameListFindFrame(const FrameList* list, const EngineFrame* frame, std::int32_t* index);

// The frame-list chunk (type 0xE): a struct chunk with the count and one record per frame, then each frame's
// extension chunk. The size is the chunk's contents length.
std::int32_t FrameListStreamGetSize(const FrameList* list);
// The first frame is written as the root even when it has a parent. Null, before anything is written, when
// another frame's parent is not in the list; null when a write fails.
const FrameList* FrameListStreamWrite(const FrameList* list, Stream* stream);
// Reads the contents of a frame-list chunk into new frames. Null, with every frame it made destroyed, when the
// chunk is broken: a count the struct chunk cannot hold, a parent index that does not name an earlier record,
// a short record, or a plugin's data that cannot be read.
FrameList* FrameListStreamRead(Stream* stream, FrameList* list);

std::int32_t FrameRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                       PluginStreamGetSize getSize);
std::int32_t FrameSetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback);

} // namespace engine
