/*
 * Runs the engine on a render device that accepts its life-cycle requests and draws nothing, so
 * that clumps can be built and written without a screen. The constructor takes the engine from
 * initialised to started, and the destructor takes it back down in reverse. In between, ClumpFile
 * turns a clump into bytes through a memory stream.
 */
#include "tools/modelkit/ModelEngine.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/RenderDevice.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "engine/world/toolkits/userdata/UserData.h"

namespace modelkit {
namespace {

std::int32_t NoStandardFunction(void*, void*, std::int32_t) {
    return 0;
}

// Declared ahead because kSilentDevice holds this function's address while the function's body
// copies kSilentDevice.
std::int32_t Answer(std::int32_t request, void* out, void* inOut, std::int32_t in);

const engine::RenderDevice kSilentDevice{1.0f,    Answer,  0.0f,    1.0f,    nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr};

// Every life-cycle request succeeds; no drawing function is offered.
std::int32_t Answer(std::int32_t request, void* out, void*, std::int32_t in) {
    switch (request) {
        case engine::DeviceRequestGetRecord:
            *static_cast<engine::RenderDevice*>(out) = kSilentDevice;
            return 1;
        case engine::DeviceRequestStandardFunctions:
            // `in` is the number of slots at `out`; each gets a function that can be called, and a
            // count of 0 writes nothing.
            for (std::int32_t slot = 0; slot < in; ++slot) {
                static_cast<engine::StandardFunction*>(out)[slot] = NoStandardFunction;
            }
            return 1;
        case engine::DeviceRequestOpen:
        case engine::DeviceRequestClose:
        case engine::DeviceRequestStart:
        case engine::DeviceRequestStop:
        case engine::DeviceRequestAfterStart:
        case engine::DeviceRequestBeforeStop:
            return 1;
        default:
            return 0;
    }
}

} // namespace

bool AttachModelPlugins() {
    return engine::WorldPluginAttach() != 0 && engine::HierarchicalAnimationPluginAttach() != 0 &&
           engine::SkinPluginAttach() != 0 && engine::UserDataPluginAttach() != 0;
}

ModelEngine::ModelEngine(bool (*attachPlugins)()) {
    static int window = 0;
    engine::EngineSetDevice(&kSilentDevice);
    // The steps run left to right and the first to fail ends the chain, leaving started_ false.
    // The plugins attach after EngineInit and before EngineOpen. Answer reads nothing from the
    // window it may be handed.
    started_ = engine::EngineInit(nullptr, 0) != 0 && attachPlugins() && engine::EngineOpen(&window) != 0 &&
               engine::EngineStart() != 0;
}

ModelEngine::~ModelEngine() {
    engine::EngineStop();
    engine::EngineClose();
    engine::EngineTerm();
    engine::EngineSetDevice(nullptr);
}

std::string ClumpFile(engine::Clump* clump) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    if (stream == nullptr) {
        return {};
    }
    // The result is kept until after the close, which yields the buffer: that has to be freed
    // whether or not the write succeeded.
    const bool written = engine::ClumpStreamWrite(clump, stream) != nullptr;
    engine::StreamMemory memory{};
    engine::StreamClose(stream, &memory);
    std::string bytes = written ? std::string(reinterpret_cast<const char*>(memory.start), memory.size) : std::string{};
    engine::EngineFree(memory.start);
    return bytes;
}

} // namespace modelkit
