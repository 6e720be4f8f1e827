/*
 * Keeps the single static record that the 2D drawing functions share, and runs its life from
 * device start to device stop. Preparing creates the command buffer, fills the engine record's
 * four 2D slots and lends out the fog held inside the record. Freeing withdraws the fog first,
 * then releases the arrays and resets the record.
 */
#include "engine/core/device/immediate2d/DrawingBuffers.h"

#include "engine/core/device/camera/CameraContext.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/immediate2d/Immediate2D.h"

namespace engine {
namespace {

constexpr std::size_t kInitialMergedIndices = 16;
constexpr float kImmediateFogStart = 0.0f;
constexpr float kImmediateFogEnd = 1.0f;
constexpr float kImmediateFogScale = 0.0f;

template <typename T>
void Free(T*& array) {
    EngineFree(array);
    array = nullptr;
}

} // namespace

DrawingBuffers& Buffers() {
    static DrawingBuffers buffers{};
    return buffers;
}

bool PrepareDrawingBuffers() {
    DrawingBuffers& buffers = Buffers();
    buffers.commands = CommandBufferCreate();
    if (buffers.commands == nullptr) {
        return false;
    }
    D3D7Driver& driver = Driver();
    if (driver.engineRecord != nullptr) {
        driver.engineRecord->Immediate2DLine = DeviceDrawLine2D;
        driver.engineRecord->Immediate2DTriangle = DeviceDrawTriangle2D;
        driver.engineRecord->Immediate2DPrimitive = DeviceDrawPrimitive2D;
        driver.engineRecord->Immediate2DIndexedPrimitive = DeviceDrawIndexedPrimitive2D;
    }
    buffers.sortCount = 0;
    buffers.deferredCount = 0;
    buffers.replayOrder = ReplayOrderNewestFirst;
    driver.flipPending = false;
    buffers.immediateFog.start = kImmediateFogStart;
    buffers.immediateFog.end = kImmediateFogEnd;
    buffers.immediateFog.scale = kImmediateFogScale;
    ImmediateFogInstall(&buffers.immediateFog);
    // Only the merged indices get room up front; the remap and used-vertex arrays grow when an
    // indexed primitive is recorded.
    return GrowArray(buffers.mergedIndices, buffers.mergedCapacity, kInitialMergedIndices);
}

void FreeDrawingBuffers() {
    ImmediateFogInstall(nullptr);
    ReleaseWindowedDevices();
    DrawingBuffers& buffers = Buffers();
    if (buffers.commands != nullptr) {
        CommandBufferDestroy(buffers.commands);
        buffers.commands = nullptr;
    }
    Free(buffers.mergedIndices);
    Free(buffers.remap);
    Free(buffers.usedVertices);
    Free(buffers.sortEntries);
    // The capacities have to fall to 0 along with the pointers: GrowArray goes by the capacity
    // alone and would otherwise report room in a null array.
    buffers = DrawingBuffers{};
}

} // namespace engine
