#pragma once

#include "tools/datakit/formats/BmpWriter.h"

namespace datakit {

// The BMP writer's first use: uncompressed 24-bit files, its default form.
using Bmp24Writer = BmpWriter;

} // namespace datakit
