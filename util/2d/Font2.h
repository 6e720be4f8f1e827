#pragma once

#include "platform/ddraw/RefCounted.h"
#include "util/2d/GlyphAtlas.h"
#include "util/Object.h"

#include <cstdint>
#include <map>

namespace platform::ddraw {
class Surface;
}
namespace platform::d3d {
class Device;
class VertexBuffer;
} // namespace platform::d3d

namespace QN_Util {

// The font of all on-screen text. One font per face, size and style: the characters 32 to 255 of code page 1252
// drawn once into a glyph atlas (one 16-bit texture whose alpha is the glyphs' coverage), with a table of where
// each lies; text is then drawn as textured quads from the font's vertex buffer, in batches. Every live font is in
// the manager's list, so that asking again for the same face, size and style gives the same font; the list holds no
// reference, and a font leaves it when its last holder releases it. Its atlas, vertex buffer and state blocks belong
// to the device lent to the 2D layer (util/2d/LentDevice.h): they go when that device goes back, and the first draw on
// the next device makes them again.
class Font2 : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Font2"};

    static constexpr std::int32_t kStylePlain = 0;
    static constexpr std::int32_t kStyleBold = 0x1;
    static constexpr std::int32_t kStyleItalic = 0x2;
    // The text takes part in the depth test.
    static constexpr std::int32_t kStyleDepthTest = 0x4;

    // Draw flags: centre the text on the point (both ways); end it at x (unless centred); linear filtering.
    static constexpr std::int32_t kDrawCentre = 0x1;
    static constexpr std::int32_t kDrawRight = 0x2;
    static constexpr std::int32_t kDrawLinear = 0x8;

    // Six vertices a character, fifty characters a draw.
    static constexpr std::uint32_t kBatchVertices = 300;
    static constexpr std::int32_t kAtlasSide = 1024;
    static constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
    // The texture stage the atlas is drawn from.
    static constexpr std::uint32_t kGlyphStage = 0;

    // The shared font of the face, size and style, or a new one; null when the manager has no device or the atlas
    // cannot be made. The result carries no reference of its own.
    static Font2* Load(const String& face, std::int32_t size, std::int32_t style);

    Font2(const Font2&) = delete;
    Font2& operator=(const Font2&) = delete;
    ~Font2() override;

    const ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Text, in atlas pixels before scaling: the widest line, and as many line heights as lines (0 x 0 when empty).
    // Returns the height.
    std::int32_t MeasureText(const String& text, std::int32_t& width, std::int32_t& height) const;
    // Draws the text at (x, y), scaled, with the draw flags; line feeds start a new line. False for an empty text.
    // Only while a camera is being updated. Every state the font sets is as it was afterwards.
    bool DrawText(const String& text, std::int32_t x, std::int32_t y, float xScale, float yScale, std::int32_t flags);
    // The longest run of whole words from the start of the text that fits the width; a first word too wide for it is
    // cut to the longest part that fits, and always to at least one character, so that every split makes progress.
    void SplitLine(const String& text, float xScale, std::int32_t width, String& line, String& rest) const;
    // The text wrapped to the width, lines `firstLine` to `firstLine + lineCount - 1` drawn one below the other,
    // 1.75 x size apart.
    void DrawTextInBox(const String& text, std::int32_t x, std::int32_t y, float xScale, float yScale,
                       std::int32_t width, std::int32_t lineCount, std::int32_t firstLine, std::int32_t flags);
    // How many lines the text wraps to.
    std::int32_t CountLines(const String& text, float xScale, std::int32_t width) const;
    // Every glyph of the atlas, in code order, as a page of wrapped text at the top left of the screen.
    void DrawAllGlyphs();

    // The character's cell; the empty record when it has none.
    GlyphRecord Glyph(char16_t character) const;
    // The height of the space character's cell in atlas pixels.
    float LineHeight() const;

    const String& GetKey() const { return key_; }
    std::int32_t GetSize() const { return size_; }
    std::int32_t GetStyle() const { return style_; }
    std::int32_t GetAtlasWidth() const { return atlasWidth_; }
    std::int32_t GetAtlasHeight() const { return atlasHeight_; }
    float GetAtlasScale() const { return atlasScale_; }
    // Null from the going back of the device it was made on until the next draw.
    platform::ddraw::Surface* GetAtlas() const { return atlas_.Get(); }

    // Every font lets go of its atlas, vertex buffer and state blocks, as the device they were made on goes back.
    static void ReleaseDeviceObjects();

    // The colour of every vertex (ARGB); callers write it before drawing.
    std::uint32_t colour = kOpaqueWhite;

private:
    Font2(const String& face, const String& key, std::int32_t size, std::int32_t style);

    // The atlas, vertex buffer and state blocks on the lent device; false with the manager's line when one cannot be
    // made.
    bool MakeDeviceObjects();
    // Draws the glyphs into the atlas; false with the manager's line when it cannot.
    bool MakeAtlas();
    bool MakeVertexBuffer();
    void RecordStateBlocks();
    // The pen's start for the flags.
    void StartPen(const String& text, float xScale, float yScale, std::int32_t flags, float& penX, float& penY) const;

    String face_;
    String key_;
    std::int32_t size_;
    std::int32_t style_;
    String allGlyphs_;
    platform::ddraw::Ref<platform::ddraw::Surface> atlas_;
    platform::ddraw::Ref<platform::d3d::VertexBuffer> vertexBuffer_;
    std::int32_t atlasWidth_ = kAtlasSide;
    std::int32_t atlasHeight_ = kAtlasSide;
    float atlasScale_ = 1.0f;
    std::map<char16_t, GlyphRecord> glyphs_;
    std::uint32_t savedStateBlock_ = 0;
    std::uint32_t fontStateBlock_ = 0;
    // Released with their device: made again by the first draw with a device lent.
    bool deviceObjectsReleased_ = false;
    // The list's links hold no reference: a font leaves the list as it goes.
    Font2* previous_ = nullptr;
    Font2* next_ = nullptr;

    static Font2* newest_;
};

// Face, size in decimal, then " Bold", " Italic" and " Z-Enable" for the style bits set: "Tahoma20 Bold Italic".
String MakeFont2Key(const String& face, std::int32_t size, std::int32_t style);

// Run by the first Load: starts on the device lent to the 2D layer. False while none is lent.
bool InitFont2Manager();
// Stops drawing; fonts still alive keep their atlases. A later Load starts the manager again.
void ShutdownFont2Manager();
// The lent device while the manager runs; null before it starts, after it stops and while no device is lent.
platform::d3d::Device* Font2ManagerDevice();

} // namespace QN_Util
