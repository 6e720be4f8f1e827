#pragma once

#include "engine/core/image/Image.h"

namespace enginetest {

// A file format for tests: a file holding one image chunk, read and written with the engine's own chunk
// functions. Its files are made with the data kit's image chunk writer.
engine::Image* ReadImageChunkFile(const char* path);
engine::Image* WriteImageChunkFile(engine::Image* image, const char* path);

} // namespace enginetest
