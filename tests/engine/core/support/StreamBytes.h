#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"

#include <string>

namespace enginetest {

// The bytes a writer produces, through a memory stream.
template <typename Write>
std::string WrittenBytes(Write write) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    write(stream);
    engine::StreamMemory written{};
    engine::StreamClose(stream, &written);
    std::string bytes(reinterpret_cast<const char*>(written.start), written.size);
    engine::EngineFree(written.start);
    return bytes;
}

// A memory stream reading `bytes`, which must outlive it.
inline engine::Stream* ReadingStream(const std::string& bytes) {
    const engine::StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<char*>(bytes.data())),
                                      static_cast<std::uint32_t>(bytes.size())};
    return engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, &memory);
}

} // namespace enginetest
