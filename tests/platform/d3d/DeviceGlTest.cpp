/*
 * Drives the Direct3D device through its public calls and judges it by result codes, by values
 * read back and by raw pixels of the render target. Most tests draw into an off-screen target,
 * while one builds a full-screen flip chain to mix device drawing with surface operations. Pixel
 * checks sit just inside and outside an edge, or in the middle of a quad, so that a shifted edge
 * or a wrong blend shows.
 */
#include "D3dTestSupport.h"

#include "platform/d3d/Lighting.h"
#include "platform/d3d/SphereVisibility.h"
#include "platform/d3d/TransformState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::d3d {
namespace {

using ddraw::PixelFormat;
using ddraw::PixelLayout;
using ddraw::Rect;
using ddraw::Ref;
using ddraw::Surface;
using testing::DeviceTest;
using testing::Quad;

// DeviceTest's SetUp runs before each test, so each starts with its own 128 x 128 target, a depth
// buffer and a scene that has already begun.
class DeviceObjectTest : public DeviceTest {};

std::vector<PixelLayout> LayoutsOf(const std::vector<PixelFormat>& formats) {
    std::vector<PixelLayout> layouts;
    for (const PixelFormat& format : formats) {
        // Every format passed in must have a known layout, since the result is dereferenced
        // unchecked. Order is kept, so the comparisons below also fix the order of enumeration.
        layouts.push_back(*ddraw::LayoutOf(format));
    }
    return layouts;
}

TEST_F(DeviceObjectTest, DescribesOneTransformAndLightingCardAndWhatTheProfileLists) {
    DeviceDesc caps;
    ASSERT_EQ(device_->GetCaps(caps), Results::Ok);
    EXPECT_EQ(caps.deviceId, DeviceIds::TnLHal);
    EXPECT_NE(caps.devCaps & DeviceCap::HwTransformAndLight, 0u);
    EXPECT_NE(caps.devCaps & DeviceCap::HwRasterization, 0u);
    EXPECT_NE(caps.devCaps & DeviceCap::TlVertexVideoMemory, 0u);
    EXPECT_EQ(caps.maxActiveLights, 8u);
    const PrimitiveCaps& triangles = caps.triangleCaps;
    EXPECT_NE(triangles.textureCaps & TextureCap::Perspective, 0u);
    // Expecting zero for the combined mask means that none of the three limits may be reported.
    EXPECT_EQ(triangles.textureCaps & (TextureCap::Transparency | TextureCap::AlphaPalette | TextureCap::Pow2), 0u);
    // The loop relies on the blend factors being numbered without gaps from Zero to SrcAlphaSat.
    for (uint32_t blend = Blend::Zero; blend <= Blend::SrcAlphaSat; ++blend) {
        EXPECT_NE(triangles.srcBlendCaps & BlendCapOf(blend), 0u) << blend;
        EXPECT_NE(triangles.destBlendCaps & BlendCapOf(blend), 0u) << blend;
    }
    // Comparing with the whole mask demands both bits; a test for non-zero would pass with just
    // one.
    EXPECT_EQ(triangles.alphaCompareCaps & (CompareCap::Greater | CompareCap::NotEqual),
              CompareCap::Greater | CompareCap::NotEqual);
    constexpr uint32_t kGouraudColourAlphaAndFog = ShadeCap::ColorFlatRgb | ShadeCap::ColorGouraudRgb |
                                                   ShadeCap::AlphaFlatBlend | ShadeCap::AlphaGouraudBlend |
                                                   ShadeCap::FogFlat | ShadeCap::FogGouraud;
    EXPECT_EQ(triangles.shadeCaps & kGouraudColourAlphaAndFog, kGouraudColourAlphaAndFog);
    EXPECT_NE(triangles.rasterCaps & RasterCap::FogVertex, 0u);
    constexpr uint32_t kEveryFilter = TextureFilterCap::Nearest | TextureFilterCap::Linear |
                                      TextureFilterCap::MipNearest | TextureFilterCap::MipLinear |
                                      TextureFilterCap::LinearMipNearest | TextureFilterCap::LinearMipLinear;
    EXPECT_EQ(triangles.textureFilterCaps & kEveryFilter, kEveryFilter);
    // No mask is applied here, so an additional addressing bit fails the check too.
    EXPECT_EQ(triangles.textureAddressCaps, TextureAddressCap::Wrap | TextureAddressCap::Mirror |
                                                TextureAddressCap::Clamp | TextureAddressCap::Border |
                                                TextureAddressCap::IndependentUv);
    EXPECT_NE(triangles.textureBlendCaps & TextureBlendCap::ModulateAlpha, 0u);
    EXPECT_EQ(caps.zBufferBitDepths, BitDepth::Bits16 | BitDepth::Bits24);

    std::vector<PixelFormat> textures;
    // The comma expression stores the format and then returns true, which asks for the next one.
    ASSERT_EQ(device_->EnumTextureFormats([&](const PixelFormat& f) { return textures.push_back(f), true; }),
              Results::Ok);
    EXPECT_EQ(LayoutsOf(textures),
              (std::vector<PixelLayout>{PixelLayout::X1R5G5B5, PixelLayout::R5G6B5, PixelLayout::A1R5G5B5,
                                        PixelLayout::A4R4G4B4, PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8}));
    std::vector<PixelFormat> depths;
    ASSERT_EQ(direct3D_->EnumZBufferFormats(DeviceIds::TnLHal,
                                            [&](const PixelFormat& f) { return depths.push_back(f), true; }),
              Results::Ok);
    EXPECT_EQ(LayoutsOf(depths), (std::vector<PixelLayout>{PixelLayout::D16, PixelLayout::X8D24}));
    EXPECT_EQ(direct3D_->EnumZBufferFormats(DeviceIds::Rgb, [](const PixelFormat&) { return true; }),
              Results::NotFound);
    EXPECT_EQ(direct3D_->EvictManagedTextures(), Results::Ok);

    // A changed profile: three devices, the software one without transform and lighting, only two texture formats.
    DeviceProfile profile;
    DeviceDesc software = HardwareTnLDesc();
    software.deviceId = DeviceIds::Rgb;
    software.devCaps &= ~(DeviceCap::HwTransformAndLight | DeviceCap::HwRasterization);
    DeviceDesc hal = HardwareTnLDesc();
    hal.deviceId = DeviceIds::Hal;
    hal.devCaps &= ~DeviceCap::HwTransformAndLight;
    // The list copies the default profile's first device before the assignment replaces the
    // vector, so the hardware device ends up last.
    profile.devices = {{"RGB Emulation", "RGB", software}, {"Direct3D HAL", "HAL", hal}, profile.devices[0]};
    profile.textureLayouts = {PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4};
    // Stays in force until the test ends. The Direct3D object and device made earlier are used
    // again below, so they must look the profile up at each call rather than keep what they saw
    // when created.
    const ScopedDeviceProfile scoped(profile);
    std::vector<std::string> names;
    ASSERT_EQ(
        direct3D_->EnumDevices([&](const std::string& description, const std::string& name, const DeviceDesc& desc) {
            // The plus sign marks devices with hardware transform and lighting; only the last of
            // the three should carry it.
            names.push_back(description + "/" + name + (desc.devCaps & DeviceCap::HwTransformAndLight ? "+" : ""));
            return true;
        }),
        Results::Ok);
    EXPECT_EQ(names,
              (std::vector<std::string>{"RGB Emulation/RGB", "Direct3D HAL/HAL", "Direct3D T&L HAL/OpenGL 3.3 T&L+"}));
    // The callback appends, so the formats from the first enumeration must go first.
    textures.clear();
    ASSERT_EQ(device_->EnumTextureFormats([&](const PixelFormat& f) { return textures.push_back(f), true; }),
              Results::Ok);
    EXPECT_EQ(LayoutsOf(textures), (std::vector<PixelLayout>{PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4}));
    Ref<Device> softwareDevice;
    // This kind was not found under the default profile; listing it is enough to make it
    // creatable.
    ASSERT_EQ(direct3D_->CreateDevice(DeviceIds::Rgb, target_.Get(), softwareDevice), Results::Ok);
    DeviceDesc softwareCaps;
    ASSERT_EQ(softwareDevice->GetCaps(softwareCaps), Results::Ok);
    EXPECT_EQ(softwareCaps.deviceId, DeviceIds::Rgb);
}

TEST_F(DeviceObjectTest, DevicesNeedA3DSurfaceAndAKnownKind) {
    Ref<Device> device;
    Ref<Surface> plain = ddraw::testing::MakeSurface(*directDraw_, 16, 16, PixelLayout::X8R8G8B8);
    // The surface was not made with the Device3D capability, which a render target needs.
    EXPECT_EQ(direct3D_->CreateDevice(DeviceIds::TnLHal, plain.Get(), device), Results::InvalidCaps);
    EXPECT_EQ(direct3D_->CreateDevice(DeviceIds::TnLHal, nullptr, device), Results::InvalidParams);
    // The target is valid here, so the refusal comes from the default profile not listing this
    // kind of device.
    EXPECT_EQ(direct3D_->CreateDevice(DeviceIds::Hal, target_.Get(), device), Results::NotFound);
    EXPECT_FALSE(device);
    Ref<Direct3D> none;
    EXPECT_EQ(Direct3D::Create(nullptr, none), Results::InvalidParams);
    Ref<Direct3D> fromDevice;
    ASSERT_EQ(device_->GetDirect3D(fromDevice), Results::Ok);
    // The device must hand back the very object that created it, not a new one.
    EXPECT_EQ(fromDevice, direct3D_);
}

TEST_F(DeviceObjectTest, GetReturnsWhatSetStoredForEveryStateAndRefusesNumbersOutOfRange) {
    for (uint32_t state = 1; state < RenderState::Count; ++state) {
        // Multiplying by the state's number gives each state its own value, so two states sharing
        // a slot would show. Everything is written before anything is read, so a later write that
        // spoils an earlier state is caught. Most of these values mean nothing to the state, and
        // still have to be stored as given.
        ASSERT_EQ(device_->SetRenderState(state, state * 7919u), Results::Ok) << state;
    }
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        for (uint32_t type = 1; type < TextureStageState::Count; ++type) {
            // Address sets both of its halves, so it goes first and they are set again after it.
            ASSERT_EQ(device_->SetTextureStageState(stage, type, stage * 1000 + type), Results::Ok);
        }
    }
    for (uint32_t state = 1; state < RenderState::Count; ++state) {
        uint32_t value = 0;
        ASSERT_EQ(device_->GetRenderState(state, value), Results::Ok);
        EXPECT_EQ(value, state * 7919u) << state;
    }
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        for (uint32_t type = 1; type < TextureStageState::Count; ++type) {
            uint32_t value = 0;
            ASSERT_EQ(device_->GetTextureStageState(stage, type, value), Results::Ok);
            // Stage 2, type 5 holds 2005, so a mix-up of stages or of types reads back a different
            // number.
            EXPECT_EQ(value, stage * 1000 + type) << stage << "/" << type;
        }
    }
    uint32_t value = 0;
    // Render states are numbered from 1.
    constexpr uint32_t kNoState = 0;
    EXPECT_EQ(device_->SetRenderState(kNoState, 1), Results::InvalidParams);
    // Count is one past the last state, which makes it the smallest number too large.
    EXPECT_EQ(device_->SetRenderState(RenderState::Count, 1), Results::InvalidParams);
    EXPECT_EQ(device_->GetRenderState(RenderState::Count, value), Results::InvalidParams);
    EXPECT_EQ(device_->SetTextureStageState(kMaxTextureStages, TextureStageState::ColorOp, 1), Results::InvalidParams);
    EXPECT_EQ(device_->SetTextureStageState(0, TextureStageState::Count, 1), Results::InvalidParams);
    EXPECT_EQ(device_->SetTexture(kMaxTextureStages, nullptr), Results::InvalidParams);
    Ref<Surface> plain = ddraw::testing::MakeSurface(*directDraw_, 16, 16, PixelLayout::X8R8G8B8);
    // Only a surface made as a texture can be bound to a stage.
    EXPECT_EQ(device_->SetTexture(0, plain.Get()), Results::InvalidParams);
    Matrix matrix;
    EXPECT_EQ(device_->SetTransform(0, matrix), Results::InvalidParams);
    EXPECT_EQ(device_->GetTransform(TransformState::Count, matrix), Results::InvalidParams);

    // Transforms multiply on the left: the new matrix comes first.
    Matrix scale = Matrix::Identity();
    scale.m[0][0] = 2.0f;
    Matrix move = Matrix::Identity();
    move.m[3][0] = 3.0f;
    ASSERT_EQ(device_->SetTransform(TransformState::View, move), Results::Ok);
    ASSERT_EQ(device_->MultiplyTransform(TransformState::View, scale), Results::Ok);
    ASSERT_EQ(device_->GetTransform(TransformState::View, matrix), Results::Ok);
    EXPECT_EQ(matrix.m[0][0], 2.0f);
    // Scale times move leaves the translation at 3; the opposite order would double it to 6.
    EXPECT_EQ(matrix.m[3][0], 3.0f);
}

TEST_F(DeviceObjectTest, LightsAreKeptByIndexAndAtMostEightShineAtOnce) {
    Light light;
    // Asking about a light that was never set reports that, and must not create it.
    EXPECT_EQ(device_->GetLight(5, light), Results::LightNotSet);
    bool on = true;
    EXPECT_EQ(device_->GetLightEnable(5, on), Results::LightNotSet);
    // Enabling a light never set makes a white directional one.
    ASSERT_EQ(device_->LightEnable(5, true), Results::Ok);
    ASSERT_EQ(device_->GetLight(5, light), Results::Ok);
    EXPECT_EQ(light.type, LightType::Directional);
    EXPECT_EQ(light.diffuse, (Color{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(light.direction, (Vector{0.0f, 0.0f, 1.0f}));
    // Indices 10 to 16 are seven lights, which with light 5 make the full eight.
    for (uint32_t index = 10; index < 17; ++index) {
        ASSERT_EQ(device_->LightEnable(index, true), Results::Ok);
    }
    // The limit is on lights switched on, not on the index: 63 is refused as the ninth and
    // accepted once light 5 is off.
    EXPECT_EQ(device_->LightEnable(63, true), Results::TooManyLights);
    EXPECT_EQ(device_->LightEnable(16, true), Results::Ok) << "already on";
    ASSERT_EQ(device_->LightEnable(5, false), Results::Ok);
    EXPECT_EQ(device_->LightEnable(63, true), Results::Ok);
    // The rest of the light is still the valid default read above, so only the type can cause the
    // refusal.
    light.type = 0;
    EXPECT_EQ(device_->SetLight(1, light), Results::InvalidParams);
}

TEST_F(DeviceObjectTest, ScenesViewportsClearsAndRenderTargetsBehaveAsOnTheCard) {
    // SetUp has already begun the scene, and scenes do not nest.
    EXPECT_EQ(device_->BeginScene(), Results::SceneInScene);
    UseScreenDrawing();
    // Cleared before the viewport shrinks, so the whole target gets the grey that later marks
    // untouched pixels.
    Clear(0xFF101010);
    // The viewport clips drawing and clearing.
    ASSERT_EQ(device_->SetViewport({16, 16, 32, 32, 0.0f, 1.0f}), Results::Ok);
    DrawQuad(Quad(0, 0, 128, 128, 0xFFFF0000));
    // Rectangles are in target coordinates and are cut to the viewport, which covers pixels 16 to
    // 47. The first therefore clears 40 to 47 and the second 16 to 19.
    const Rect rects[] = {{40, 40, 60, 60}, {0, 0, 20, 20}};
    ASSERT_EQ(device_->Clear(2, rects, ClearFlag::Target, 0xFF00FF00, 1.0f, 0), Results::Ok);
    // 100 + 29 = 129, one pixel more than the target's width.
    EXPECT_EQ(device_->SetViewport({100, 0, 29, 16, 0.0f, 1.0f}), Results::InvalidViewport);
    // The near end of the depth range may not lie beyond the far end.
    EXPECT_EQ(device_->SetViewport({0, 0, 16, 16, 0.5f, 0.25f}), Results::InvalidViewport);
    // In 32 bits this left edge plus the width wraps round to 0x10, which would look as if it
    // fitted, so the bounds check must not trust the plain sum.
    EXPECT_EQ(device_->SetViewport({0xFFFFFFF0u, 0, 0x20, 16, 0.0f, 1.0f}), Results::InvalidViewport);
    EXPECT_EQ(device_->Clear(1, nullptr, ClearFlag::Target, 0, 1.0f, 0), Results::InvalidParams);
    // A depth buffer is attached, but its X8D24 layout has no stencil bits to clear.
    EXPECT_EQ(device_->Clear(0, nullptr, ClearFlag::Stencil, 0, 1.0f, 0), Results::ZBufferNotPresent);

    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 15, 15), 0x101010u);
    EXPECT_EQ(At(pixels, 16, 16), 0x00FF00u);
    EXPECT_EQ(At(pixels, 19, 19), 0x00FF00u);
    EXPECT_EQ(At(pixels, 20, 20), 0xFF0000u);
    EXPECT_EQ(At(pixels, 39, 39), 0xFF0000u);
    EXPECT_EQ(At(pixels, 47, 47), 0x00FF00u);
    EXPECT_EQ(At(pixels, 48, 48), 0x101010u);

    // A second target, without depth: drawing goes there, the first keeps its picture.
    Ref<Surface> other = MakeTarget(PixelLayout::R5G6B5, std::nullopt);
    ASSERT_EQ(device_->SetRenderTarget(other.Get(), 0), Results::Ok);
    Ref<Surface> current;
    ASSERT_EQ(device_->GetRenderTarget(current), Results::Ok);
    EXPECT_EQ(current, other);
    EXPECT_EQ(device_->Clear(0, nullptr, ClearFlag::ZBuffer, 0, 1.0f, 0), Results::ZBufferNotPresent);
    // Both pixels read from this target lie outside the earlier viewport, which began at 16, so
    // the full area is set before clearing and drawing.
    ASSERT_EQ(device_->SetViewport({0, 0, kSize, kSize, 0.0f, 1.0f}), Results::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, ClearFlag::Target, 0xFF0000FF, 1.0f, 0), Results::Ok);
    // Depth testing is on with no depth buffer attached, and the quad must still appear.
    Set(RenderState::ZEnable, 1);
    DrawQuad(Quad(0, 0, 8, 8, 0xFFFFFFFF));
    ASSERT_EQ(device_->EndScene(), Results::Ok);
    EXPECT_EQ(device_->EndScene(), Results::SceneNotInScene);
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kScreenFvf,
                                     Quad(0, 0, 8, 8, 0xFFFFFFFF).data(), 4, 0),
              Results::SceneNotInScene);
    const std::vector<uint32_t> drawn = ddraw::testing::ReadAll(*other);
    // The raw 16-bit values are white as 0xFFFF and blue as 0x001F. The quad ends before pixel 8,
    // so (9, 9) shows the clear colour.
    EXPECT_EQ(drawn[0], 0xFFFFu);
    EXPECT_EQ(drawn[9 * kSize + 9], 0x001Fu);
    EXPECT_EQ(At(Pixels(), 30, 30), 0xFF0000u);
    ASSERT_EQ(device_->SetRenderTarget(target_.Get(), 0), Results::Ok);
    EXPECT_EQ(device_->SetRenderTarget(nullptr, 0), Results::InvalidParams);
    Ref<Surface> texture = MakeTexture(4, 4, std::vector<uint32_t>(16, 0));
    // A texture made without the Device3D capability is no render target.
    EXPECT_EQ(device_->SetRenderTarget(texture.Get(), 0), Results::InvalidParams);
}

// The game's screen: a device on the flip chain's back buffer, with the surface layer's own passes (locks, fills,
// flips, texture uploads) between draws.
TEST(DeviceOnScreenTest, DrawsStayRightAroundLocksFillsFlipsAndUploads) {
    // Locals are destroyed in reverse order, so the device reference goes before the surfaces, and
    // the window goes last. Keep this order when adding objects.
    std::unique_ptr<window::GlWindow> window;
    Ref<ddraw::DirectDraw> directDraw;
    ASSERT_NO_FATAL_FAILURE(ddraw::testing::OpenWindow(ddraw::testing::kFullScreenLevel, window, directDraw));
    ASSERT_EQ(directDraw->SetDisplayMode(1024, 768, 32, 0, 0), Results::Ok);
    Ref<Surface> primary;
    Ref<Surface> back;
    ASSERT_NO_FATAL_FAILURE(ddraw::testing::MakeFlipChain(*directDraw, primary, back));
    Ref<Direct3D> direct3D;
    ASSERT_EQ(Direct3D::Create(directDraw.Get(), direct3D), Results::Ok);
    Ref<Device> device;
    ASSERT_EQ(direct3D->CreateDevice(DeviceIds::TnLHal, back.Get(), device), Results::Ok);
    Ref<Surface> texture =
        ddraw::testing::MakeSurface(*directDraw, 1, 1, PixelLayout::A8R8G8B8, ddraw::SurfaceCap::Texture);
    // The single texel is red with alpha 0x80, so every pixel of a quad samples the same
    // half-transparent colour.
    ddraw::testing::WriteAll(*texture, {0x80FF0000});
    ASSERT_EQ(device->SetTexture(0, texture.Get()), Results::Ok);
    for (const auto& [state, value] : {std::pair{RenderState::ZEnable, 0u},
                                       {RenderState::CullMode, Cull::None},
                                       {RenderState::AlphaBlendEnable, 1u},
                                       {RenderState::SrcBlend, Blend::SrcAlpha},
                                       {RenderState::DestBlend, Blend::InvSrcAlpha}}) {
        ASSERT_EQ(device->SetRenderState(state, value), Results::Ok);
    }
    ASSERT_EQ(device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1), Results::Ok);
    ASSERT_EQ(device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1), Results::Ok);
    const auto draw = [&](float left) {
        const std::vector<testing::ScreenVertex> quad = Quad(left, 100, left + 8, 108, 0xFFFFFFFF);
        // A failed assertion inside the lambda leaves only the lambda; the test itself carries on.
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kScreenFvf, quad.data(), 4, 0),
                  Results::Ok);
    };
    ASSERT_EQ(device->BeginScene(), Results::Ok);
    ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target, 0xFF0000FF, 1.0f, 0), Results::Ok);
    draw(100);
    ASSERT_EQ(device->EndScene(), Results::Ok);
    // Pixel (104, 104) is inside the quad. Red is 255 * 128 / 255 = 128, or 0x80, and the blue
    // beneath keeps 255 * 127 / 255 = 127, or 0x7F.
    EXPECT_TRUE(testing::ColourNear(ddraw::testing::ReadAll(*back)[104 * 1024 + 104], 0x80007F, 1));
    // Covers x from 200 to 219 and y from 90 to 119, so the quad drawn later at 204 lies wholly on
    // it.
    const Rect filled{200, 90, 220, 120};
    ASSERT_EQ(ddraw::testing::Fill(*back, &filled, 0xFF0000), Results::Ok);
    // The back buffer is expected to keep its picture across the flip: the second scene does not
    // clear, and its quads blend over what the first left.
    ASSERT_EQ(primary->Flip(nullptr, ddraw::FlipFlag::Wait), Results::Ok);
    // The texture changes: it goes up again before the next draw that samples it.
    ddraw::testing::WriteAll(*texture, {0x8000FF00});
    ASSERT_EQ(device->BeginScene(), Results::Ok);
    draw(120);
    draw(204);
    ASSERT_EQ(device->EndScene(), Results::Ok);

    const std::vector<uint32_t> pixels = ddraw::testing::ReadAll(*back);
    EXPECT_TRUE(testing::ColourNear(pixels[104 * 1024 + 104], 0x80007F, 1)) << "first frame kept";
    EXPECT_TRUE(testing::ColourNear(pixels[104 * 1024 + 124], 0x00807F, 1)) << "blended over blue";
    // The new green gives 0x80 and the red fill beneath keeps 0x7F.
    EXPECT_TRUE(testing::ColourNear(pixels[104 * 1024 + 208], 0x7F8000, 1)) << "blended over the fill";
    // Row 95 is in the fill but above the quad, which starts at row 100, so the colour must be
    // exact.
    EXPECT_EQ(pixels[95 * 1024 + 210], 0xFF0000u);
}

TEST_F(DeviceObjectTest, SphereVisibilityMarksSpheresOutsideTheViewPlanes) {
    // Identity transforms: the view volume is x and y from -1 to 1 and z from 0 to 1.
    const Vector centres[] = {{0, 0, 0.5f}, {3, 0, 0.5f}, {1, 0, 0.5f}, {0, -3, 0.5f}, {0, 0, -2}, {0, 0, 4}};
    const float radii[] = {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
    uint32_t status[6] = {};
    ASSERT_EQ(device_->ComputeSphereVisibility(centres, radii, 6, 0, status), Results::Ok);
    EXPECT_EQ(status[0], 0u);
    // A union bit says that some of the sphere is beyond the plane, an intersection bit that all
    // of it is. This one starts at x = 2.75, well past 1.
    EXPECT_EQ(status[1], ClipStatus::UnionRight | ClipStatus::IntersectionRight);
    // Centred on the plane, the sphere reaches from 0.75 to 1.25, so it crosses without being
    // wholly outside.
    EXPECT_EQ(status[2], ClipStatus::UnionRight);
    EXPECT_EQ(status[3], ClipStatus::UnionBottom | ClipStatus::IntersectionBottom);
    EXPECT_EQ(status[4], ClipStatus::UnionFront | ClipStatus::IntersectionFront);
    EXPECT_EQ(status[5], ClipStatus::UnionBack | ClipStatus::IntersectionBack);
    // The world transform applies: moved 3 to the right, the first sphere is outside.
    Matrix move = Matrix::Identity();
    move.m[3][0] = 3.0f;
    ASSERT_EQ(device_->SetTransform(TransformState::World, move), Results::Ok);
    // With a count of 1 only the first status is written again, for a centre now at x = 3.
    ASSERT_EQ(device_->ComputeSphereVisibility(centres, radii, 1, 0, status), Results::Ok);
    EXPECT_NE(status[0] & ClipStatus::IntersectionAll, 0u);
    // The fourth argument takes no flags, so any value but 0 is refused.
    EXPECT_EQ(device_->ComputeSphereVisibility(centres, radii, 1, 1, status), Results::InvalidParams);
}

} // namespace
} // namespace platform::d3d
