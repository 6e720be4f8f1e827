/*
 * Runs DirectDraw surfaces against a real window, so that their pixels pass through OpenGL. One
 * fixture adds a 1024x768 flip chain and repeats its tests at 16 and 32 bits; the other opens the
 * window and leaves each test to make its own surfaces. Tests write raw pixel values by fill, lock
 * or blit, read whole surfaces back and compare them exactly with an image worked out on the CPU.
 * Others go round the surface layer and ask OpenGL itself for texels or current settings. The last
 * two check the state store, the record of OpenGL settings that the surface passes share with
 * other callers.
 */
#include "DdrawTestSupport.h"

#include "platform/ddraw/PixelCodec.h"
#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::ddraw {
namespace {

using testing::Fill;
using testing::MakeSurface;
using testing::ReadAll;
using testing::WriteAll;

// The game's screen: a 1024x768 flip chain of the parameter's depth in a window, as the engine makes it.
class FlipChainTest : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        // A failed ASSERT inside a helper returns from the helper alone. The wrapper ends SetUp as
        // well, so the next line never runs on an unset directDraw_.
        ASSERT_NO_FATAL_FAILURE(testing::OpenWindow(testing::kFullScreenLevel, window_, directDraw_));
        // The mode has to be set before the chain is made: MakeFlipChain is given neither a size
        // nor a depth, and the tests expect 1024x768 at the parameter's depth.
        ASSERT_EQ(directDraw_->SetDisplayMode(1024, 768, GetParam(), 0, 0), Results::Ok);
        ASSERT_NO_FATAL_FAILURE(testing::MakeFlipChain(*directDraw_, primary_, back_));
    }

    bool Sixteen() const { return GetParam() == 16; }
    // The suite runs with 16 and 32 alone, so anything that is not 16 means four bytes a pixel.
    PixelLayout Layout() const { return Sixteen() ? PixelLayout::R5G6B5 : PixelLayout::X8R8G8B8; }
    // A colour in the back buffer's layout.
    uint32_t Colour(uint32_t rgb) const { return Sixteen() ? FromArgb(0xFF000000 | rgb, PixelLayout::R5G6B5) : rgb; }

    // Members are destroyed in reverse order, so the surfaces go first, then the DirectDraw
    // object, and the window outlives them all.
    std::unique_ptr<window::GlWindow> window_;
    Ref<DirectDraw> directDraw_;
    Ref<Surface> primary_;
    Ref<Surface> back_;
};

// Builds the image that ReadAll should return: one raw value per pixel, row after row from the
// top. Rectangles are painted in list order, so a later one covers an earlier one where they
// overlap.
std::vector<uint32_t> Painted(int32_t width, int32_t height, uint32_t background,
                              const std::vector<std::pair<Rect, uint32_t>>& rects) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, background);
    for (const auto& [rect, value] : rects) {
        // Clipping here lets a test pass the same rectangle it gave to the surface. In a 1024x768
        // image {1000, 700, 1100, 800} shrinks to {1000, 700, 1024, 768}; right and bottom are
        // exclusive.
        const Rect area = Intersect(rect, {0, 0, width, height});
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x) {
                pixels[static_cast<size_t>(y) * width + x] = value;
            }
        }
    }
    return pixels;
}

TEST_P(FlipChainTest, TheBackBufferReadsBackTheExactValuesFilled) {
    // SetUp asks for the full-screen level, so staying windowed is not a given. The drawable must
    // also match the display mode pixel for pixel.
    EXPECT_EQ(window_->Mode(), window::WindowMode::Windowed) << "TAVO_WINDOWED=1 keeps the window";
    EXPECT_EQ(window_->Drawable(), (window::PixelSize{1024, 768}));
    SurfaceDesc desc;
    ASSERT_EQ(back_->GetSurfaceDesc(desc), Results::Ok);
    EXPECT_EQ(desc.width, 1024u);
    EXPECT_EQ(desc.height, 768u);
    // Rows carry no padding at this width: 1024 pixels take 2048 bytes at two bytes each and 4096
    // at four.
    EXPECT_EQ(desc.pitch, Sixteen() ? 2048 : 4096);
    EXPECT_EQ(LayoutOf(desc.pixelFormat), Layout());

    // The three channels of this colour differ, so a mix-up of red and blue would show in the
    // comparison.
    const uint32_t a = Colour(0x123456);
    const uint32_t b = Colour(0xFF00FF);
    const uint32_t c = Colour(0x00FF00);
    ASSERT_EQ(Fill(*back_, nullptr, a), Results::Ok);
    const Rect inside{100, 50, 300, 200};
    ASSERT_EQ(Fill(*back_, &inside, b), Results::Ok);
    // Crosses both the right and the bottom edge: 24 columns and 68 rows are left after clipping,
    // and the fill must still report Ok.
    const Rect across{1000, 700, 1100, 800};
    ASSERT_EQ(Fill(*back_, &across, c), Results::Ok);
    EXPECT_EQ(ReadAll(*back_), Painted(1024, 768, a, {{inside, b}, {across, c}}));
}

TEST_P(FlipChainTest, WrittenPixelsGoUpAndComeBackAndSurviveFlips) {
    ASSERT_EQ(Fill(*back_, nullptr, Colour(0x000080)), Results::Ok);
    // Three pixels wide, two high and close to the top left, so an image turned upside down or a
    // swapped width and height cannot pass.
    const Rect rect{10, 20, 13, 22};
    SurfaceDesc desc;
    // The lock may write but does not discard, so the fill around the rectangle must come through
    // the round trip.
    ASSERT_EQ(back_->Lock(&rect, desc, LockFlag::Wait | LockFlag::WriteOnly), Results::Ok);
    const uint32_t bytes = GetParam() / 8;
    const std::array<uint32_t, 6> written{Colour(0xFF0000), Colour(0x00FF00), Colour(0x0000FF),
                                          Colour(0xFFFFFF), Colour(0x808080), Colour(0x102030)};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The descriptor's pointer is already at the rectangle's corner, so offsets count from
            // there, while the pitch is still that of the whole surface. Copying the first `bytes`
            // bytes relies on a little-endian machine: at 16 bits they are the low half of the
            // value.
            std::memcpy(static_cast<uint8_t*>(desc.surface) + y * desc.pitch + x * bytes, &written[y * 3 + x], bytes);
        }
    }
    ASSERT_EQ(back_->Unlock(nullptr), Results::Ok);
    const std::vector<uint32_t> before = ReadAll(*back_);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // ReadAll covers the whole surface, so the rectangle's corner has to be added back:
            // the first pixel written is at 20 * 1024 + 10 = 20490.
            EXPECT_EQ(before[(20 + y) * 1024 + 10 + x], written[y * 3 + x]);
        }
    }
    // A pixel outside the locked rectangle keeps the fill's colour.
    EXPECT_EQ(before[0], Colour(0x000080));

    // Flips twice, once with and once without NoVSync, so both ways of presenting are covered
    // before the contents are compared.
    EXPECT_EQ(primary_->Flip(nullptr, FlipFlag::Wait), Results::Ok);
    EXPECT_EQ(primary_->GetFlipStatus(FlipStatusFlag::IsFlipDone), Results::Ok);
    EXPECT_EQ(primary_->Flip(nullptr, FlipFlag::Wait | FlipFlag::NoVSync), Results::Ok);
    // Compares the full image, not just the six pixels. Flipping must show the back buffer without
    // exchanging its contents for another buffer's.
    EXPECT_EQ(ReadAll(*back_), before) << "the back buffer keeps its contents from frame to frame";
}

TEST_P(FlipChainTest, OnlyLocksThatMayWriteSendPixelsBack) {
    ASSERT_EQ(Fill(*back_, nullptr, Colour(0x0000FF)), Results::Ok);
    SurfaceDesc desc;
    ASSERT_EQ(back_->Lock(nullptr, desc, LockFlag::Wait | LockFlag::ReadOnly), Results::Ok);
    // Scribbles over the first 64 bytes, which is 32 pixels at 16 bits and 16 at 32 bits. The lock
    // was read-only, so unlocking must drop the change and pixel 0 must still be blue below.
    std::memset(desc.surface, 0xFF, 64);
    ASSERT_EQ(back_->Unlock(nullptr), Results::Ok);
    EXPECT_EQ(ReadAll(*back_)[0], Colour(0x0000FF));

    // A discarding lock skips the read-back; what it writes goes up.
    const Rect corner{0, 0, 2, 1};
    // Without a read-back the locked memory cannot be counted on to hold the old pixels, so a
    // discarding caller has to write every pixel of its rectangle. Here that is two pixels, both
    // set to white.
    ASSERT_EQ(back_->Lock(&corner, desc, LockFlag::Wait | LockFlag::WriteOnly | LockFlag::DiscardContents),
              Results::Ok);
    const uint32_t white = Colour(0xFFFFFF);
    std::memcpy(desc.surface, &white, GetParam() / 8);
    std::memcpy(static_cast<uint8_t*>(desc.surface) + GetParam() / 8, &white, GetParam() / 8);
    ASSERT_EQ(back_->Unlock(nullptr), Results::Ok);
    const std::vector<uint32_t> pixels = ReadAll(*back_);
    EXPECT_EQ(pixels[0], white);
    EXPECT_EQ(pixels[1], white);
    // The first pixel past the locked rectangle is still blue: discarding gives up the rectangle's
    // contents, not the surface's.
    EXPECT_EQ(pixels[2], Colour(0x0000FF));
}

TEST_P(FlipChainTest, StretchAndColourKeyBlitsLandExactly) {
    const Ref<Surface> source = MakeSurface(*directDraw_, 2, 2, Layout(), SurfaceCap::Texture);
    const uint32_t red = Colour(0xFF0000);
    const uint32_t green = Colour(0x00FF00);
    const uint32_t blue = Colour(0x0000FF);
    // The top row is red and green, the bottom row blue and black. Black is the value that later
    // serves as the colour key.
    WriteAll(*source, {red, green, blue, 0});
    const uint32_t grey = Colour(0x404040);
    ASSERT_EQ(Fill(*back_, nullptr, grey), Results::Ok);

    // A 2x2 source over 4x4 pixels makes each source pixel a solid 2x2 block. Any blending between
    // neighbours would break the exact comparison.
    const Rect stretched{10, 10, 14, 14};
    ASSERT_EQ(back_->Blt(&stretched, source.Get(), nullptr, BltFlag::Wait, nullptr), Results::Ok);
    // The key is set after the stretch, so that blit still copies black. A key is a range from low
    // to high, here the single value 0.
    const ColorKey black{0, 0};
    ASSERT_EQ(source->SetColorKey(ColorKeyFlag::SourceBlt, &black), Results::Ok);
    // BltFast takes a position alone, and the size comes from the source: 2x2 at (20, 10).
    ASSERT_EQ(back_->BltFast(20, 10, source.Get(), nullptr, BltFastFlag::SourceColorKey), Results::Ok);
    // Off the bottom-right corner: only the top-left source pixel lands.
    ASSERT_EQ(back_->BltFast(1023, 767, source.Get(), nullptr, 0), Results::Ok);

    // The keyed blit lists three pixels, because its black one at (21, 11) must stay grey. The
    // stretched black block at {12, 12, 14, 14} was drawn without a key and is listed as 0.
    EXPECT_EQ(ReadAll(*back_), Painted(1024, 768, grey,
                                       {{{10, 10, 12, 12}, red},
                                        {{12, 10, 14, 12}, green},
                                        {{10, 12, 12, 14}, blue},
                                        {{12, 12, 14, 14}, 0},
                                        {{20, 10, 21, 11}, red},
                                        {{21, 10, 22, 11}, green},
                                        {{20, 11, 21, 12}, blue},
                                        {{1023, 767, 1024, 768}, red}}));
}

TEST_P(FlipChainTest, RenderTargetsCopyWithinOpenGl) {
    // The Device3D capability makes this a render target, so source and destination both live in
    // OpenGL.
    const Ref<Surface> camera =
        MakeSurface(*directDraw_, 1024, 768, Layout(), SurfaceCap::OffScreenPlain | SurfaceCap::Device3D);
    ASSERT_EQ(Fill(*camera, nullptr, Colour(0x00FFFF)), Results::Ok);
    const Rect corner{0, 0, 8, 8};
    ASSERT_EQ(Fill(*camera, &corner, Colour(0xFF00FF)), Results::Ok);
    ASSERT_EQ(Fill(*back_, nullptr, 0), Results::Ok);
    const Rect from{0, 0, 16, 16};
    // Starts four columns left of the surface, so source columns 0 to 3 are cut off. Of the 16x16
    // area, {0, 2, 12, 18} is left, and the 8x8 magenta corner shrinks to {0, 2, 4, 10}. If
    // clipping moved the image instead of cutting it, magenta would be eight columns wide.
    ASSERT_EQ(back_->BltFast(-4, 2, camera.Get(), &from, 0), Results::Ok);
    EXPECT_EQ(ReadAll(*back_),
              Painted(1024, 768, 0, {{{0, 2, 12, 18}, Colour(0x00FFFF)}, {{0, 2, 4, 10}, Colour(0xFF00FF)}}));
}

// Runs each test of the fixture at both depths, with names that end in Bits16 or Bits32 instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Depths, FlipChainTest, ::testing::Values(16u, 32u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

// A window with DirectDraw in the normal cooperative level: surfaces in OpenGL, no flip chain.
class GlSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(testing::OpenWindow(testing::kWindowedLevel, window_, directDraw_));
    }

    std::unique_ptr<window::GlWindow> window_;
    Ref<DirectDraw> directDraw_;
};

// The texels OpenGL holds for `level` of `texture`, as A8R8G8B8.
std::vector<uint32_t> TextureTexels(GLuint texture, GLint level, size_t count) {
    // `count` must be the full width times height of the level: glGetTexImage writes the whole
    // level and knows nothing of the vector's size.
    std::vector<uint32_t> texels(count);
    GLint bound = 0;
    // These raw calls go round the state store. The binding of the active unit is read first and
    // put back at the end, so what the store believes stays true.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This format and type pack a texel into one integer as 0xAARRGGBB. A texture without alpha
    // reads back as opaque, with 0xFF on top.
    glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return texels;
}

TEST_F(GlSurfaceTest, RenderTargetsKeepEveryBitOfTheirFormat) {
    struct Case {
        PixelLayout layout;
        uint32_t value;
    };
    // The values exercise each field of a layout: 0x8421 sets alpha and just the lowest bit of
    // each 5-bit channel, 0x7FFF sets all the colour bits with alpha clear, and 0x1234 gives the
    // four nibbles different values. A channel stored with fewer bits would change one of them.
    for (const Case& c : {Case{PixelLayout::A8R8G8B8, 0x80FF4020}, Case{PixelLayout::A1R5G5B5, 0x8421},
                          Case{PixelLayout::A1R5G5B5, 0x7FFF}, Case{PixelLayout::A4R4G4B4, 0x1234},
                          Case{PixelLayout::X1R5G5B5, 0x7C1F}, Case{PixelLayout::R8G8B8, 0xABCDEF}}) {
        const Ref<Surface> target = MakeSurface(*directDraw_, 16, 8, c.layout, SurfaceCap::Device3D);
        ASSERT_NE(target->GlFramebuffer(), 0u);
        // Away from the origin, so the lock has to find the filled area instead of reading pixel
        // (0, 0).
        const Rect rect{3, 2, 9, 5};
        ASSERT_EQ(Fill(*target, &rect, c.value), Results::Ok);
        SurfaceDesc desc;
        ASSERT_EQ(target->Lock(&rect, desc, LockFlag::Wait | LockFlag::ReadOnly), Results::Ok);
        uint32_t value = 0;
        // Copies two, three or four bytes according to the layout. `value` starts at 0, so the
        // bytes not copied do not disturb the comparison.
        std::memcpy(&value, desc.surface, BitsPerPixel(c.layout) / 8);
        EXPECT_EQ(value, c.value) << static_cast<int>(c.layout);
        ASSERT_EQ(target->Unlock(nullptr), Results::Ok);
    }
}

TEST_F(GlSurfaceTest, FramebufferRowZeroIsTheSurfacesTopRow) {
    const Ref<Surface> target = MakeSurface(*directDraw_, 4, 3, PixelLayout::X8R8G8B8, SurfaceCap::Device3D);
    window::GlContextState& gl = window::GlContextState::Current();
    // Draws straight into the surface's framebuffer. A clear obeys the scissor and the colour
    // mask, so both are set here instead of relying on what earlier passes left.
    gl.BindDrawFramebuffer(target->GlFramebuffer());
    gl.Switch(GL_SCISSOR_TEST, true);
    gl.SetScissor({1, 0, 1, 1});
    gl.SetColourMask(true, true, true, true);
    gl.SetClearColour(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The clear hit column 1 of framebuffer row 0, which must be index 1. With rows stored bottom
    // up it would turn up at index 9. The clear's alpha of 1 does not appear in the unused top
    // byte, which reads as 0.
    EXPECT_EQ(ReadAll(*target), (std::vector<uint32_t>{0, 0x00FF0000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GlSurfaceTest, DepthBuffersFillAndReadBackExactly) {
    struct Case {
        PixelLayout layout;
        std::array<uint32_t, 3> values;
    };
    // OpenGL treats fixed-point depth as a fraction from 0 to 1, with 0xFFFF or 0xFFFFFF as 1.
    // Both ends and a value between them must come back as the same integer, with no rounding
    // slip.
    for (const Case& c :
         {Case{PixelLayout::D16, {0, 0x1234, 0xFFFF}}, Case{PixelLayout::X8D24, {0, 0x123456, 0xFFFFFF}}}) {
        const Ref<Surface> target = MakeSurface(*directDraw_, 64, 32, PixelLayout::X8R8G8B8, SurfaceCap::Device3D);
        const Ref<Surface> depth = MakeSurface(*directDraw_, 64, 32, c.layout, SurfaceCap::ZBuffer);
        // A depth buffer has no framebuffer of its own, yet it must fill, copy and read back like
        // other surfaces.
        ASSERT_EQ(depth->GlFramebuffer(), 0u);
        ASSERT_EQ(target->AddAttachedSurface(depth.Get()), Results::Ok);
        EXPECT_EQ(target->AttachedDepth(), depth.Get());
        for (const uint32_t value : c.values) {
            BltFx fx;
            fx.fillDepth = value;
            ASSERT_EQ(depth->Blt(nullptr, nullptr, nullptr, BltFlag::DepthFill, &fx), Results::Ok);
            // The same BltFx is reused with another depth for the corner, which is clipped from
            // {60, 30, 70, 40} to the last 4x2 pixels.
            fx.fillDepth = 7;
            const Rect corner{60, 30, 70, 40};
            ASSERT_EQ(depth->Blt(&corner, nullptr, nullptr, BltFlag::DepthFill, &fx), Results::Ok);
            EXPECT_EQ(ReadAll(*depth), Painted(64, 32, value, {{corner, 7}})) << std::hex << value;
        }
        const Ref<Surface> copy = MakeSurface(*directDraw_, 4, 4, c.layout, SurfaceCap::ZBuffer);
        // Straddles the corner filled with 7, which begins at (60, 30). Relative to (58, 28) that
        // is (2, 2), so the copy's lower right quarter holds 7. The rest holds values[2], the last
        // depth the loop filled.
        const Rect from{58, 28, 62, 32};
        ASSERT_EQ(copy->BltFast(0, 0, depth.Get(), &from, 0), Results::Ok);
        EXPECT_EQ(ReadAll(*copy), Painted(4, 4, c.values[2], {{{2, 2, 4, 4}, 7}}));
    }
}

TEST_F(GlSurfaceTest, TexturesGoUpWhenBoundAndAgainAfterEachChange) {
    SurfaceDesc desc =
        testing::Describe(4, 2, PixelLayout::R5G6B5, SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex);
    // The flag marks mipMapCount as given. Two levels are asked for: 4x2 and 2x1.
    desc.flags |= DescFlag::MipMapCount;
    desc.mipMapCount = 2;
    Ref<Surface> texture;
    ASSERT_EQ(directDraw_->CreateSurface(desc, texture), Results::Ok);
    // A plain texture is no render target, so its pixels are written on the CPU side and have to
    // be uploaded.
    ASSERT_EQ(texture->GlFramebuffer(), 0u);
    Ref<Surface> second;
    ASSERT_EQ(texture->GetAttachedSurface({SurfaceCap::MipMap}, second), Results::Ok);
    WriteAll(*texture, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0821, 0x0000, 0x8410, 0x1082});
    WriteAll(*second, {0x07E0, 0xF81F});

    // Both levels are written before the texture is first asked for, so this is where those writes
    // have to reach OpenGL.
    const GLuint name = texture->GlTexture();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(second->GlTexture(), name) << "the levels share one texture";
    // Narrow channels widen by repeating their top bits. In 0x8410 the 5-bit 16 becomes 16 << 3 |
    // 16 >> 2 = 0x84 and the 6-bit 32 becomes 32 << 2 | 32 >> 4 = 0x82, which gives 0xFF848284.
    EXPECT_EQ(TextureTexels(name, 0, 8), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                                                0xFF080408, 0xFF000000, 0xFF848284, 0xFF101010}));
    EXPECT_EQ(TextureTexels(name, 1, 2), (std::vector<uint32_t>{0xFF00FF00, 0xFFFF00FF}));

    // Once bound, a change goes up on unlock, before the next bind.
    const Rect one{1, 0, 2, 1};
    ASSERT_EQ(Fill(*texture, &one, 0xF800), Results::Ok);
    // Reads through the name obtained earlier. Calling GlTexture again could do the upload itself
    // and hide a missing one. Texel 1 goes from green to red.
    EXPECT_EQ(TextureTexels(name, 0, 8)[1], 0xFFFF0000u);
}

TEST_F(GlSurfaceTest, PalettisedTexturesExpandThroughTheirPaletteAgainWhenItChanges) {
    const Ref<Surface> texture = MakeSurface(*directDraw_, 2, 1, PixelLayout::P8, SurfaceCap::Texture);
    // Palette indices 1 and 2 are the ones the texture uses; the other entries stay zero. The
    // Alpha flag below makes an entry's fourth byte count as alpha, so entry 1 comes out as
    // 0x44112233.
    std::vector<PaletteEntry> entries(256);
    entries[1] = {0x11, 0x22, 0x33, 0x44};
    entries[2] = {0xAA, 0xBB, 0xCC, 0xDD};
    Ref<Palette> palette;
    ASSERT_EQ(
        directDraw_->CreatePalette(PaletteFlag::Bits8 | PaletteFlag::Allow256 | PaletteFlag::Alpha, entries, palette),
        Results::Ok);
    ASSERT_EQ(texture->SetPalette(palette.Get()), Results::Ok);
    SurfaceDesc desc;
    ASSERT_EQ(texture->Lock(nullptr, desc, LockFlag::Wait | LockFlag::WriteOnly), Results::Ok);
    static_cast<uint8_t*>(desc.surface)[0] = 1;
    static_cast<uint8_t*>(desc.surface)[1] = 2;
    ASSERT_EQ(texture->Unlock(nullptr), Results::Ok);
    EXPECT_EQ(TextureTexels(texture->GlTexture(), 0, 2), (std::vector<uint32_t>{0x44112233, 0xDDAABBCC}));

    const std::array<PaletteEntry, 1> changed{PaletteEntry{1, 2, 3, 4}};
    // Changes entry 2 and writes no pixel, so the texture must notice the palette's change by
    // itself. Texel 0 uses entry 1 and stays the same.
    ASSERT_EQ(palette->SetEntries(2, changed), Results::Ok);
    EXPECT_EQ(TextureTexels(texture->GlTexture(), 0, 2), (std::vector<uint32_t>{0x44112233, 0x04010203}));
}

// OpenGL keeps an error until someone reads it: one that another call left behind is not the new surface's.
TEST_F(GlSurfaceTest, AnErrorLeftPendingByAnotherCallFailsNoSurface) {
    // Not a capability that glEnable accepts, so the call does nothing but leave an error behind.
    constexpr GLenum kNoSuchSwitch = 0xFFFF;
    for (const auto& [layout, caps] :
         {std::pair{PixelLayout::X8R8G8B8, SurfaceCap::Device3D}, std::pair{PixelLayout::X8D24, SurfaceCap::ZBuffer}}) {
        // Raised again on each round, as reading an error clears it. Colour and depth surfaces are
        // each made with one pending.
        glEnable(kNoSuchSwitch);
        Ref<Surface> surface;
        EXPECT_EQ(directDraw_->CreateSurface(testing::Describe(16, 16, layout, caps), surface), Results::Ok)
            << static_cast<int>(layout);
    }
}

// The layer's passes set what they need through the context's state store and put nothing back: the store must
// know what they left, or a setting it took for one already made would never reach OpenGL.
TEST_F(GlSurfaceTest, TheStateStoreKnowsWhatTheLayersOwnPassesLeft) {
    const Ref<Surface> target = MakeSurface(*directDraw_, 32, 32, PixelLayout::X8R8G8B8, SurfaceCap::Device3D);
    const Ref<Surface> texture = MakeSurface(*directDraw_, 8, 8, PixelLayout::R5G6B5, SurfaceCap::Texture);
    const Ref<Surface> primary = testing::MakePrimary(*directDraw_);
    window::GlContextState& gl = window::GlContextState::Current();
    GLuint mine = 0;
    glGenTextures(1, &mine);
    // Sets values that differ from OpenGL's defaults, so a call that never arrives is visible in
    // the queries below. Unit 1 is bound last and so stays the active one.
    const auto setMine = [&] {
        gl.BindTexture(0, mine);
        gl.BindTexture(1, mine);
        gl.SetViewport({1, 2, 3, 4});
        gl.Switch(GL_SCISSOR_TEST, true);
        gl.SetScissor({5, 6, 7, 8});
        gl.Switch(GL_BLEND, true);
        gl.SetColourMask(true, false, true, false);
        gl.SetClearColour(0.25f, 0.5f, 0.75f, 1.0f);
        gl.SetPackRows(3, 1, 2);
        gl.SetUnpackRows(5, 6, 7);
        gl.BindFramebuffer(target->GlFramebuffer());
    };
    // The first call makes the store record these values. The passes below then change settings
    // behind them: a fill, an upload, a blit from a texture, a read-back and a blit to the
    // primary.
    setMine();
    ASSERT_EQ(Fill(*target, nullptr, 0x123456), Results::Ok);
    ASSERT_EQ(Fill(*texture, nullptr, 0x1234), Results::Ok);
    ASSERT_NE(texture->GlTexture(), 0u);
    ASSERT_EQ(target->BltFast(0, 0, texture.Get(), nullptr, 0), Results::Ok);
    ReadAll(*target);
    ASSERT_EQ(primary->Blt(nullptr, target.Get(), nullptr, BltFlag::Wait, nullptr), Results::Ok);
    // Asks for exactly the same values again. If the store still believed in the first call's
    // values, it would skip these as already made and OpenGL would keep what the passes left.
    setMine();

    // From here on OpenGL is asked directly, since the store's own record is what is being tested.
    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), mine);
    // The binding query sees the active unit alone, so unit 0 needs a switch. It goes round the
    // store and is undone below, or the store would be wrong about the active unit.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), mine);
    glActiveTexture(GL_TEXTURE1);
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{1, 2, 3, 4}));
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_EQ(box, (std::array<GLint, 4>{5, 6, 7, 8}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    std::array<GLboolean, 4> mask{};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask.data());
    EXPECT_EQ(mask, (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
    std::array<GLfloat, 4> clear{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The arguments of SetPackRows and SetUnpackRows are row length, skipped pixels and skipped
    // rows, in that order.
    for (const auto& [name, expected] :
         {std::pair{GL_PACK_ROW_LENGTH, 3}, std::pair{GL_PACK_SKIP_PIXELS, 1}, std::pair{GL_PACK_SKIP_ROWS, 2},
          std::pair{GL_UNPACK_ROW_LENGTH, 5}, std::pair{GL_UNPACK_SKIP_PIXELS, 6}, std::pair{GL_UNPACK_SKIP_ROWS, 7}}) {
        glGetIntegerv(name, &value);
        EXPECT_EQ(value, expected) << std::hex << name;
    }
    // BindFramebuffer must set both targets, drawing and reading.
    for (const GLenum binding : {GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING}) {
        glGetIntegerv(binding, &value);
        EXPECT_EQ(static_cast<GLuint>(value), target->GlFramebuffer()) << std::hex << binding;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Deleted through the store, which would otherwise go on holding a name that OpenGL may hand
    // out again.
    gl.DeleteTexture(mine);
}

// OpenGL unbinds what is deleted and hands its name out again: binding the new object must reach OpenGL, though the
// name is the one the store last bound.
TEST_F(GlSurfaceTest, AnObjectDeletedThroughTheStateStoreIsUnboundThereToo) {
    window::GlContextState& gl = window::GlContextState::Current();
    // One row for each type of object: how to make it, bind and delete it through the store, and
    // ask OpenGL what is bound. `bind` is a std::function because its lambdas capture `gl`;
    // `remove` is a member pointer called on `gl`.
    struct Kind {
        const char* name;
        void (*generate)(GLsizei, GLuint*);
        std::function<void(GLuint)> bind;
        void (window::GlContextState::*remove)(GLuint);
        GLenum binding;
    };
    const std::vector<Kind> kinds{
        {"texture", glGenTextures, [&](GLuint name) { gl.BindTexture(0, name); },
         &window::GlContextState::DeleteTexture, GL_TEXTURE_BINDING_2D},
        // With unit 0 the active one, whose sampler the query reads.
        {"sampler", glGenSamplers, [&](GLuint name) { gl.BindSampler(0, name); },
         &window::GlContextState::DeleteSampler, GL_SAMPLER_BINDING},
        {"framebuffer", glGenFramebuffers, [&](GLuint name) { gl.BindFramebuffer(name); },
         &window::GlContextState::DeleteFramebuffer, GL_DRAW_FRAMEBUFFER_BINDING},
        {"vertex array", glGenVertexArrays, [&](GLuint name) { gl.BindVertexArray(name); },
         &window::GlContextState::DeleteVertexArray, GL_VERTEX_ARRAY_BINDING},
    };
    gl.BindTexture(0, 0);
    for (const Kind& kind : kinds) {
        GLuint first = 0;
        kind.generate(1, &first);
        kind.bind(first);
        (gl.*kind.remove)(first);
        // Starts at -1, so a query that writes nothing cannot pass for an unbound 0.
        GLint value = -1;
        glGetIntegerv(kind.binding, &value);
        EXPECT_EQ(value, 0) << kind.name;
        GLuint second = 0;
        // OpenGL may give this object the name just freed. If the store still took that name as
        // bound, it would drop the bind below and the query would return 0 instead of `second`.
        kind.generate(1, &second);
        kind.bind(second);
        glGetIntegerv(kind.binding, &value);
        EXPECT_EQ(static_cast<GLuint>(value), second) << kind.name;
        (gl.*kind.remove)(second);
    }

    // A program in use is put aside, so that its name is free at once.
    std::string log;
    const GLuint program = window::LinkGlProgram("#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
                                                 "#version 330 core\nout vec4 colour;\n"
                                                 "void main() { colour = vec4(1.0); }\n",
                                                 log);
    ASSERT_NE(program, 0u) << log;
    // glDeleteProgram merely marks a program that is in use, and its name stays taken until
    // another is put in its place. DeleteProgram must therefore stop using it first.
    gl.UseProgram(program);
    gl.DeleteProgram(program);
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    // Tells a program that is gone from one that is just marked for deletion, for which this would
    // still be true.
    EXPECT_EQ(glIsProgram(program), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace platform::ddraw
