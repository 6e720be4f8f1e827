/*
 * Registers the engine's core modules by calling their attach functions in a fixed order. The
 * errors module is defined here as well, and its start callback clears the error state.
 */
#include "engine/core/EngineCoreModules.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/image/Image.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "engine/core/pipeline/immediate/Immediate3D.h"
#include "engine/core/plugin/RegistryCountModule.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/Texture.h"

namespace engine {
namespace {

void* ErrorsStart(void* instance, std::int32_t, std::int32_t) {
    ErrorClear();
    return instance;
}

// Registration reports failure with a negative number, so 0 counts as success.
bool ErrorModuleAttach() {
    return EngineRegisterPlugin(0, CoreModuleErrors, ErrorsStart, nullptr) >= 0;
}

} // namespace

// The chain stops at the first failure, leaving later modules unregistered and earlier ones in
// place. Reordering the calls also changes the order in which the modules start.
bool RegisterCoreModules() {
    return ErrorModuleAttach() && VectorModuleAttach() && RegistryCountModuleAttach() && MatrixModuleAttach() &&
           FrameModuleAttach() && StreamModuleAttach() && CameraModuleAttach() && ImageModuleAttach() &&
           RasterModuleAttach() && TextureModuleAttach() && PipelineModuleAttach() && PipelineModuleAttachHook() != 0 &&
           Immediate3DModuleAttach() && ResourceArenaModuleAttach();
}

} // namespace engine
