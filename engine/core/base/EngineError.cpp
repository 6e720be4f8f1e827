#include "engine/core/base/EngineError.h"

namespace engine {
namespace {

// A single slot for the whole process: the engine runs on one thread and is not re-entrant.
EngineError pendingError{0, ErrorNone};

bool IsCommon(std::int32_t code) {
    return (static_cast<std::uint32_t>(code) & kCommonErrorBit) != 0;
}

} // namespace

const EngineError& ErrorSet(const EngineError& error) {
    if (pendingError.code == ErrorNone) {
        pendingError.pluginId = IsCommon(error.code) ? 0 : error.pluginId;
        pendingError.code = error.code;
    }
    return error;
}

EngineError& ErrorGet(EngineError& out) {
    out = pendingError;
    ErrorClear();
    return out;
}

void ErrorClear() {
    pendingError = {0, ErrorNone};
}

} // namespace engine
