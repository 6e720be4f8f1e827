#pragma once

#include "platform/d3d/Device.h"
#include "platform/ddraw/DirectDraw.h"

namespace util2dtest {

// The one Direct3D device of a test program, on a window of its own, lent to the 2D layer from before the first test
// to after the last, as the environment system lends the engine's device.
platform::d3d::Device& TestDevice();
platform::ddraw::DirectDraw& TestDirectDraw();

// The test device goes back to its owner for the rest of a scope and is lent again at its end, whatever the test did.
class DeviceTakenBack {
public:
    DeviceTakenBack();
    ~DeviceTakenBack();
    DeviceTakenBack(const DeviceTakenBack&) = delete;
    DeviceTakenBack& operator=(const DeviceTakenBack&) = delete;
};

} // namespace util2dtest
