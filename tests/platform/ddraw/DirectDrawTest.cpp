/*
 * Exercises the DirectDraw object without a window: listing and opening adapters, display modes,
 * cooperative levels, surface creation and enumeration, the gamma ramp and palettes. The tests pin
 * down result codes as much as results, because callers tell refusals apart by them. Order matters
 * throughout: an object must be created, then given a cooperative level, before it may change the
 * display mode or make a primary surface. OpenWithoutWindow does both steps, and tests about the
 * missing level call Create themselves.
 */
#include "DdrawTestSupport.h"

#include "platform/ddraw/AdapterProfile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace platform::ddraw {
namespace {

using testing::Describe;
using ::testing::ElementsAre;
using testing::OpenWithoutWindow;

using ModeRow = std::tuple<uint32_t, uint32_t, uint32_t>;

// Collects modes as (width, height, bits) rows, so that a whole listing can be compared with gmock
// matchers. The callback returns true to keep the enumeration going, and checks on the way that
// the mode is an RGB one. A null filter lists without restriction.
std::vector<ModeRow> ListModes(const DirectDraw& directDraw, const SurfaceDesc* filter = nullptr) {
    std::vector<ModeRow> modes;
    directDraw.EnumDisplayModes(0, filter, [&](const SurfaceDesc& mode) {
        EXPECT_NE(mode.pixelFormat.flags & PixelFormatFlag::Rgb, 0u);
        modes.emplace_back(mode.width, mode.height, mode.pixelFormat.bitCount);
        return true;
    });
    return modes;
}

TEST(DirectDrawTest, OneAdapterIsListedAndOpened) {
    std::vector<std::string> names;
    std::vector<bool> primary;
    EnumerateAdapters([&](const AdapterId* id, const std::string& description, const std::string& driver) {
        names.push_back(description + " (" + driver + ")");
        // The default adapter is reported with a null id, the same value that Create takes to open
        // it.
        primary.push_back(id == nullptr);
        return true;
    });
    EXPECT_THAT(names, ElementsAre("OpenGL 3.3 Display (display)"));
    EXPECT_THAT(primary, ElementsAre(true));
    Ref<DirectDraw> directDraw;
    EXPECT_EQ(DirectDraw::Create(nullptr, directDraw), Results::Ok);
    EXPECT_TRUE(directDraw);
    const AdapterId unknown{{1, 2, 3}};
    // The reference still holds the object opened above. A failed Create must clear it, so a
    // caller that overlooks the result code can't go on using the earlier adapter.
    EXPECT_EQ(DirectDraw::Create(&unknown, directDraw), Results::NotFound);
    EXPECT_FALSE(directDraw);
}

TEST(DirectDrawTest, AProfileWithASecondAdapterListsAndOpensIt) {
    AdapterProfile profile;
    const AdapterId second{{9}};
    profile.adapters.push_back({second, "Second", "two"});
    // The profile applies while this object lives, so it has to stay in scope for both the
    // enumeration and the Create call below.
    const ScopedAdapterProfile scoped(profile);
    std::vector<std::string> names;
    EnumerateAdapters([&](const AdapterId* id, const std::string& description, const std::string&) {
        names.push_back(description + (id != nullptr ? " with id" : ""));
        return true;
    });
    EXPECT_THAT(names, ElementsAre("OpenGL 3.3 Display", "Second with id"));
    Ref<DirectDraw> directDraw;
    EXPECT_EQ(DirectDraw::Create(&second, directDraw), Results::Ok);
}

TEST(DirectDrawTest, ExclusiveModesIncludeTheGamesModeInBothDepths) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const std::vector<ModeRow> modes = ListModes(*directDraw);
    EXPECT_THAT(modes, ::testing::Contains(ModeRow{1024, 768, 16}));
    EXPECT_THAT(modes, ::testing::Contains(ModeRow{1024, 768, 32}));
    SurfaceDesc filter;
    // The filter compares just the fields named in its flags. Height is left out, and within the
    // pixel format the bit count is enough to pick the 16-bit row, although no masks are set.
    filter.flags = DescFlag::Width | DescFlag::PixelFormat;
    filter.width = 1024;
    filter.pixelFormat.bitCount = 16;
    EXPECT_THAT(ListModes(*directDraw, &filter), ElementsAre(ModeRow{1024, 768, 16}));

    uint32_t total = 0;
    uint32_t free = 0;
    ASSERT_EQ(directDraw->GetAvailableVidMem({0x10006200}, &total, &free), Results::Ok);
    // Three 1024x768 buffers at 4 bytes per pixel come to 9,437,184 bytes, the least total the
    // test accepts.
    EXPECT_GE(total, 1024u * 768u * 4u * 3u) << "no 1024x768x32 mode may be dropped for memory";
    // No surface has been created on this object yet, so nothing has been taken from the total.
    EXPECT_EQ(free, total);
    DriverCaps hardware;
    ASSERT_EQ(directDraw->GetCaps(&hardware, nullptr), Results::Ok);
    EXPECT_EQ(hardware.videoMemoryTotal, total);
}

TEST(DirectDrawTest, OnlyListedModesCanBeSetAndTheDesktopComesBack) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    SurfaceDesc mode;
    ASSERT_EQ(directDraw->GetDisplayMode(mode), Results::Ok);
    // With no window and no mode set, the desktop is reported as 1024x768 in 32 bits.
    // RestoreDisplayMode must lead back to this size.
    EXPECT_EQ(std::tie(mode.width, mode.height, mode.pixelFormat.bitCount), std::tuple(1024u, 768u, 32u));
    EXPECT_EQ(directDraw->SetDisplayMode(1000, 700, 32, 0, 0), Results::InvalidMode);
    // The size and depth are the same as in the accepted call below; the refresh rate of 60 alone
    // makes this mode invalid. Zero leaves the rate to the display.
    EXPECT_EQ(directDraw->SetDisplayMode(800, 600, 16, 60, 0), Results::InvalidMode);
    ASSERT_EQ(directDraw->SetDisplayMode(800, 600, 16, 0, 0), Results::Ok);
    ASSERT_EQ(directDraw->GetDisplayMode(mode), Results::Ok);
    EXPECT_EQ(std::tie(mode.width, mode.height, mode.pixelFormat.bitCount), std::tuple(800u, 600u, 16u));
    // A green mask of 0x07E0 has six bits, which tells 5-6-5 apart from the 5-5-5 layouts that are
    // also 16 bits wide.
    EXPECT_EQ(mode.pixelFormat.greenMask, 0x07E0u);
    ASSERT_EQ(directDraw->RestoreDisplayMode(), Results::Ok);
    ASSERT_EQ(directDraw->GetDisplayMode(mode), Results::Ok);
    EXPECT_EQ(mode.width, 1024u);

    Ref<DirectDraw> fresh;
    ASSERT_EQ(DirectDraw::Create(nullptr, fresh), Results::Ok);
    // The mode is one that was accepted above, so the refusal comes from the missing cooperative
    // level and not from the mode.
    EXPECT_EQ(fresh->SetDisplayMode(800, 600, 16, 0, 0), Results::NoCooperativeLevel);
}

TEST(DirectDrawTest, CooperativeLevelsMustBeOneOrTheOther) {
    Ref<DirectDraw> directDraw;
    ASSERT_EQ(DirectDraw::Create(nullptr, directDraw), Results::Ok);
    // Normal excludes both Exclusive and FullScreen, and Exclusive can't stand without FullScreen.
    // The last pair is refused here with a null window, while kFullScreenLevel, which contains the
    // same two flags, is accepted in FullScreenTest, where a window is passed.
    for (const uint32_t flags : {0u, CooperativeFlag::Normal | CooperativeFlag::Exclusive, CooperativeFlag::Exclusive,
                                 CooperativeFlag::FullScreen | CooperativeFlag::Normal,
                                 CooperativeFlag::FullScreen | CooperativeFlag::Exclusive}) {
        EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, flags), Results::InvalidParams) << flags;
    }
    EXPECT_EQ(directDraw->SetCooperativeLevel(nullptr, testing::kWindowedLevel), Results::Ok);
    EXPECT_EQ(directDraw->TestCooperativeLevel(), Results::Ok);
}

TEST(DirectDrawTest, SurfaceRequestsThatCannotBeMetAreRefused) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    // Takes the description by value, so each case alters its own copy and plain stays valid for
    // the next one.
    const auto change = [](SurfaceDesc desc, auto how) {
        how(desc);
        return desc;
    };
    const SurfaceDesc plain = Describe(16, 16, PixelLayout::R5G6B5, SurfaceCap::SystemMemory);
    struct Case {
        SurfaceDesc desc;
        Result result;
    };
    // Each case departs from a valid 16x16 system-memory surface, so the expected result can be
    // traced to that departure. The last one fails because it keeps the size and format flags: a
    // primary surface takes both from the display, and DescribePrimary sets just the caps.
    const std::vector<Case> cases{
        {change(plain, [](SurfaceDesc& d) { d.width = 0; }), Results::InvalidParams},
        {change(plain, [](SurfaceDesc& d) { d.height = kMaxSurfaceSide + 1; }), Results::InvalidParams},
        {change(plain, [](SurfaceDesc& d) { d.flags &= ~DescFlag::Height; }), Results::InvalidParams},
        {change(plain, [](SurfaceDesc& d) { d.pixelFormat.flags |= PixelFormatFlag::FourCC; }),
         Results::InvalidPixelFormat},
        {change(plain, [](SurfaceDesc& d) { d.caps.caps = SurfaceCap::ZBuffer; }), Results::InvalidPixelFormat},
        {change(plain, [](SurfaceDesc& d) { d.pixelFormat = FormatOf(PixelLayout::D16); }),
         Results::InvalidPixelFormat},
        {change(plain,
                [](SurfaceDesc& d) {
                    d.caps.caps = SurfaceCap::ZBuffer;
                    // Without the flag an ordinary surface falls back to the display's format, as
                    // the end of this test shows. A depth buffer has no such fallback and is
                    // refused.
                    d.flags &= ~DescFlag::PixelFormat;
                }),
         Results::InvalidPixelFormat},
        {change(plain,
                [](SurfaceDesc& d) {
                    d.caps.caps = SurfaceCap::Device3D;
                    d.pixelFormat = FormatOf(PixelLayout::P8);
                }),
         Results::InvalidPixelFormat},
        {change(plain, [](SurfaceDesc& d) { d.caps.caps = SurfaceCap::Texture | SurfaceCap::MipMap; }),
         Results::InvalidCaps},
        {change(plain,
                [](SurfaceDesc& d) {
                    d.caps.caps = SurfaceCap::Texture | SurfaceCap::MipMap | SurfaceCap::Complex;
                    d.flags |= DescFlag::MipMapCount;
                    // A 16x16 surface has five levels, 16, 8, 4, 2 and 1, so a sixth can't exist.
                    d.mipMapCount = 6;
                }),
         Results::InvalidParams},
        {change(plain,
                [](SurfaceDesc& d) {
                    d.flags |= DescFlag::MipMapCount;
                    // Two levels need the mip caps that plain lacks, hence InvalidCaps rather than
                    // InvalidParams. A count of 1 is accepted without them further down.
                    d.mipMapCount = 2;
                }),
         Results::InvalidCaps},
        {change(plain, [](SurfaceDesc& d) { d.caps.caps = SurfaceCap::BackBuffer; }), Results::InvalidCaps},
        {change(plain, [](SurfaceDesc& d) { d.caps.caps = SurfaceCap::Primary; }), Results::InvalidParams},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Ref<Surface> surface;
        EXPECT_EQ(directDraw->CreateSurface(cases[i].desc, surface), cases[i].result) << i;
        // A refused request must leave the reference empty as well as return its code.
        EXPECT_FALSE(surface) << i;
    }
    SurfaceDesc flat = change(plain, [](SurfaceDesc& d) {
        d.flags |= DescFlag::MipMapCount;
        d.mipMapCount = 1;
        d.flags &= ~DescFlag::PixelFormat;
    });
    Ref<Surface> surface;
    EXPECT_EQ(directDraw->CreateSurface(flat, surface), Results::Ok) << "a count of 1 needs no mip caps";
    SurfaceDesc got;
    surface->GetSurfaceDesc(got);
    EXPECT_EQ(got.pixelFormat, FormatOf(PixelLayout::X8R8G8B8)) << "no format: the display's";
}

TEST(DirectDrawTest, ThePrimarySurfaceNeedsACooperativeLevelAndIsOnlyOne) {
    Ref<DirectDraw> directDraw;
    ASSERT_EQ(DirectDraw::Create(nullptr, directDraw), Results::Ok);
    SurfaceDesc desc = testing::DescribePrimary();
    Ref<Surface> primary;
    // The same description succeeds two lines later, once a level is set, which ties the refusal
    // to the missing level.
    EXPECT_EQ(directDraw->CreateSurface(desc, primary), Results::NoCooperativeLevel);
    ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, CooperativeFlag::Normal), Results::Ok);
    ASSERT_EQ(directDraw->CreateSurface(desc, primary), Results::Ok);
    SurfaceDesc got;
    primary->GetSurfaceDesc(got);
    EXPECT_EQ(std::tie(got.width, got.height, got.pixelFormat.bitCount), std::tuple(1024u, 768u, 32u));
    Ref<Surface> second;
    EXPECT_EQ(directDraw->CreateSurface(desc, second), Results::PrimaryExists);
    SurfaceDesc lock;
    // A primary surface made without a window can be described but not locked for direct access to
    // its pixels.
    EXPECT_EQ(primary->Lock(nullptr, lock, LockFlag::Wait), Results::Unsupported);

    desc.flags |= DescFlag::BackBufferCount;
    desc.backBufferCount = 1;
    desc.caps.caps |= SurfaceCap::Flip | SurfaceCap::Complex | SurfaceCap::Device3D;
    // Dropping the reference ends the first primary surface. While it lived, the request below
    // could be refused with PrimaryExists, which would hide the refusal for the missing exclusive
    // mode.
    primary.Reset();
    EXPECT_EQ(directDraw->CreateSurface(desc, primary), Results::NoExclusiveMode);
}

TEST(DirectDrawTest, EnumeratesExistingSurfacesAndCreatableFormats) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> primary = testing::MakePrimary(*directDraw);
    const Ref<Surface> other = testing::MakeSurface(*directDraw, 4, 4, PixelLayout::R5G6B5);

    // Raw pointers suffice for comparing identities, because primary and other keep their surfaces
    // alive to the end of the test.
    std::vector<Surface*> found;
    const SurfaceDesc primaries = testing::DescribePrimary();
    ASSERT_EQ(directDraw->EnumSurfaces(EnumSurfacesFlag::DoesExist | EnumSurfacesFlag::Match, &primaries,
                                       [&](Ref<Surface> surface, const SurfaceDesc&) {
                                           found.push_back(surface.Get());
                                           return true;
                                       }),
              Results::Ok);
    EXPECT_THAT(found, ElementsAre(primary.Get()));
    found.clear();
    directDraw->EnumSurfaces(EnumSurfacesFlag::DoesExist | EnumSurfacesFlag::All, nullptr,
                             [&](Ref<Surface> surface, const SurfaceDesc&) {
                                 found.push_back(surface.Get());
                                 return true;
                             });
    // Surfaces are reported in the order they were created, the primary first here.
    EXPECT_THAT(found, ElementsAre(primary.Get(), other.Get()));

    SurfaceDesc cameraTextures;
    cameraTextures.flags = DescFlag::Caps;
    cameraTextures.caps.caps = SurfaceCap::Texture | SurfaceCap::Device3D | SurfaceCap::SystemMemory;
    // LayoutOf gives an empty optional for a format it doesn't know. Keeping the optionals makes
    // such a format show up as a mismatch in the list instead of being read unchecked.
    std::vector<std::optional<PixelLayout>> creatable;
    ASSERT_EQ(directDraw->EnumSurfaces(EnumSurfacesFlag::CanBeCreated | EnumSurfacesFlag::Match, &cameraTextures,
                                       [&](Ref<Surface> surface, const SurfaceDesc& format) {
                                           // Creatable formats come as descriptions alone. No
                                           // surface is made for them, so the callback must not
                                           // use its first argument in this mode.
                                           EXPECT_FALSE(surface);
                                           creatable.push_back(LayoutOf(format.pixelFormat));
                                           return true;
                                       }),
              Results::Ok);
    EXPECT_THAT(creatable,
                ElementsAre(PixelLayout::R5G6B5, PixelLayout::X1R5G5B5, PixelLayout::A1R5G5B5, PixelLayout::A4R4G4B4,
                            PixelLayout::R8G8B8, PixelLayout::X8R8G8B8, PixelLayout::A8R8G8B8));
    // A search for creatable formats needs a description to match against. All with a null
    // description is valid for existing surfaces, as above, but not here.
    EXPECT_EQ(directDraw->EnumSurfaces(EnumSurfacesFlag::CanBeCreated | EnumSurfacesFlag::All, nullptr,
                                       [](Ref<Surface>, const SurfaceDesc&) { return true; }),
              Results::InvalidParams);
}

TEST(DirectDrawTest, TheGammaRampBelongsToThePrimarySurface) {
    const Ref<DirectDraw> directDraw = OpenWithoutWindow();
    const Ref<Surface> primary = testing::MakePrimary(*directDraw);
    const Ref<Surface> plain = testing::MakeSurface(*directDraw, 4, 4, PixelLayout::R5G6B5);
    Ref<GammaControl> control;
    EXPECT_EQ(plain->GetGammaControl(control), Results::NoInterface);
    ASSERT_EQ(primary->GetGammaControl(control), Results::Ok);
    GammaRamp ramp;
    ASSERT_EQ(control->GetGammaRamp(0, ramp), Results::Ok);
    EXPECT_EQ(ramp, GammaRamp::Identity());
    // Ramp entries span 16 bits, so the identity maps the top level 255 to 65535 and not to 255.
    EXPECT_EQ(ramp.red[255], 65535);
    // Changing a single entry of one channel makes the comparison below fail if channels are mixed
    // up or the ramp is ignored.
    ramp.green[10] = 7;
    ASSERT_EQ(control->SetGammaRamp(0, ramp), Results::Ok);
    GammaRamp back;
    ASSERT_EQ(control->GetGammaRamp(0, back), Results::Ok);
    EXPECT_EQ(back, ramp);
}

TEST(PaletteTest, EntriesKeepTheirFlagsByte) {
    std::vector<PaletteEntry> entries(16);
    for (uint8_t i = 0; i < 16; ++i) {
        // The four bytes differ between entries, and the flags run from 255 down to 240, so a
        // swapped field or a cleared flags byte would show when they are read back.
        entries[i] = {i, static_cast<uint8_t>(i * 2), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i)};
    }
    Ref<Palette> palette;
    ASSERT_EQ(Palette::Create(PaletteFlag::Bits4 | PaletteFlag::Alpha, entries, palette), Results::Ok);
    std::vector<PaletteEntry> read(16);
    ASSERT_EQ(palette->GetEntries(0, read), Results::Ok);
    EXPECT_EQ(read, entries);
    uint32_t caps = 0;
    ASSERT_EQ(palette->GetCaps(caps), Results::Ok);
    EXPECT_EQ(caps, PaletteFlag::Bits4 | PaletteFlag::Alpha);

    const std::vector<PaletteEntry> two{{9, 9, 9, 0x01}, {8, 8, 8, 0xFE}};
    // The version must grow when entries change, so a holder of the palette can tell that its
    // colours are no longer the ones it saw.
    const uint32_t version = palette->Version();
    ASSERT_EQ(palette->SetEntries(14, two), Results::Ok);
    EXPECT_GT(palette->Version(), version);
    std::vector<PaletteEntry> tail(2);
    ASSERT_EQ(palette->GetEntries(14, tail), Results::Ok);
    EXPECT_EQ(tail, two);
    // Two entries from 14 fill slots 14 and 15 exactly. From 15 they would need slot 16, one past
    // the end, and the call is refused.
    EXPECT_EQ(palette->SetEntries(15, two), Results::InvalidParams);
    // The start is checked even when nothing is to be read: 17 lies beyond a palette of 16, so an
    // empty span doesn't make the call valid.
    EXPECT_EQ(palette->GetEntries(17, std::span<PaletteEntry>{}), Results::InvalidParams);
}

TEST(PaletteTest, SizesMustMatchTheFlags) {
    Ref<Palette> palette;
    const std::vector<PaletteEntry> sixteen(16);
    const std::vector<PaletteEntry> all(256);
    // The flags must name one size and the entries must match it. Here 8 bits call for 256 entries
    // but 16 are given; the next two calls name two sizes and none.
    EXPECT_EQ(Palette::Create(PaletteFlag::Bits8 | PaletteFlag::Allow256, sixteen, palette), Results::InvalidParams);
    EXPECT_EQ(Palette::Create(PaletteFlag::Bits4 | PaletteFlag::Bits8, all, palette), Results::InvalidParams);
    EXPECT_EQ(Palette::Create(0, all, palette), Results::InvalidParams);
    EXPECT_EQ(Palette::Create(PaletteFlag::Allow256 | PaletteFlag::Bits8, all, palette), Results::Ok);
    EXPECT_EQ(palette->Size(), 256u);
}

} // namespace
} // namespace platform::ddraw
