// Random bytes read as an engine world stream (a world chunk with its sector tree), with the plugins attached whose
// data sectors carry in their extensions. What reads is written again and destroyed.

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/sectors/WorldStream.h"
#include "tests/engine/core/support/FuzzReading.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/engine/world/WorldStreamPlugins.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Started() {
    static const bool started = enginetest::StartEngineOnScriptedDevice(enginetest::AttachWorldStreamPlugins);
    return started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Started()) {
        return 0;
    }
    engine::Stream* stream = enginetest::OpenBytes(data, size);
    if (stream == nullptr) {
        return 0;
    }
    if (engine::StreamFindChunk(stream, engine::ChunkTypeWorld, nullptr, nullptr) != 0) {
        if (engine::EngineWorld* world = engine::WorldStreamRead(stream)) {
            engine::Stream* out = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
            engine::WorldStreamWrite(world, out);
            engine::StreamMemory written{};
            engine::StreamClose(out, &written);
            engine::EngineFree(written.start);
            engine::WorldDestroy(world);
        }
    }
    engine::StreamClose(stream, nullptr);
    engine::EngineError error{};
    engine::ErrorGet(error);
    return 0;
}
