/*
 * Prints two lines of bitmap text straight into the camera's frame buffer. CreateBitmapFontOverlay
 * must come first: it loads the fonts, cuts them into glyph rasters and places the lines.
 * SaveOverlayBackground then copies the frame under the lines, and the print calls put that copy
 * back before drawing new glyphs. The rasters live in the one static `overlay`, which
 * DestroyBitmapFontOverlay frees and sets back to zero.
 */
#include "shell/BitmapFontOverlay.h"

#include "engine/core/camera/Camera.h"
#include "engine/core/raster/Raster.h"
#include "shell/MainCamera.h"
#include "shell/base/SharedState.h"

#include <cstring>

namespace shell {
namespace {

constexpr std::int32_t kFonts = 2;
constexpr std::int32_t kGlyphs = 256;
constexpr std::int32_t kGlyphSize = 8;
// Glyphs sit on a 9-pixel pitch from pixel (1, 1), 35 to a row.
constexpr std::int32_t kGlyphPitch = 9;
constexpr std::int32_t kGlyphsPerRow = 35;
constexpr std::int32_t kLineWidth = 800;
constexpr std::int32_t kLineHeight = 9;
constexpr std::int32_t kBottomLineRise = 10; // from the bottom of the screen to the bottom line
constexpr std::size_t kTextSize = 100;

constexpr const char* kFontFiles[kFonts] = {"font_gold.bmp", "font_silver.bmp"};
constexpr const char* kMaskFile = "font_mask.bmp";

enum LineId { BottomLine, UpperLine, kLines };

struct OverlayLine {
    std::int32_t x;
    std::int32_t y;
    engine::Raster* screenView; // the line's rectangle of the frame buffer
    engine::Raster* background; // what the frame held there when it was saved
};

struct Overlay {
    engine::Raster* fonts[kFonts];
    engine::Raster* glyphs[kFonts][kGlyphs];
    OverlayLine lines[kLines];
    char texts[kLines][kTextSize];
    bool failed;
};

// Starts zeroed, so destroying before the first creation finds only null pointers.
Overlay overlay{};

// Takes the pointer by reference and clears it, so a raster is not destroyed twice.
void Destroy(engine::Raster*& raster) {
    if (raster != nullptr) {
        engine::RasterDestroy(raster);
        raster = nullptr;
    }
}

// Without the overlay there is nothing to draw. Glyphs are drawn with their clear pixels left out; the frame's
// copies go whole, since a transparent draw would leave out its black and so fail to erase text printed over it.
void Render(engine::Raster* raster, std::int32_t x, std::int32_t y, bool whole = false) {
    if (raster == nullptr) {
        return;
    }
    if ((whole ? engine::RasterRenderFast(raster, x, y) : engine::RasterRender(raster, x, y)) == nullptr) {
        overlay.failed = true;
    }
}

bool CutGlyphs(std::int32_t font) {
    engine::Raster* picture = overlay.fonts[font];
    for (std::int32_t n = 0; n < kGlyphs; ++n) {
        // Glyph 36 is in column 1 of row 1, so its corner is at (10, 10). The 256 glyphs fill
        // eight rows, which needs a picture of at least 315 by 72 pixels.
        const engine::EngineRect rect{1 + kGlyphPitch * (n % kGlyphsPerRow), 1 + kGlyphPitch * (n / kGlyphsPerRow),
                                      kGlyphSize, kGlyphSize};
        engine::Raster*& glyph = overlay.glyphs[font][n];
        // Created without a size because it becomes a window onto the font picture. It is stored
        // in `overlay` before the check, so a failure part way still leaves it where the clean-up
        // finds it.
        glyph = engine::RasterCreate(0, 0, 0, picture->type);
        if (glyph == nullptr || engine::RasterSubRaster(glyph, picture, &rect) == nullptr) {
            return false;
        }
    }
    return true;
}

// `screenView` is a view into the frame buffer, while `background` has pixels of its own at the
// same depth. On failure the rasters made so far stay in `line` for the caller to destroy.
bool PlaceLine(OverlayLine& line, std::int32_t x, std::int32_t y, engine::Raster* frameBuffer) {
    line.x = x;
    line.y = y;
    const engine::EngineRect rect{x, y, kLineWidth, kLineHeight};
    line.screenView = engine::RasterCreate(0, 0, 0, engine::RasterTypeCamera);
    line.background = engine::RasterCreate(kLineWidth, kLineHeight, frameBuffer->depth, engine::RasterTypeCamera);
    return line.screenView != nullptr && line.background != nullptr &&
           engine::RasterSubRaster(line.screenView, frameBuffer, &rect) != nullptr;
}

// With `keep` at 0, a null or empty text still restores the background, and so clears the line.
void PrintLine(LineId id, const char* text, std::int32_t keep) {
    OverlayLine& line = overlay.lines[id];
    if (keep == 0) {
        Render(line.background, line.x, line.y, true);
    }
    // Copies at most 99 characters; the hundredth byte stays 0 from the zeroed `overlay`, which
    // ends a longer text. The drawing below uses the full text.
    std::strncpy(overlay.texts[id], text != nullptr ? text : "", kTextSize - 1);
    DrawBitmapText(line.x + kLineWidth / 2, line.y, text, kOverlaySilver, 1);
}

} // namespace

bool CreateBitmapFontOverlay() {
    DestroyBitmapFontOverlay();
    const engine::Camera* camera = TheCamera().GetEngineCamera();
    engine::Raster* frameBuffer = camera != nullptr ? camera->frameBuffer : nullptr;
    bool made = frameBuffer != nullptr;
    for (std::int32_t font = 0; made && font < kFonts; ++font) {
        overlay.fonts[font] = engine::RasterCreateFromImageFile(kFontFiles[font], kMaskFile);
        made = overlay.fonts[font] != nullptr && CutGlyphs(font);
    }
    // At 1024 by 768 the lines start at x 112, the bottom one at y 758 and the upper one at y 749.
    const std::int32_t x = (AppRecord.width - kLineWidth) / 2;
    const std::int32_t bottom = AppRecord.height - kBottomLineRise;
    made = made && PlaceLine(overlay.lines[BottomLine], x, bottom, frameBuffer) &&
           PlaceLine(overlay.lines[UpperLine], x, bottom - kLineHeight, frameBuffer);
    if (!made) {
        DestroyBitmapFontOverlay();
    }
    return made;
}

void DestroyBitmapFontOverlay() {
    for (std::int32_t font = 0; font < kFonts; ++font) {
        // The glyphs are views into the font picture, so they go before it.
        for (engine::Raster*& glyph : overlay.glyphs[font]) {
            Destroy(glyph);
        }
        Destroy(overlay.fonts[font]);
    }
    for (OverlayLine& line : overlay.lines) {
        Destroy(line.screenView);
        Destroy(line.background);
    }
    // Also clears the failure flag and the stored texts.
    overlay = {};
}

void SaveOverlayBackground() {
    for (const OverlayLine& line : overlay.lines) {
        if (line.background == nullptr) {
            continue;
        }
        // Makes the background raster the render target, so the screen view is drawn into it at
        // (0, 0). When the push fails there is nothing to pop, hence the `continue`.
        if (engine::RasterPushContext(line.background) == nullptr) {
            overlay.failed = true;
            continue;
        }
        Render(line.screenView, 0, 0, true);
        engine::RasterPopContext();
    }
}

void DrawBitmapText(std::int32_t x, std::int32_t y, const char* text, std::int32_t font, std::int32_t centred) {
    if (text == nullptr || text[0] == '\0' || font < 0 || font >= kFonts) {
        return;
    }
    const auto length = static_cast<std::int32_t>(std::strlen(text));
    if (centred == 1) {
        // Half the text's width: ten characters are 80 pixels wide, so an x of 512 becomes 472.
        x -= length * kGlyphSize / 2;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        // The cast keeps characters above 127 from becoming negative indices where char is signed:
        // byte 0xE9 picks glyph 233.
        Render(overlay.glyphs[font][static_cast<unsigned char>(text[i])], x + kGlyphSize * i, y);
    }
}

void PrintBottomLine(const char* text, std::int32_t keep) {
    PrintLine(BottomLine, text, keep);
}

void PrintUpperLine(const char* text, std::int32_t keep) {
    PrintLine(UpperLine, text, keep);
}

bool BitmapFontOverlayFailed() {
    return overlay.failed;
}

} // namespace shell
