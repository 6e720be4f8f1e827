/*
 * Reads and writes an image as a chunk in a named file, each time opening a stream, making the
 * engine's image call and closing the stream; null reports failure.
 */
#include "tests/engine/core/support/ImageChunkFile.h"

#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"

namespace enginetest {

using namespace engine;

Image* ReadImageChunkFile(const char* path) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessRead, path);
    if (stream == nullptr) {
        return nullptr;
    }
    Image* image = StreamFindChunk(stream, ChunkTypeImage, nullptr, nullptr) != 0 ? ImageStreamRead(stream) : nullptr;
    StreamClose(stream, nullptr);
    return image;
}

Image* WriteImageChunkFile(Image* image, const char* path) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, path);
    if (stream == nullptr) {
        return nullptr;
    }
    const bool written = ImageStreamWrite(image, stream) != nullptr;
    // StreamClose stands first in the condition so that the stream is closed even when the write
    // failed.
    return StreamClose(stream, nullptr) != 0 && written ? image : nullptr;
}

} // namespace enginetest
