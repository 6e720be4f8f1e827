/*
 * Checks DirectDraw surfaces with no window open, where the pixels sit in system memory. Each test
 * opens its own DirectDraw object and makes surfaces of a few pixels, so the tests share no state
 * and expected images can be written out in full. They write known raw values, then lock, fill,
 * blit or attach, and compare result codes and whole surfaces. Refused calls are checked as
 * closely as successful ones, often with a look afterwards that nothing changed.
 */
#include "DdrawTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace platform::ddraw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::Fill;
using testing::MakeSurface;
using testing::OpenWithoutWindow;
using testing::ReadAll;
using testing::WriteAll;

// The pixels of a `width` x `height` surface of `background` with `rect` set to `value`.
std::vector<uint32_t> Expected(int32_t width, int32_t height, uint32_t background, Rect rect, uint32_t value) {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Right and bottom are exclusive: {2, 1, 5, 3} covers columns 2 to 4 and rows 1 and 2,
            // six pixels in all. A part of the rectangle outside the surface matches no pixel, so
            // it needs no clipping.
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            pixels.push_back(inside ? value : background);
        }
    }
    return pixels;
}

// A fill value is written as it stands in the surface's own layout and is not converted from a
// common colour format.
TEST(SurfaceTest, FillsSetExactRawValues) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    struct Case {
        PixelLayout layout;
        uint32_t value;
    };
    for (const Case& c : {Case{PixelLayout::R5G6B5, 0xF81F}, Case{PixelLayout::A8R8G8B8, 0x80FF4020},
                          Case{PixelLayout::X8R8G8B8, 0x00123456}, Case{PixelLayout::A4R4G4B4, 0x1234}}) {
        const Ref<Surface> surface = MakeSurface(*directDraw, 8, 4, c.layout);
        const Rect rect{2, 1, 5, 3};
        ASSERT_EQ(Fill(*surface, &rect, c.value), Results::Ok);
        // The background of 0 relies on a new surface starting out zeroed, as nothing else writes
        // to it before the fill.
        EXPECT_EQ(ReadAll(*surface), Expected(8, 4, 0, rect, c.value)) << static_cast<int>(c.layout);
    }
}

TEST(SurfaceTest, DescribesItsSizePitchAndFormat) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    // An odd width at two bytes a pixel makes rows that do not end on a four-byte boundary.
    const Ref<Surface> surface = MakeSurface(*directDraw, 5, 3, PixelLayout::R5G6B5);
    SurfaceDesc desc;
    ASSERT_EQ(surface->GetSurfaceDesc(desc), Results::Ok);
    EXPECT_EQ(desc.width, 5u);
    EXPECT_EQ(desc.height, 3u);
    // Five pixels need 10 bytes, and the row is rounded up to 12. Code that walks rows must step
    // by the pitch and never by width times pixel size.
    EXPECT_EQ(desc.pitch, 12);
    EXPECT_NE(desc.flags & DescFlag::Pitch, 0u);
    EXPECT_EQ(desc.pixelFormat.bitCount, 16u);
    EXPECT_EQ(desc.pixelFormat.redMask, 0xF800u);
    EXPECT_EQ(desc.pixelFormat.greenMask, 0x07E0u);
    EXPECT_EQ(desc.pixelFormat.blueMask, 0x001Fu);
    EXPECT_EQ(desc.caps.caps & (SurfaceCap::SystemMemory | SurfaceCap::OffScreenPlain),
              SurfaceCap::SystemMemory | SurfaceCap::OffScreenPlain);
}

TEST(SurfaceTest, KeepsTheColourKeyAndTextureStageItWasMadeWith) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    SurfaceDesc desc = testing::Describe(4, 4, PixelLayout::R5G6B5, SurfaceCap::Texture);
    // The flags mark which optional fields of the descriptor hold a value; the key and the stage
    // are set along with them.
    desc.flags |= DescFlag::SourceColorKey | DescFlag::TextureStage;
    desc.sourceColorKey = {0, 0};
    desc.textureStage = 2;
    Ref<Surface> surface;
    ASSERT_EQ(directDraw->CreateSurface(desc, surface), Results::Ok);
    SurfaceDesc got;
    ASSERT_EQ(surface->GetSurfaceDesc(got), Results::Ok);
    EXPECT_EQ(got.flags & (DescFlag::SourceColorKey | DescFlag::TextureStage),
              DescFlag::SourceColorKey | DescFlag::TextureStage);
    EXPECT_EQ(got.textureStage, 2u);
    // Starts with a different key, so a call that reports Ok without writing anything fails the
    // next comparison. That matters because the expected key is zero.
    ColorKey key{5, 5};
    ASSERT_EQ(surface->GetColorKey(ColorKeyFlag::SourceBlt, key), Results::Ok);
    EXPECT_EQ(key, (ColorKey{0, 0}));
    // A null key takes the key away, and the descriptor must then drop its flag too.
    ASSERT_EQ(surface->SetColorKey(ColorKeyFlag::SourceBlt, nullptr), Results::Ok);
    ASSERT_EQ(surface->GetSurfaceDesc(got), Results::Ok);
    EXPECT_EQ(got.flags & DescFlag::SourceColorKey, 0u);
}

TEST(SurfaceTest, ASubRectangleLockPointsAtItsCorner) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 6, 4, PixelLayout::A8R8G8B8);
    const Rect rect{2, 1, 4, 3};
    SurfaceDesc desc;
    ASSERT_EQ(surface->Lock(&rect, desc, LockFlag::Wait | LockFlag::WriteOnly), Results::Ok);
    // The pitch is the whole surface's, 6 * 4 = 24 bytes, and not the 8 bytes that the two locked
    // columns would need.
    EXPECT_EQ(desc.pitch, 24);
    for (int y = 0; y < 2; ++y) {
        // Row 0 here is row 1 of the surface, as the pointer is already at the rectangle's corner.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.surface) + y * desc.pitch);
        // Gives each row its own value, 0x11111111 and then 0x22222222, so swapped or repeated
        // rows would show.
        row[0] = 0x11111111u * (y + 1);
        row[1] = 0xAAAAAAAAu;
    }
    ASSERT_EQ(surface->Unlock(nullptr), Results::Ok);
    EXPECT_THAT(ReadAll(*surface), ElementsAre(0, 0, 0, 0, 0, 0,                     //
                                               0, 0, 0x11111111u, 0xAAAAAAAAu, 0, 0, //
                                               0, 0, 0x22222222u, 0xAAAAAAAAu, 0, 0, //
                                               0, 0, 0, 0, 0, 0));
}

TEST(SurfaceTest, LockRefusesRectanglesOutsideTheSurfaceAndSecondLocks) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 8, 8, PixelLayout::R5G6B5);
    SurfaceDesc desc;
    // In turn: past the left edge, past the right edge, past the bottom, empty, and with its sides
    // reversed. The last one has a top so low that bottom minus top does not fit in 32 bits, so a
    // check on the height alone could be fooled.
    for (const Rect& rect : {Rect{-1, 0, 4, 4}, Rect{0, 0, 9, 8}, Rect{0, 0, 8, 9}, Rect{4, 4, 4, 6}, Rect{5, 0, 2, 4},
                             Rect{0, std::numeric_limits<int32_t>::min(), 8, 8}}) {
        EXPECT_EQ(surface->Lock(&rect, desc, LockFlag::Wait), Results::InvalidRect) << rect.left << "," << rect.top;
    }
    // The refused locks must leave the surface unlocked, so there is nothing to release.
    EXPECT_EQ(surface->Unlock(nullptr), Results::NotLocked);
    ASSERT_EQ(surface->Lock(nullptr, desc, LockFlag::Wait), Results::Ok);
    // Locks do not nest. While one is held, a second lock and a fill are both turned away as busy.
    EXPECT_EQ(surface->Lock(nullptr, desc, LockFlag::Wait), Results::SurfaceBusy);
    EXPECT_EQ(Fill(*surface, nullptr, 1), Results::SurfaceBusy);
    // One unlock is enough, because the refused second lock was not counted.
    EXPECT_EQ(surface->Unlock(nullptr), Results::Ok);
}

// Fills differ from locks here: a rectangle that reaches outside is cut to the surface instead of
// being refused.
TEST(SurfaceTest, FillRectanglesOutsideTheSurfaceAreClipped) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 4, 3, PixelLayout::R5G6B5);
    // Cut to {0, 2, 4, 3}, which is the whole bottom row.
    const Rect over{-5, 2, 100, 100};
    ASSERT_EQ(Fill(*surface, &over, 0x1234), Results::Ok);
    // Lies wholly outside. Nothing is left to fill, yet the call succeeds.
    const Rect away{10, 10, 20, 20};
    ASSERT_EQ(Fill(*surface, &away, 0xFFFF), Results::Ok);
    // Its left side is beyond its right. That is an error and not an empty area, although it lies
    // within the surface.
    const Rect inverted{3, 0, 1, 2};
    EXPECT_EQ(Fill(*surface, &inverted, 0xFFFF), Results::InvalidRect);
    EXPECT_EQ(ReadAll(*surface), Expected(4, 3, 0, {0, 2, 4, 3}, 0x1234));
}

TEST(SurfaceTest, CopiesStretchesAndKeysPixelForPixel) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> source = MakeSurface(*directDraw, 2, 2, PixelLayout::R5G6B5);
    WriteAll(*source, {0x0001, 0x0002, 0x0003, 0x0000});

    const Ref<Surface> dest = MakeSurface(*directDraw, 4, 4, PixelLayout::R5G6B5);
    ASSERT_EQ(Fill(*dest, nullptr, 0x7777), Results::Ok);
    const Rect whole{0, 0, 4, 4};
    ASSERT_EQ(dest->Blt(&whole, source.Get(), nullptr, BltFlag::Wait, nullptr), Results::Ok);
    // Each destination pixel takes the source pixel at half its coordinates, rounded down, so each
    // source value fills a 2x2 block.
    EXPECT_THAT(ReadAll(*dest), ElementsAre(1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 0, 0, 3, 3, 0, 0));

    // Black (0) is the key: those pixels leave the destination as it was.
    ASSERT_EQ(Fill(*dest, nullptr, 0x7777), Results::Ok);
    const ColorKey black{0, 0};
    ASSERT_EQ(source->SetColorKey(ColorKeyFlag::SourceBlt, &black), Results::Ok);
    ASSERT_EQ(dest->BltFast(1, 1, source.Get(), nullptr, BltFastFlag::SourceColorKey | BltFastFlag::Wait), Results::Ok);
    // The source lands at (1, 1) to (2, 2). Its last pixel is 0 and matches the key, so index 10
    // still holds 0x7777.
    EXPECT_THAT(ReadAll(*dest), ElementsAre(0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 1, 2, 0x7777, 0x7777, 3, 0x7777,
                                            0x7777, 0x7777, 0x7777, 0x7777, 0x7777));

    // A key range given with the blit, off the right edge of the destination.
    ASSERT_EQ(Fill(*dest, nullptr, 0x7777), Results::Ok);
    BltFx fx;
    // The override replaces the key of 0 set on the source above. Both ends of the range count, so
    // 1 and 2 are left out.
    fx.sourceColorKey = {1, 2};
    const Rect offEdge{3, 0, 5, 2};
    ASSERT_EQ(dest->Blt(&offEdge, source.Get(), nullptr, BltFlag::KeySourceOverride, &fx), Results::Ok);
    // Just destination column 3 is on the surface, so the source's left column, 1 and 3, is all
    // that could land. The key removes 1, which leaves 3 at index 7.
    EXPECT_THAT(ReadAll(*dest), ElementsAre(0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 3, 0x7777, 0x7777,
                                            0x7777, 0x7777, 0x7777, 0x7777, 0x7777, 0x7777));
}

TEST(SurfaceTest, BlitsWithoutAKeyToUseAreRefused) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> source = MakeSurface(*directDraw, 2, 2, PixelLayout::R5G6B5);
    const Ref<Surface> dest = MakeSurface(*directDraw, 2, 2, PixelLayout::R5G6B5);
    // Asking for the source's key when it has none is an error, and does not fall back to a plain
    // copy.
    EXPECT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, BltFastFlag::SourceColorKey), Results::NoColorKey);
    EXPECT_EQ(dest->Blt(nullptr, source.Get(), nullptr, BltFlag::KeySource, nullptr), Results::NoColorKey);
    // With neither a source surface nor a fill flag there is nothing for the blit to do.
    EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, BltFlag::Wait, nullptr), Results::InvalidParams);
    ColorKey key;
    EXPECT_EQ(source->GetColorKey(ColorKeyFlag::SourceBlt, key), Results::NoColorKey);
}

TEST(SurfaceTest, BlitRectanglesBeyondBothSurfacesAreClippedNeverOverrun) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> source = MakeSurface(*directDraw, 3, 2, PixelLayout::A8R8G8B8);
    WriteAll(*source, {1, 2, 3, 4, 5, 6});
    const Ref<Surface> dest = MakeSurface(*directDraw, 3, 3, PixelLayout::A8R8G8B8);
    // Both rectangles are 5x4, so nothing is stretched. Source (-1, -1) goes to destination (-1,
    // 0), so destination row y reads source row y - 1 and the columns match.
    const Rect from{-1, -1, 4, 3};
    const Rect to{-1, 0, 4, 4};
    ASSERT_EQ(dest->Blt(&to, source.Get(), &from, BltFlag::Wait, nullptr), Results::Ok);
    // Source row -1 and column -1 do not exist: those destination pixels stay 0.
    EXPECT_THAT(ReadAll(*dest), ElementsAre(0, 0, 0, 1, 2, 3, 4, 5, 6));

    // Adding the source's width of 3 to this position passes the largest 32-bit value. The blit
    // must refuse it instead of wrapping round to a negative edge.
    constexpr int32_t kFar = std::numeric_limits<int32_t>::max() - 1;
    EXPECT_EQ(dest->BltFast(kFar, kFar, source.Get(), nullptr, 0), Results::InvalidRect);
    // Shifted two columns left, just source column 2 remains visible. Its values 3 and 6 land in
    // column 0 of rows 1 and 2.
    EXPECT_EQ(dest->BltFast(-2, 1, source.Get(), nullptr, 0), Results::Ok);
    EXPECT_THAT(ReadAll(*dest), ElementsAre(0, 0, 0, 3, 2, 3, 6, 5, 6));
}

TEST(SurfaceTest, ABlitWithinOneSurfaceReadsThePixelsAsTheyWere) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 4, 1, PixelLayout::R5G6B5);
    WriteAll(*surface, {1, 2, 3, 4});
    const Rect from{0, 0, 3, 1};
    // Source and destination overlap by two pixels. A plain copy from left to right would read
    // pixels it had just written and spread the first value: 1, 1, 1, 1.
    ASSERT_EQ(surface->BltFast(1, 0, surface.Get(), &from, 0), Results::Ok);
    EXPECT_THAT(ReadAll(*surface), ElementsAre(1, 1, 2, 3));
}

TEST(SurfaceTest, BlitsBetweenColourLayoutsConvert) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> source = MakeSurface(*directDraw, 2, 1, PixelLayout::R5G6B5);
    WriteAll(*source, {0xF800, 0x0821});
    const Ref<Surface> dest = MakeSurface(*directDraw, 2, 1, PixelLayout::X8R8G8B8);
    ASSERT_EQ(dest->BltFast(0, 0, source.Get(), nullptr, 0), Results::Ok);
    // Channels widen to eight bits: 0x0821 holds 1 in each channel, which becomes 8 for the 5-bit
    // red and blue and 4 for the 6-bit green. The unused top byte is 0.
    EXPECT_THAT(ReadAll(*dest), ElementsAre(0x00FF0000u, 0x00080408u));

    const Ref<Surface> indexed = MakeSurface(*directDraw, 2, 1, PixelLayout::P8);
    // Turning colours into palette indices is refused. The other direction, from indices to
    // colours, does work.
    EXPECT_EQ(indexed->BltFast(0, 0, source.Get(), nullptr, 0), Results::Unsupported);
}

TEST(SurfaceTest, AMipChainIsWalkedLevelByLevel) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    SurfaceDesc desc =
        testing::Describe(64, 32, PixelLayout::R5G6B5, SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex);
    // Asks for 4 levels where a 64x32 texture could have 7, so the chain must stop at 8x4.
    desc.flags |= DescFlag::MipMapCount;
    desc.mipMapCount = 4;
    Ref<Surface> level;
    ASSERT_EQ(directDraw->CreateSurface(desc, level), Results::Ok);
    std::vector<std::array<uint32_t, 3>> seen;
    const SurfaceCaps next{SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex};
    // Goes down by asking each level for the one attached below it. Replacing `level` drops the
    // handle to the level just left, and the loop ends with it empty after the last one.
    while (level) {
        SurfaceDesc got;
        level->GetSurfaceDesc(got);
        seen.push_back({got.width, got.height, got.mipMapCount});
        Ref<Surface> below;
        const Result result = level->GetAttachedSurface(next, below);
        // The handle and the result must agree: a level comes with Ok, and the end of the chain
        // with NotFound and an empty handle.
        EXPECT_EQ(result, below ? Results::Ok : Results::NotFound);
        level = below;
    }
    // The count a level reports includes itself and those below it, so it falls from 4 to 1 on the
    // way down.
    EXPECT_THAT(seen, ElementsAre(std::array<uint32_t, 3>{64, 32, 4}, std::array<uint32_t, 3>{32, 16, 3},
                                  std::array<uint32_t, 3>{16, 8, 2}, std::array<uint32_t, 3>{8, 4, 1}));

    // Without the flag the number of levels is worked out from the size: 8x2, 4x1, 2x1 and 1x1. A
    // side that has reached 1 stays at 1 while the other goes on halving.
    desc.flags &= ~DescFlag::MipMapCount;
    desc.width = 8;
    desc.height = 2;
    ASSERT_EQ(directDraw->CreateSurface(desc, level), Results::Ok);
    SurfaceDesc got;
    level->GetSurfaceDesc(got);
    EXPECT_EQ(got.mipMapCount, 4u) << "a full chain ends at 1 x 1";
}

TEST(SurfaceTest, AMipLevelOutlivesTheTopOfItsChain) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    SurfaceDesc desc =
        testing::Describe(4, 4, PixelLayout::A8R8G8B8, SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex);
    Ref<Surface> top;
    ASSERT_EQ(directDraw->CreateSurface(desc, top), Results::Ok);
    Ref<Surface> second;
    ASSERT_EQ(top->GetAttachedSurface({SurfaceCap::MipMap}, second), Results::Ok);
    // Gives up the test's handle to the top level. The lower level must keep its pixels usable
    // without it.
    top.Reset();
    ASSERT_EQ(Fill(*second, nullptr, 0x01020304), Results::Ok);
    // Half of 4x4 each way is 2x2, hence four pixels.
    EXPECT_THAT(ReadAll(*second), ElementsAre(0x01020304u, 0x01020304u, 0x01020304u, 0x01020304u));
}

TEST(SurfaceTest, FourBitSurfacesFillAndBlitByNibbles) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 5, 1, PixelLayout::P4);
    // Starts and ends inside a byte's span of pixels, so the fill has to keep the neighbouring
    // half of a byte.
    const Rect middle{1, 0, 4, 1};
    ASSERT_EQ(Fill(*surface, &middle, 0xA), Results::Ok);
    SurfaceDesc desc;
    ASSERT_EQ(surface->Lock(nullptr, desc, LockFlag::Wait | LockFlag::ReadOnly), Results::Ok);
    const auto* bytes = static_cast<const uint8_t*>(desc.surface);
    // The even pixel is in the low half of a byte and the odd one in the high half. Pixel 0 stays
    // 0 and pixel 1 is 0xA, which makes 0xA0; pixels 2 and 3 fill the next byte, and pixel 4 is
    // untouched.
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(bytes[1], 0xAA);
    EXPECT_EQ(bytes[2], 0x00);
    ASSERT_EQ(surface->Unlock(nullptr), Results::Ok);
}

TEST(SurfaceTest, DepthFillsKeepOnlyTheDepthBits) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    for (const PixelLayout layout : {PixelLayout::D16, PixelLayout::X8D24}) {
        const Ref<Surface> depth = MakeSurface(*directDraw, 3, 2, layout, SurfaceCap::ZBuffer);
        BltFx fx;
        // Wider than either format. D16 keeps the low 16 bits, 0x3456, and X8D24 the low 24,
        // 0x123456.
        fx.fillDepth = 0xFF123456;
        // A depth surface takes a depth fill alone; a colour fill is refused even though the same
        // BltFx is given.
        EXPECT_EQ(depth->Blt(nullptr, nullptr, nullptr, BltFlag::ColorFill, &fx), Results::InvalidParams);
        ASSERT_EQ(depth->Blt(nullptr, nullptr, nullptr, BltFlag::DepthFill | BltFlag::Wait, &fx), Results::Ok);
        const uint32_t expected = layout == PixelLayout::D16 ? 0x3456 : 0x123456;
        EXPECT_EQ(ReadAll(*depth), std::vector<uint32_t>(6, expected));
    }
}

TEST(SurfaceTest, ADepthBufferAttachesOnce) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> target = MakeSurface(*directDraw, 4, 4, PixelLayout::R5G6B5, SurfaceCap::Device3D);
    const Ref<Surface> depth = MakeSurface(*directDraw, 4, 4, PixelLayout::D16, SurfaceCap::ZBuffer);
    const Ref<Surface> other = MakeSurface(*directDraw, 4, 4, PixelLayout::D16, SurfaceCap::ZBuffer);
    ASSERT_EQ(target->AddAttachedSurface(depth.Get()), Results::Ok);
    // The same buffer a second time and a different second buffer fail with different codes, as
    // the target has room for one depth buffer.
    EXPECT_EQ(target->AddAttachedSurface(depth.Get()), Results::AlreadyAttached);
    EXPECT_EQ(target->AddAttachedSurface(other.Get()), Results::CannotAttach);
    // The order matters: a render target cannot be attached to a depth buffer.
    EXPECT_EQ(depth->AddAttachedSurface(target.Get()), Results::CannotAttach);
    Ref<Surface> found;
    ASSERT_EQ(target->GetAttachedSurface({SurfaceCap::ZBuffer}, found), Results::Ok);
    EXPECT_EQ(found.Get(), depth.Get());
    // Detaching a buffer that was never attached is an error and must leave the real one in place,
    // as the next call shows.
    EXPECT_EQ(target->DeleteAttachedSurface(0, other.Get()), Results::NotAttached);
    EXPECT_EQ(target->DeleteAttachedSurface(0, depth.Get()), Results::Ok);
    EXPECT_EQ(target->GetAttachedSurface({SurfaceCap::ZBuffer}, found), Results::NotFound);
}

TEST(SurfaceTest, PalettesAttachOnlyToSurfacesOfTheirSize) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    std::vector<PaletteEntry> entries(256);
    entries[7] = {1, 2, 3, 0x80};
    Ref<Palette> palette;
    ASSERT_EQ(
        directDraw->CreatePalette(PaletteFlag::Bits8 | PaletteFlag::Allow256 | PaletteFlag::Alpha, entries, palette),
        Results::Ok);
    const Ref<Surface> eight = MakeSurface(*directDraw, 2, 2, PixelLayout::P8, SurfaceCap::Texture);
    const Ref<Surface> four = MakeSurface(*directDraw, 2, 2, PixelLayout::P4, SurfaceCap::Texture);
    const Ref<Surface> rgb = MakeSurface(*directDraw, 2, 2, PixelLayout::R5G6B5, SurfaceCap::Texture);
    // The palette has 256 entries, too many for 4-bit pixels. A surface that holds colours instead
    // of indices fails with another code.
    EXPECT_EQ(four->SetPalette(palette.Get()), Results::InvalidParams);
    EXPECT_EQ(rgb->SetPalette(palette.Get()), Results::InvalidPixelFormat);
    ASSERT_EQ(eight->SetPalette(palette.Get()), Results::Ok);
    Ref<Palette> attached;
    ASSERT_EQ(eight->GetPalette(attached), Results::Ok);
    EXPECT_EQ(attached.Get(), palette.Get());
    // The refused call above must not have left the palette attached.
    EXPECT_EQ(four->GetPalette(attached), Results::NoPalette);

    // Palettised pixels blit onto colour surfaces through their palette.
    ASSERT_EQ(Fill(*eight, nullptr, 7), Results::Ok);
    const Ref<Surface> dest = MakeSurface(*directDraw, 2, 2, PixelLayout::A8R8G8B8);
    ASSERT_EQ(dest->BltFast(0, 0, eight.Get(), nullptr, 0), Results::Ok);
    EXPECT_EQ(ReadAll(*dest), std::vector<uint32_t>(4, 0x80010203u));
}

TEST(SurfaceTest, LostSurfacesAndFlipsAreAlwaysFine) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> surface = MakeSurface(*directDraw, 2, 2, PixelLayout::R5G6B5);
    // Losing surfaces is part of the DirectDraw interface, but here none is reported lost, and
    // restoring succeeds with nothing to do.
    EXPECT_EQ(surface->IsLost(), Results::Ok);
    EXPECT_EQ(surface->Restore(), Results::Ok);
    EXPECT_EQ(surface->GetFlipStatus(FlipStatusFlag::IsFlipDone), Results::Ok);
    // Flipping needs a chain, so a single surface is refused, though asking for its flip status
    // succeeds.
    EXPECT_EQ(surface->Flip(nullptr, FlipFlag::Wait), Results::NotFlippable);
    EXPECT_EQ(directDraw->RestoreAllSurfaces(), Results::Ok);
    Ref<DirectDraw> owner;
    ASSERT_EQ(surface->GetDDInterface(owner), Results::Ok);
    EXPECT_EQ(owner.Get(), directDraw.Get());
}

} // namespace
} // namespace platform::ddraw
