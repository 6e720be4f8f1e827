/*
 * Makes the fonts for on-screen text and keeps the live ones in a linked list, keyed by face, size
 * and style, so that a repeated request finds the font already there. A new font has FontFace
 * measure and draw its glyphs, packs them into an atlas texture, then makes a vertex buffer and
 * two state blocks on the lent device. The atlas must come before the state blocks, which record
 * it as their texture. When the device goes back, the fonts drop these objects but keep their
 * glyph tables, so text can still be measured, and a later draw builds the objects again.
 */
#include "util/2d/Font2.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/FontFace.h"
#include "util/2d/LentDevice.h"
#include "util/2d/ScreenVertex.h"
#include "util/2d/TextureFlags.h"
#include "util/2d/TextureSurface.h"
#include "util/DebugLog.h"

#include <memory>
#include <vector>

namespace QN_Util {
namespace {

using namespace platform::d3d;
using platform::ddraw::Failed;
using platform::ddraw::LockFlag;
using platform::ddraw::Ref;
using platform::ddraw::SurfaceDesc;
using Tss = TextureStageState;

// Compared with GreaterEqual below: a pixel whose alpha, after the vertex colour's alpha is
// multiplied in, is under 8 of 255 is dropped, and so writes neither colour nor depth.
constexpr std::uint32_t kAlphaReference = 8;
// The glyphs come with the vertices' first coordinates; the stage after the glyphs' is off.
constexpr std::uint32_t kNextStage = Font2::kGlyphStage + 1;
constexpr std::uint32_t kFirstCoordinates = 0;
// Render states that switch something off or on, and the off values of two that count.
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kNoClipPlanes = 0;
constexpr std::uint32_t kNoVertexBlend = 0;

// Kept apart from whether a device is lent: Font2ManagerDevice needs both before it hands one out.
bool managerRunning = false;

String FontLine(const char* kind, const String& text) {
    return String("Font2 ") + kind + ": " + text;
}

} // namespace

Font2* Font2::newest_ = nullptr;

// The list search compares this key alone, so style bits other than these three do not make a
// separate font. Tahoma, 20 and style 0x5 give "Tahoma20 Bold Z-Enable".
String MakeFont2Key(const String& face, std::int32_t size, std::int32_t style) {
    String key = face + String::FromInt(size);
    if ((style & Font2::kStyleBold) != 0) {
        key += " Bold";
    }
    if ((style & Font2::kStyleItalic) != 0) {
        key += " Italic";
    }
    if ((style & Font2::kStyleDepthTest) != 0) {
        key += " Z-Enable";
    }
    return key;
}

// Run again by every Load and every rebuild, not just the first; the flag only keeps the log line
// from repeating. A failure leaves the flag as it was.
bool InitFont2Manager() {
    if (!managerRunning) {
        DebugLog(FontLine("Remark", "Initializing Font2 manager."));
    }
    // The atlas format is the texture manager's 16-bit format with more than one alpha bit, chosen by the same
    // rule from the same device, which may have been lent anew since.
    if (!InitTextureManager()) {
        return false;
    }
    managerRunning = true;
    return true;
}

void ShutdownFont2Manager() {
    DebugLog(FontLine("Remark", "Shutting down Font2 manager."));
    managerRunning = false;
}

Device* Font2ManagerDevice() {
    return managerRunning ? LentDevice() : nullptr;
}

// The manager is started before the list is searched, so even a font that already exists is not
// returned while the start fails.
Font2* Font2::Load(const String& face, std::int32_t size, std::int32_t style) {
    if (!InitFont2Manager()) {
        DebugLog(FontLine("Error", "Failed to get render target during load."));
        return nullptr;
    }
    const String key = MakeFont2Key(face, size, style);
    for (Font2* font = newest_; font != nullptr; font = font->next_) {
        if (font->key_ == key) {
            DebugLog(FontLine("Remark", "Returning reference to existing font " + key + "."));
            return font;
        }
    }
    // Owned while it is built, so that a failure anywhere deletes it (and takes it out of the list).
    std::unique_ptr<Font2> font(new Font2(face, key, size, style));
    if (!font->MakeDeviceObjects()) {
        return nullptr;
    }
    return font.release();
}

Font2::Font2(const String& face, const String& key, std::int32_t size, std::int32_t style)
    : face_(face), key_(key), size_(size), style_(style) {
    // A new font goes in at the head, before its device objects exist; previous_ stays null for
    // the head, which the destructor relies on.
    next_ = newest_;
    if (newest_ != nullptr) {
        newest_->previous_ = this;
    }
    newest_ = this;
}

// A font without a predecessor is the head, so its successor becomes newest_; otherwise the
// predecessor is linked past it.
Font2::~Font2() {
    (previous_ != nullptr ? previous_->next_ : newest_) = next_;
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
    // Blocks left are the lent device's: those of a device that went back went with it.
    if (Device* device = LentDevice()) {
        for (const std::uint32_t block : {savedStateBlock_, fontStateBlock_}) {
            if (block != 0) {
                device->DeleteStateBlock(block);
            }
        }
    }
}

// Serves both a new font in Load and a released one in DrawText. The atlas size and scale start
// afresh here, because the next device may have other limits than the last.
bool Font2::MakeDeviceObjects() {
    if (!InitFont2Manager()) {
        return false;
    }
    Device& device = *LentDevice();
    // A device that cannot hold the whole atlas takes a smaller one, with the glyphs drawn smaller to fit.
    atlasWidth_ = atlasHeight_ = kAtlasSide;
    atlasScale_ = 1.0f;
    DeviceDesc caps;
    // With a widest texture of 256 the scale becomes 256 / 1024 = 0.25 and the atlas starts as 256
    // x 256. Only the width is looked at here; MakeAtlas checks the height limit when it needs
    // more rows.
    if (device.GetCaps(caps) == Results::Ok && caps.maxTextureWidth < static_cast<std::uint32_t>(kAtlasSide)) {
        atlasScale_ = static_cast<float>(caps.maxTextureWidth) / static_cast<float>(kAtlasSide);
        atlasWidth_ = atlasHeight_ = static_cast<std::int32_t>(caps.maxTextureWidth);
    }
    if (!MakeAtlas() || !MakeVertexBuffer()) {
        return false;
    }
    RecordStateBlocks();
    return true;
}

// Walks the whole list, since the fonts share one device. Without a lent device the block numbers
// are simply forgotten. The glyph table and atlas size are left alone, as measuring needs both.
void Font2::ReleaseDeviceObjects() {
    Device* device = LentDevice();
    for (Font2* font = newest_; font != nullptr; font = font->next_) {
        // Zero stands for no block. Clearing the numbers keeps the destructor from deleting blocks
        // of the same number on a later device.
        for (std::uint32_t* block : {&font->savedStateBlock_, &font->fontStateBlock_}) {
            if (device != nullptr && *block != 0) {
                device->DeleteStateBlock(*block);
            }
            *block = 0;
        }
        font->atlas_.Reset();
        font->vertexBuffer_.Reset();
        font->deviceObjectsReleased_ = true;
    }
}

bool Font2::MakeAtlas() {
    const bool bold = (style_ & kStyleBold) != 0;
    const bool italic = (style_ & kStyleItalic) != 0;
    // FontFace takes a positive em height, hence the minus sign, and raises anything below 1 to 1.
    const std::unique_ptr<FontFace> drawn =
        FontFace::Open(face_, -Font2RequestHeight(size_, atlasScale_), bold, italic);
    if (!drawn) {
        DebugLog(FontLine("Error", "No font to draw " + face_ + " with."));
        return false;
    }
    DebugLog(FontLine("Remark", "Drawing " + key_ + " with " + String(drawn->Source().family.c_str()) + " (" +
                                    String(drawn->Source().file.c_str()) + ")."));
    std::int32_t usedHeight = 0;
    // This pass only measures and places the cells; drawing waits until the atlas height is
    // settled, because the texture coordinates are divided by it.
    const std::vector<GlyphCell> cells =
        PackGlyphCells([&drawn](char16_t c, std::int32_t& w, std::int32_t& h) { return drawn->Extent(c, w, h); },
                       atlasWidth_, usedHeight);
    // Rows that would run past the bottom take a taller atlas, as tall as the device allows.
    DeviceDesc caps;
    const bool haveCaps = LentDevice()->GetCaps(caps) == Results::Ok;
    // Only the height doubles, so the cells keep the places they were packed at. With 1500 rows
    // used, 1024 becomes 2048 if the device allows it; without known limits the atlas does not
    // grow.
    while (usedHeight > atlasHeight_ && haveCaps &&
           static_cast<std::uint32_t>(atlasHeight_) * 2 <= caps.maxTextureHeight) {
        atlasHeight_ *= 2;
    }
    if (usedHeight > atlasHeight_) {
        DebugLog(FontLine("Error", "Glyphs of " + key_ + " do not fit the largest atlas."));
        return false;
    }
    atlas_ = CreateTextureSurface({atlasWidth_, atlasHeight_, TextureFlagRedAlpha, kSingleLevel, false});
    if (!atlas_) {
        DebugLog(FontLine("Error", "Failed to create surface during load."));
        return false;
    }
    // Starts as zeros, one 32-bit pixel per atlas pixel, so the gaps between cells stay empty.
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(atlasWidth_) * static_cast<std::size_t>(atlasHeight_));
    const auto width = static_cast<float>(atlasWidth_);
    const auto height = static_cast<float>(atlasHeight_);
    for (const GlyphCell& cell : cells) {
        drawn->DrawCell(cell.character, cell.x, cell.y, cell.width, cell.height, picture, atlasWidth_);
        // Edges are stored as fractions of the atlas, ready for the vertices: a cell at x 256, 16
        // wide, in a 1024 atlas runs from 0.25 to 0.265625. Measuring multiplies by the atlas size
        // again to get 16 back. A rebuild overwrites the old entries.
        glyphs_[cell.character] = {static_cast<float>(cell.x) / width, static_cast<float>(cell.y) / height,
                                   static_cast<float>(cell.x + cell.width) / width,
                                   static_cast<float>(cell.y + cell.height) / height};
    }
    SurfaceDesc locked;
    if (Failed(atlas_->Lock(nullptr, locked, LockFlag::Wait))) {
        DebugLog(FontLine("Error", "Failed to lock surface for write."));
        return false;
    }
    for (std::int32_t y = 0; y < atlasHeight_; ++y) {
        // The pitch is in bytes and may exceed two bytes times the width, so the row is found in
        // bytes before it is treated as 16-bit pixels.
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(locked.surface) +
                                                     static_cast<std::ptrdiff_t>(y) * locked.pitch);
        for (std::int32_t x = 0; x < atlasWidth_; ++x) {
            row[x] = AtlasPixel(picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(atlasWidth_) +
                                        static_cast<std::size_t>(x)]);
        }
    }
    atlas_->Unlock(nullptr);
    return true;
}

// Comes after the atlas, so a vertex buffer that exists tells DrawText that the atlas was made
// too.
bool Font2::MakeVertexBuffer() {
    Ref<Direct3D> direct3D;
    if (LentDevice()->GetDirect3D(direct3D) != Results::Ok || !direct3D) {
        DebugLog(FontLine("Error", "Failed to get D3D interface."));
        return false;
    }
    // Write-only suits GlyphBatch, which fills the buffer and does not read it back.
    const VertexBufferDesc desc{VertexBufferCap::WriteOnly, kScreenVertexFormat, kBatchVertices};
    if (direct3D->CreateVertexBuffer(desc, vertexBuffer_, 0) != Results::Ok || !vertexBuffer_) {
        DebugLog(FontLine("Error", "Failed to create vertex buffer."));
        return false;
    }
    return true;
}

// Both blocks list the same states, as a capture refreshes just the states its block contains. In
// savedStateBlock_ the values recorded here are overwritten by the capture in DrawText; what
// counts is which states are listed. A state the font newly sets must be added here, or it will
// not be restored after drawing.
void Font2::RecordStateBlocks() {
    Device& device = *LentDevice();
    for (std::uint32_t* block : {&savedStateBlock_, &fontStateBlock_}) {
        // Until EndStateBlock the calls are recorded, not applied to the device.
        device.BeginStateBlock();
        device.SetTexture(kGlyphStage, atlas_.Get());
        device.SetRenderState(RenderState::ZEnable, (style_ & kStyleDepthTest) != 0 ? kOn : kOff);
        device.SetRenderState(RenderState::AlphaBlendEnable, kOn);
        device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        device.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        device.SetRenderState(RenderState::AlphaTestEnable, kOn);
        device.SetRenderState(RenderState::AlphaRef, kAlphaReference);
        device.SetRenderState(RenderState::AlphaFunc, Compare::GreaterEqual);
        device.SetRenderState(RenderState::FillMode, Fill::Solid);
        // The quads in DrawText wind clockwise on the screen, so they survive this culling;
        // another vertex order there would hide the text.
        device.SetRenderState(RenderState::CullMode, Cull::CounterClockwise);
        device.SetRenderState(RenderState::StencilEnable, kOff);
        device.SetRenderState(RenderState::Clipping, kOn);
        device.SetRenderState(RenderState::EdgeAntialias, kOff);
        device.SetRenderState(RenderState::ClipPlaneEnable, kNoClipPlanes);
        device.SetRenderState(RenderState::VertexBlend, kNoVertexBlend);
        device.SetRenderState(RenderState::FogEnable, kOff);
        // Texture times vertex colour, for colour and alpha alike: the font's colour tints the
        // glyphs and its alpha fades them.
        device.SetTextureStageState(kGlyphStage, Tss::ColorOp, TextureOp::Modulate);
        device.SetTextureStageState(kGlyphStage, Tss::ColorArg1, TextureArg::Texture);
        device.SetTextureStageState(kGlyphStage, Tss::ColorArg2, TextureArg::Diffuse);
        device.SetTextureStageState(kGlyphStage, Tss::AlphaOp, TextureOp::Modulate);
        device.SetTextureStageState(kGlyphStage, Tss::AlphaArg1, TextureArg::Texture);
        device.SetTextureStageState(kGlyphStage, Tss::AlphaArg2, TextureArg::Diffuse);
        // Point sampling is the default; DrawText switches to linear after applying the block, and
        // the saved block undoes that as well, since both filters are listed.
        device.SetTextureStageState(kGlyphStage, Tss::MinFilter, MinFilter::Point);
        device.SetTextureStageState(kGlyphStage, Tss::MagFilter, MagFilter::Point);
        device.SetTextureStageState(kGlyphStage, Tss::MipFilter, MipFilter::None);
        device.SetTextureStageState(kGlyphStage, Tss::TexCoordIndex, kFirstCoordinates);
        device.SetTextureStageState(kGlyphStage, Tss::TextureTransformFlags, TextureTransformFlag::Disable);
        device.SetTextureStageState(kNextStage, Tss::ColorOp, TextureOp::Disable);
        device.SetTextureStageState(kNextStage, Tss::AlphaOp, TextureOp::Disable);
        device.EndStateBlock(*block);
    }
}

// A character without a cell gives the empty record instead of an error, so callers need no check
// of their own.
GlyphRecord Font2::Glyph(char16_t character) const {
    const auto found = glyphs_.find(character);
    return found != glyphs_.end() ? found->second : GlyphRecord{};
}

// FontFace reports the same height for every character, so the space can stand for a whole line.
// The fraction is turned back into atlas pixels.
float Font2::LineHeight() const {
    const GlyphRecord space = Glyph(u' ');
    return (space.vBottom - space.vTop) * static_cast<float>(atlasHeight_);
}

} // namespace QN_Util
