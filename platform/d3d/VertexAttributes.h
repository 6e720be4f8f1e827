#pragma once

#include "platform/d3d/Fvf.h"
#include "platform/window/Gl.h"

namespace platform::d3d {

// Points the bound vertex array's attributes at the fields of `layout` in `buffer`, vertex 0 at its start.
void SetUpVertexAttributes(const VertexLayout& layout, GLuint buffer);

} // namespace platform::d3d
