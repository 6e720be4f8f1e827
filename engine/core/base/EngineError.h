#pragma once

#include <cstdint>

namespace engine {

// The engine's one pending error. A code with its top bit set is common to every module; the others are
// private to the plugin that raised them (the core raises its own with plugin id 1).
struct EngineError {
    std::int32_t pluginId;
    std::int32_t code;
};

// The top bit that marks a code common to every module.
constexpr std::uint32_t kCommonErrorBit = 0x80000000u;

constexpr std::int32_t CommonErrorCode(std::uint32_t number) {
    return static_cast<std::int32_t>(kCommonErrorBit | number);
}

constexpr std::int32_t kCorePluginId = 1;

// Codes private to the core.
constexpr std::int32_t ErrorEndOfData = 5;
constexpr std::int32_t ErrorArenaFull = 12;
constexpr std::int32_t ErrorBadStreamAccess = 13;
constexpr std::int32_t ErrorBadStreamType = 14;
constexpr std::int32_t ErrorNoCameraUpdate = 16;
constexpr std::int32_t ErrorNoRasterContext = 21;
constexpr std::int32_t ErrorTextureRead = 22;
constexpr std::int32_t ErrorDeviceRequest = 24;
constexpr std::int32_t ErrorZeroLengthVector = 25;
// Pipelines.
constexpr std::int32_t ErrorUnreachableNode = 28;    // on a cycle, reachable only through one, or a bad connection
constexpr std::int32_t ErrorClusterInvalidated = 29; // a required cluster is declared invalid upstream
constexpr std::int32_t ErrorDuplicateCluster = 30;   // listed twice among a node's clusters of interest
constexpr std::int32_t ErrorNullCluster = 31;        // a cluster of interest without a definition
constexpr std::int32_t ErrorNoDependencyRoom = 32;   // more clusters live at once than the packet has slots
constexpr std::int32_t ErrorNodeWithoutInputs = 34;  // a node other than the entry that nothing leads to
constexpr std::int32_t ErrorBadEntryNode = 36;       // no such node, or a node something leads to
constexpr std::int32_t ErrorTooManyClusters = 40;    // of interest to one node
constexpr std::int32_t ErrorTooManyOutputs = 41;     // of one node
constexpr std::int32_t ErrorTooManyNodes = 42;       // in one pipeline
constexpr std::int32_t ErrorPipelineNotLocked = 52;
// 3D immediate mode.
constexpr std::int32_t ErrorNoImmediateBatch = 35; // a draw before any transform or after the batch ended
constexpr std::int32_t ErrorBadPrimitiveType = 37;
constexpr std::int32_t ErrorTooManyVertices = 50;

// Common codes.
constexpr std::int32_t ErrorNone = CommonErrorCode(0x00);
constexpr std::int32_t ErrorNotInitialised = CommonErrorCode(0x01);
constexpr std::int32_t ErrorFileOpen = CommonErrorCode(0x02);
constexpr std::int32_t ErrorInvalidMode = CommonErrorCode(0x03);
constexpr std::int32_t ErrorBadVersion = CommonErrorCode(0x04);
constexpr std::int32_t ErrorInvalidFormat = CommonErrorCode(0x08);
constexpr std::int32_t ErrorInvalidImageFormat = CommonErrorCode(0x09);
constexpr std::int32_t ErrorInvalidDepth = CommonErrorCode(0x0C);
constexpr std::int32_t ErrorInvalidRasterFormat = CommonErrorCode(0x0D);
constexpr std::int32_t ErrorNoSuchLevel = CommonErrorCode(0x0F);
constexpr std::int32_t ErrorOutOfMemory = CommonErrorCode(0x13);
constexpr std::int32_t ErrorMissingArgument = CommonErrorCode(0x16);
constexpr std::int32_t ErrorRegistryClosed = CommonErrorCode(0x17);
constexpr std::int32_t ErrorEngineNotStarted = CommonErrorCode(0x18);
constexpr std::int32_t ErrorShortRead = CommonErrorCode(0x1A);
constexpr std::int32_t ErrorShortWrite = CommonErrorCode(0x1C);
constexpr std::int32_t ErrorStringTooLong = CommonErrorCode(0x1E);

// The details (a request number, a byte count, a file name, a message) serve a debugger only and are
// dropped.
template <typename... Details>
constexpr std::int32_t ErrorMakeCode(std::int32_t code, const Details&...) {
    return code;
}

// Stores the error unless one is pending already: the first error stays until it is fetched.
const EngineError& ErrorSet(const EngineError& error);

// Copies the pending error into `out` (plugin id 0 and ErrorNone when there is none) and clears it.
EngineError& ErrorGet(EngineError& out);

// Records an error raised by the core itself.
template <typename... Details>
void RaiseCoreError(std::int32_t code, const Details&... details) {
    ErrorSet({kCorePluginId, ErrorMakeCode(code, details...)});
}

// The errors module's start: nothing pending.
void ErrorClear();

} // namespace engine
