// Random bytes read as a model (a clump chunk, as the game reads ".dff" files), as a geometry chunk and as a
// stand-alone atomic, with the model toolkits attached as the game attaches them, so that their extension data is read
// too. What reads is written again and destroyed.

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "tests/engine/core/support/FuzzReading.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/engine/world/toolkits/support/ToolkitModel.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Started() {
    static const bool started = enginetest::StartEngineOnScriptedDevice(enginetest::AttachModelToolkits);
    return started;
}

template <typename Read, typename Use>
void ReadAs(const std::uint8_t* data, std::size_t size, std::uint32_t chunk, Read read, Use use) {
    engine::Stream* stream = enginetest::OpenBytes(data, size);
    if (stream == nullptr) {
        return;
    }
    // The stand-alone atomic's reader finds its chunk itself.
    if (chunk == engine::ChunkTypeAtomic || engine::StreamFindChunk(stream, chunk, nullptr, nullptr) != 0) {
        if (auto* object = read(stream)) {
            use(object);
        }
    }
    engine::StreamClose(stream, nullptr);
}

void WriteAway(const auto& write) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    write(stream);
    engine::StreamMemory written{};
    engine::StreamClose(stream, &written);
    engine::EngineFree(written.start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Started()) {
        return 0;
    }
    ReadAs(data, size, engine::ChunkTypeClump, engine::ClumpStreamRead, [](engine::Clump* clump) {
        WriteAway([clump](engine::Stream* stream) { engine::ClumpStreamWrite(clump, stream); });
        engine::ClumpDestroy(clump);
    });
    ReadAs(data, size, engine::ChunkTypeGeometry, engine::GeometryStreamRead, [](engine::Geometry* geometry) {
        WriteAway([geometry](engine::Stream* stream) { engine::GeometryStreamWrite(geometry, stream); });
        engine::GeometryDestroy(geometry);
    });
    ReadAs(data, size, engine::ChunkTypeAtomic, engine::AtomicStreamRead, [](engine::Atomic* atomic) {
        WriteAway([atomic](engine::Stream* stream) { engine::AtomicStreamWriteAlone(atomic, stream); });
        engine::AtomicDestroy(atomic);
    });
    engine::EngineError error{};
    engine::ErrorGet(error);
    return 0;
}
