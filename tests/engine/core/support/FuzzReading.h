#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/Stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace enginetest {

// What the engine's fuzz targets share: a stream over the fuzzer's bytes, and the use of a frame list read.

inline engine::Stream* OpenBytes(const std::uint8_t* data, std::size_t size) {
    const engine::StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<std::uint8_t*>(data)),
                                      static_cast<std::uint32_t>(size)};
    return engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, &memory);
}

// A frame list read is used as a model's would be: each frame handed to `use`, the list written again from its
// first root, then every root destroyed with its hierarchy.
template <typename UseFrame>
void UseFrameList(engine::FrameList& list, UseFrame use) {
    engine::FrameSyncDirty();
    std::vector<engine::EngineFrame*> roots;
    for (std::int32_t i = 0; i < list.count; ++i) {
        use(list.frames[i]);
        if (list.frames[i]->parent == nullptr) {
            roots.push_back(list.frames[i]);
        }
    }
    engine::FrameListDeinitialize(&list);
    if (!roots.empty() && engine::FrameListInitialize(&list, roots.front()) != nullptr) {
        engine::Stream* written = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
        engine::FrameListStreamWrite(&list, written);
        engine::StreamClose(written, nullptr);
        engine::FrameListDeinitialize(&list);
    }
    for (engine::EngineFrame* root : roots) {
        engine::FrameDestroyHierarchy(root);
    }
}

} // namespace enginetest
