/*
 * Measures by drawing how bright one colour channel must be before the device stops treating a
 * texel as the black colour key. For each format without a palette, a small texture keyed on black
 * is filled with rising values of one channel, drawn over white and read back at one pixel; white
 * left there means the key dropped the texel. The first values that show raise the driver's
 * thresholds, which all formats share. The format list and the primary surface's description must
 * be filled beforehand, and the render target's top left corner is overwritten.
 */
#include "engine/core/device/driver/ColorKeyCalibration.h"

#include "engine/core/device/formats/PixelChannels.h"
#include "engine/core/device/rasters/SurfaceLocks.h"
#include "engine/core/device/states/RenderStates.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"

#include <cstring>

namespace engine {
namespace {

using namespace platform::ddraw;
using namespace platform::d3d;

constexpr std::uint32_t kTextureSide = 32;
// Both the end of the search and the result for nothing found, so 31 is the highest value that
// counts as an answer.
constexpr std::uint32_t kLargestValue = 32;
constexpr std::int32_t kTestArea = 100;
// Column 2, row 50 lies inside the test triangle, whose long side runs from (100, 0) to (0, 100):
// 2 + 50 is below 100. A sample beyond that side would read white whatever the key did.
constexpr std::int32_t kSampleRow = 50;
constexpr std::int32_t kSampleColumn = 2;

// A screen vertex with diffuse and specular colours and one set of texture coordinates.
struct KeyTestVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};
// These flags must match the members of KeyTestVertex in kind and order, since the device reads
// the vertices by them.
constexpr std::uint32_t kKeyTestFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Specular | Fvf::Tex1;

void SetKeyTestStates(Device& device, Surface* texture) {
    device.SetTexture(0, texture);
    // Colour and alpha come from the texture alone, so the white diffuse of the vertices cannot
    // hide a dark texel.
    device.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::MagFilter, MagFilter::Point);
    device.SetTextureStageState(0, TextureStageState::MinFilter, MinFilter::Point);
    device.SetTextureStageState(0, TextureStageState::MipFilter, MipFilter::Point);
    // With depth test, fog and blending off, the pixel ends up as either the texel's own colour or
    // the white beneath.
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::ShadeMode, Shade::Flat);
    device.SetRenderState(RenderState::FogEnable, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
    device.SetRenderState(RenderState::ColorKeyEnable, 1);
}

// Draws the texture over a white area and tells whether its texel showed there.
bool TexelDrawn(Device& device, Surface& target, Surface* texture, const PixelFormat& screen) {
    BltFx white;
    // All colour bits set make white in the screen's own layout: on a 5-6-5 screen 0xF800, 0x07E0
    // and 0x001F join to 0xFFFF.
    white.fillColor = screen.redMask | screen.greenMask | screen.blueMask;
    const Rect area{0, 0, kTestArea, kTestArea};
    target.Blt(&area, nullptr, nullptr, BltFlag::ColorFill | BltFlag::Wait, &white);
    const float side = float(kTestArea);
    const KeyTestVertex triangle[] = {{0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0.0f, 0.0f},
                                      {side, 0.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 1.0f, 0.0f},
                                      {0.0f, side, 0.0f, 1.0f, 0xFFFFFFFF, 0xFFFFFFFF, 0.0f, 1.0f}};
    device.BeginScene();
    SetKeyTestStates(device, texture);
    device.DrawPrimitive(PrimitiveType::TriangleList, kKeyTestFvf, triangle, 3, 0);
    device.EndScene();
    device.SetTexture(0, nullptr);
    // Only the sampled pixel is read back: the whole back buffer would cost a full read of the screen per test.
    const Rect sample{kSampleColumn, kSampleRow, kSampleColumn + 1, kSampleRow + 1};
    SurfaceDesc desc;
    const std::uint8_t* pixels = SurfaceLockRead(&target, desc, &sample);
    // A failed read counts as not drawn, so the search moves on to the next value.
    if (pixels == nullptr) {
        return false;
    }
    // Zeroed first because a 16-bit screen fills only two of the four bytes.
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, pixels, desc.pixelFormat.bitCount / 8);
    SurfaceUnlock(&target);
    // The test colours have one channel above zero at most, so a drawn texel leaves at least two
    // masks empty, while untouched white has bits in all three.
    const bool whiteLeft =
        (pixel & screen.redMask) != 0 && (pixel & screen.greenMask) != 0 && (pixel & screen.blueMask) != 0;
    return !whiteLeft;
}

// The first value of one channel that the key lets through, or kLargestValue.
std::uint32_t FirstDrawn(Device& device, Surface& target, Surface& texture, const PixelChannels& channels,
                         const PixelFormat& screen, std::uint8_t Rgba::*channel) {
    // Starts at 1 because 0 is the key colour itself. If values 1 to 7 are swallowed and 8 shows,
    // the result is 8.
    for (std::uint32_t value = 1; value <= kLargestValue; ++value) {
        Rgba color{0, 0, 0, 255};
        color.*channel = std::uint8_t(value);
        BltFx fill;
        fill.fillColor = PlacePixel(channels, color);
        if (Failed(texture.Blt(nullptr, nullptr, nullptr, BltFlag::ColorFill | BltFlag::Wait, &fill)) ||
            TexelDrawn(device, target, &texture, screen)) {
            return value;
        }
    }
    return kLargestValue;
}

void Calibrate(D3D7Driver& driver, Device& device, Surface& target, const TextureFormatEntry& entry) {
    SurfaceDesc desc = entry.surfaceTemplate;
    desc.width = kTextureSide;
    desc.height = kTextureSide;
    Ref<Surface> texture;
    if (Failed(driver.directDraw->CreateSurface(desc, texture))) {
        return;
    }
    const ColorKey black{0, 0};
    texture->SetColorKey(ColorKeyFlag::SourceBlt, &black);
    RenderStatesInitialize(device);
    const PixelChannels channels = ChannelSetUp(entry.surfaceTemplate.pixelFormat);
    const PixelFormat& screen = driver.primaryDesc.pixelFormat;
    const std::uint32_t red = FirstDrawn(device, target, *texture, channels, screen, &Rgba::red);
    const std::uint32_t green = FirstDrawn(device, target, *texture, channels, screen, &Rgba::green);
    const std::uint32_t blue = FirstDrawn(device, target, *texture, channels, screen, &Rgba::blue);
    // A single channel that reaches 32 leaves the thresholds as they were for this format, even if
    // the other two gave an answer.
    if (red < kLargestValue && green < kLargestValue && blue < kLargestValue) {
        RaiseKeyThresholds(driver.thresholds, channels, red, green, blue);
    }
}

} // namespace

void CalibrateColorKey(D3D7Driver& driver, Device& device) {
    Ref<Surface> target;
    if (Failed(device.GetRenderTarget(target))) {
        return;
    }
    for (const TextureFormatEntry* entry = driver.formats.textures.first; entry != nullptr; entry = entry->next) {
        if (entry->paletteFlags == 0) {
            Calibrate(driver, device, *target, *entry);
        }
    }
}

} // namespace engine
