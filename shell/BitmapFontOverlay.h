#pragma once

#include <cstdint>

namespace shell {

// Two status lines of 8 by 8 bitmap text at the foot of the screen, in gold or silver glyphs, each printed over a
// copy of the frame that lay under it. Nothing in the game shows it.

constexpr std::int32_t kOverlayGold = 0;
constexpr std::int32_t kOverlaySilver = 1;

// Reads "font_gold.bmp" and "font_silver.bmp" (both masked by "font_mask.bmp") along the image path, cuts their
// glyphs and places the lines for the application's size on the main camera's frame buffer. False, with nothing
// kept, when a font or a raster cannot be made or there is no camera.
bool CreateBitmapFontOverlay();
void DestroyBitmapFontOverlay();

// Copies the frame under each line, to print over later: once the frame under the lines is complete.
void SaveOverlayBackground();
// Draws the text at (x, y) of the current render target, 8 pixels a character; `centred` 1 centres it on x. A font
// other than gold or silver draws nothing.
void DrawBitmapText(std::int32_t x, std::int32_t y, const char* text, std::int32_t font, std::int32_t centred);
// Prints the text in silver centred on the line; unless `keep` is set, the saved frame first erases what was there.
void PrintBottomLine(const char* text, std::int32_t keep);
void PrintUpperLine(const char* text, std::int32_t keep);

// Set when a render-target switch or a raster draw failed; the overlay carries on regardless.
bool BitmapFontOverlayFailed();

} // namespace shell
