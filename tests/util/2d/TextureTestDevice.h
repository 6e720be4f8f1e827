#pragma once

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"

namespace util2dtest {

// The one Direct3D device of a test program, on a window of its own, kept as the environment's device for the 2D
// layer from before the first test to after the last: the texture manager keeps the device it first finds, as the
// program keeps its one device.
platform::d3d::Device& TestDevice();
platform::ddraw::DirectDraw& TestDirectDraw();

} // namespace util2dtest
