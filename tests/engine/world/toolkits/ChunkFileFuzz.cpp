// Reads any bytes as the engine's chunk files are read from disk: atomics with extension chunks, a frame list, a
// spline, an image and a keyframe animation set.

#include "engine/core/base/EngineError.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/plugin/PluginRegistryStream.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/keyframe/AnimationSet.h"
#include "tests/engine/core/support/AtomicTestPlugins.h"
#include "tests/engine/core/support/FuzzReading.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <cstdlib>

namespace {

using namespace engine;

// Handed to the engine's start below. The chain stops at the first plugin that fails to attach,
// and the start is then expected to fail too.
bool AttachPlugins() {
    return enginetest::AttachAtomicTestPlugins() && SplinePluginAttach() && KeyframeAnimationPluginAttach() != 0;
}

void UseSpline(const Spline* spline) {
    // Both ends, a point between them and one past the end, so that positions out of range are
    // tried as well.
    for (const float u : {0.0f, 0.3f, 1.0f, 1.7f}) {
        Vector3 position{};
        Vector3 tangent{};
        Matrix matrix{};
        SplineFindPosition(spline, SplinePathEased, u, &position, &tangent);
        SplineFindMatrix(spline, SplinePathUniform, u, nullptr, &matrix);
    }
}

// An image read is converted and masked as textures are.
void UseImage(Image* image) {
    // The size comes from the input, so either step of the allocation may fail; each call depends
    // on the one before. The copy is destroyed on both paths, while `image` stays with the caller.
    Image* full = ImageCreate(image->width, image->height, 32);
    if (full != nullptr && ImageAllocatePixels(full) != nullptr && ImageCopy(full, image) != nullptr) {
        ImageApplyMask(image, ImageMakeMask(full));
    }
    if (full != nullptr) {
        ImageDestroy(full);
    }
    ImageGammaCorrect(image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine starts once, on the first input, and serves all later ones. Without it no reader
    // could be exercised, so a failed start aborts.
    static const bool started = enginetest::StartEngineOnScriptedDevice(AttachPlugins);
    if (!started) {
        std::abort();
    }

    // Each reader gets a new stream over the same bytes, because the one before has moved its
    // position. Any input is thus tried as each kind of file.
    Stream* stream = enginetest::OpenBytes(data, size);
    while (enginetest::Atomic* atomic = enginetest::AtomicStreamRead(stream)) {
        enginetest::AtomicDestroy(atomic);
    }
    StreamClose(stream, nullptr);

    // The same bytes as a bare extension chunk, passed over.
    stream = enginetest::OpenBytes(data, size);
    int anything = 0;
    PluginRegistrySkipDataChunks(&anything, stream);
    ChunkHeaderInfo info{};
    StreamReadChunkInfo(stream, &info);
    StreamClose(stream, nullptr);

    stream = enginetest::OpenBytes(data, size);
    FrameList list{};
    // The list is read only when its chunk was found, since the search leaves the stream at the
    // chunk's contents.
    if (StreamFindChunk(stream, ChunkTypeFrameList, nullptr, nullptr) != 0 &&
        FrameListStreamRead(stream, &list) != nullptr) {
        enginetest::UseFrameList(list, [](EngineFrame*) {});
    }
    StreamClose(stream, nullptr);

    stream = enginetest::OpenBytes(data, size);
    if (Spline* spline = SplineStreamFindAndRead(stream)) {
        UseSpline(spline);
        SplineDestroy(spline);
    }
    StreamClose(stream, nullptr);

    stream = enginetest::OpenBytes(data, size);
    if (StreamFindChunk(stream, ChunkTypeImage, nullptr, nullptr) != 0) {
        if (Image* image = ImageStreamRead(stream)) {
            UseImage(image);
            ImageDestroy(image);
        }
    }
    StreamClose(stream, nullptr);

    stream = enginetest::OpenBytes(data, size);
    std::uint32_t length = 0;
    // The length found in the chunk header is passed on to the reader, so it is as arbitrary as
    // the rest of the input.
    if (StreamFindChunk(stream, ChunkTypeKeyframeAnimationSet, &length, nullptr) != 0) {
        if (KeyframeAnimationSet* set = KeyframeAnimationStreamRead(stream, length)) {
            // The size is not needed; asking for it makes the engine go through the set that was
            // just read.
            KeyframeAnimationSetStreamGetSize(set);
            KeyframeAnimationSetDestroy(set);
        }
    }
    StreamClose(stream, nullptr);

    EngineError error{};
    // The engine outlives this call, so the error is fetched here at the end of the input that
    // caused it.
    ErrorGet(error);
    return 0;
}
