#pragma once

#include "engine/core/camera/Camera.h"

namespace engine {

// The camera's sync callback: the view matrix, the frustum corners, planes and box from its frame's world matrix.
FramedObject* CameraUpdateFrustum(FramedObject* object);

// The z scale and shift that put the near clip plane just behind the device's near screen z and the far clip plane
// just before its far screen z.
void CameraComputeZRange(Camera* camera);

} // namespace engine
