#include "util/2d/LentDevice.h"

#include "platform/d3d/Device.h"
#include "platform/ddraw/RefCounted.h"
#include "util/2d/Font2.h"
#include "util/2d/Texture.h"
#include "util/2d/TextureSurface.h"
#include "util/2d/Video.h"
#include "util/Installed.h"

namespace QN_Util {
namespace {

// Holds a reference while lent, so that a device its owner forgot to take back is never used after it is freed.
Installed<platform::d3d::Device, platform::ddraw::Ref<platform::d3d::Device>> lentDevice;

} // namespace

platform::d3d::Device* LentDevice() {
    return lentDevice.Get();
}

bool LendDevice(platform::d3d::Device& device) {
    return lentDevice.Install(device);
}

bool TakeBackDevice(platform::d3d::Device& device) {
    if (lentDevice.Get() != &device) {
        return false;
    }
    Font2::ReleaseDeviceObjects();
    Texture::ReleaseSurfaces();
    Video::ReleaseSurfaces();
    ResetTextureManager();
    return lentDevice.Remove(device);
}

} // namespace QN_Util
