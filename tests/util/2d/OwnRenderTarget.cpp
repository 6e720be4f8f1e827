/*
 * Swaps a test's own surface in as the device's render target and puts the old one back at the
 * end. The constructor saves target and viewport before changing either, and the destructor
 * restores both, so nested or successive targets must end in reverse order. Each Render starts
 * from a fresh clear, so no drawing carries over from the one before.
 */
#include "tests/util/2d/OwnRenderTarget.h"

#include "platform/d3d/ClearFlag.h"
#include "platform/ddraw/PixelLayout.h"
#include "tests/platform/ddraw/DdrawTestSupport.h"
#include "tests/util/2d/TextureTestDevice.h"

#include <gtest/gtest.h>

namespace util2dtest {

namespace {
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
}

OwnRenderTarget::OwnRenderTarget(std::uint32_t width, std::uint32_t height)
    : device_(TestDevice()), width_(width), height_(height) {
    device_.GetRenderTarget(previousTarget_);
    device_.GetViewport(previousViewport_);
    target_ = platform::ddraw::testing::MakeSurface(
        TestDirectDraw(), width, height, platform::ddraw::PixelLayout::X8R8G8B8,
        platform::ddraw::SurfaceCap::OffScreenPlain | platform::ddraw::SurfaceCap::Device3D);
    EXPECT_EQ(device_.SetRenderTarget(target_.Get(), 0), platform::d3d::Results::Ok);
    device_.SetViewport({0, 0, width_, height_, 0.0f, 1.0f});
}

OwnRenderTarget::~OwnRenderTarget() {
    // The target goes back before the viewport, the same order in which the constructor set them.
    device_.SetRenderTarget(previousTarget_.Get(), 0);
    device_.SetViewport(previousViewport_);
}

std::vector<std::uint32_t> OwnRenderTarget::Render(const std::function<void()>& draw) {
    device_.Clear(0, nullptr, platform::d3d::ClearFlag::Target, kOpaqueBlack, 1.0f, 0);
    EXPECT_EQ(device_.BeginScene(), platform::d3d::Results::Ok);
    draw();
    device_.EndScene();
    // Read back only after the scene has ended, so that the drawing is complete.
    return Pixels();
}

std::vector<std::uint32_t> OwnRenderTarget::Pixels() {
    return platform::ddraw::testing::ReadAll(*target_);
}

} // namespace util2dtest
