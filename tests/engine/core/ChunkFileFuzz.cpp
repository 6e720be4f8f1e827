// Reads any bytes as a chunk file of atomics with extension chunks, as a model file from disk is read.

#include "engine/core/ChunkHeader.h"
#include "engine/core/EngineError.h"
#include "engine/core/PluginRegistryStream.h"
#include "engine/core/Stream.h"
#include "tests/engine/core/AtomicTestPlugins.h"
#include "tests/engine/core/ScriptedDevice.h"

#include <cstdlib>

namespace {

using namespace engine;

Stream* OpenBytes(const std::uint8_t* data, std::size_t size) {
    const StreamMemory memory{reinterpret_cast<std::byte*>(const_cast<std::uint8_t*>(data)),
                              static_cast<std::uint32_t>(size)};
    return StreamOpen(StreamTypeMemory, StreamAccessRead, &memory);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = enginetest::StartEngineOnScriptedDevice(enginetest::AttachAtomicTestPlugins);
    if (!started) {
        std::abort();
    }

    Stream* stream = OpenBytes(data, size);
    while (enginetest::Atomic* atomic = enginetest::AtomicStreamRead(stream)) {
        enginetest::AtomicDestroy(atomic);
    }
    StreamClose(stream, nullptr);

    // The same bytes as a bare extension chunk, passed over.
    stream = OpenBytes(data, size);
    int anything = 0;
    PluginRegistrySkipDataChunks(&anything, stream);
    ChunkHeaderInfo info{};
    StreamReadChunkInfo(stream, &info);
    StreamClose(stream, nullptr);

    EngineError error{};
    ErrorGet(error);
    return 0;
}
