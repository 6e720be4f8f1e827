/*
 * Builds a window, DirectDraw, a 64 x 64 render target and a Direct3D device, later steps using
 * earlier ones, and lends the device to QN_Util. Googletest runs this before the first test and
 * undoes it after the last. TestDevice and TestDirectDraw dereference what the set-up stored, so
 * they may be called only while tests run, not from static initialisers.
 */
#include "tests/util/2d/TextureTestDevice.h"

#include "platform/d3d/Direct3D.h"
#include "tests/platform/ddraw/DdrawTestSupport.h"
#include "util/2d/LentDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace util2dtest {
namespace {

using platform::ddraw::Ref;

class DeviceEnvironment : public testing::Environment {
public:
    void SetUp() override {
        namespace ddraw = platform::ddraw;
        ASSERT_NO_FATAL_FAILURE(ddraw::testing::OpenWindow(ddraw::CooperativeFlag::Normal, window, directDraw));
        target = ddraw::testing::MakeSurface(*directDraw, 64, 64, ddraw::PixelLayout::X8R8G8B8,
                                             ddraw::SurfaceCap::OffScreenPlain | ddraw::SurfaceCap::Device3D);
        ASSERT_TRUE(target);
        ASSERT_EQ(platform::d3d::Direct3D::Create(directDraw.Get(), direct3D), ddraw::Results::Ok);
        ASSERT_EQ(direct3D->CreateDevice(platform::d3d::DeviceIds::TnLHal, target.Get(), device), ddraw::Results::Ok);
        ASSERT_TRUE(QN_Util::LendDevice(*device));
    }

    void TearDown() override {
        // A fatal assertion in SetUp can leave device empty, and TearDown still runs then.
        if (device) {
            QN_Util::TakeBackDevice(*device);
        }
        // Released in the reverse order of creation, with the window last.
        device.Reset();
        direct3D.Reset();
        target.Reset();
        directDraw.Reset();
        window.reset();
    }

    std::unique_ptr<platform::window::GlWindow> window;
    Ref<platform::ddraw::DirectDraw> directDraw;
    Ref<platform::ddraw::Surface> target;
    Ref<platform::d3d::Direct3D> direct3D;
    Ref<platform::d3d::Device> device;
};

// Googletest takes ownership and deletes the object; the pointer is kept for the two accessors
// below.
DeviceEnvironment* const environment =
    static_cast<DeviceEnvironment*>(testing::AddGlobalTestEnvironment(new DeviceEnvironment));

} // namespace

platform::d3d::Device& TestDevice() {
    return *environment->device;
}

platform::ddraw::DirectDraw& TestDirectDraw() {
    return *environment->directDraw;
}

DeviceTakenBack::DeviceTakenBack() {
    EXPECT_TRUE(QN_Util::TakeBackDevice(TestDevice()));
}

DeviceTakenBack::~DeviceTakenBack() {
    QN_Util::LendDevice(TestDevice());
}

} // namespace util2dtest
