#pragma once

#include "engine/core/base/RenderDevice.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/raster/Raster.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Direct3D.h"
#include "platform/ddraw/Surface.h"

namespace engine {

// The Direct3D 7 driver's device record, to give to EngineSetDevice. EngineOpen's parameter is the address of a
// variable holding the program's platform::window::GlWindow*.
const RenderDevice* D3D7GetDeviceRecord();

// The surface of a raster, for callers that bind textures themselves; null for a raster without one.
platform::ddraw::Surface* D3D7RasterGetTextureSurface(const Raster* raster);

// The device of the current render context, for the program's own drawing; null when no camera is being updated.
platform::d3d::Device* D3D7GetDevice();
// The Direct3D object and the caps of the device made at start, from driver start to stop (null, null outside):
// what vertex buffers are made from, in a frame or between frames.
platform::d3d::Direct3D* D3D7GetDirect3D();
const platform::d3d::DeviceDesc* D3D7GetDeviceCaps();
// The surface of the frame-buffer raster of the camera being updated, or null.
platform::ddraw::Surface* D3D7GetCameraSurface();
// The world transform of the current device: the engine matrix's rows (with 0, 0, 0, 1 as the fourth column), or
// the identity for null.
void D3D7SetWorldTransform(const Matrix* matrix);
void D3D7EvictManagedTextures();

} // namespace engine
