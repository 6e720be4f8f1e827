#include "engine/core/EngineCoreModules.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/Frame.h"
#include "engine/core/Image.h"
#include "engine/core/Matrix.h"
#include "engine/core/Raster.h"
#include "engine/core/ResourceArena.h"
#include "engine/core/Stream.h"
#include "engine/core/Vector.h"

namespace engine {
namespace {

void* ErrorsStart(void* instance, std::int32_t, std::int32_t) {
    ErrorClear();
    return instance;
}

bool ErrorModuleAttach() {
    return EngineRegisterPlugin(0, CoreModuleErrors, ErrorsStart, nullptr) >= 0;
}

} // namespace

bool RegisterCoreModules() {
    return ErrorModuleAttach() && VectorModuleAttach() && MatrixModuleAttach() && FrameModuleAttach() &&
           StreamModuleAttach() && CameraModuleAttach() && ImageModuleAttach() && RasterModuleAttach() &&
           ResourceArenaModuleAttach();
}

} // namespace engine
