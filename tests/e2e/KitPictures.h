#pragma once

#include "tests/e2e/GameProgram.h"
#include "tests/support/PictureOnScreen.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The main menu's page.
inline constexpr const char* kMainMenuPage = "menus/mainmenu/main_screen_tavo.bmp";

// Whether the screen shows the kit's picture of the file (named as on disk) with its top-left corner at (left, top),
// or the part of it given.
bool PictureAt(const Pixels& pixels, std::string_view file, int left, int top, testsupport::PicturePart part = {});
// Whether the operation map shows a battle's result marker (its file) with its top-left corner at (left, top): its
// upper right, which the ring of the battle to come on the same world, drawn over it, leaves clear.
bool ResultMarkerAt(const Pixels& pixels, std::string_view file, int left, int top);
// Whether a control shows at rest: as the page's picture, drawn with its top-left corner at (pageLeft, pageTop), shows
// the control's rectangle, which its lit picture (the file) covers from (left, top).
bool AtRestOn(const Pixels& pixels, std::string_view page, int pageLeft, int pageTop, std::string_view control,
              int left, int top);
// Whether the screen shows the picture stretched over the rectangle from (left, top) to (right, bottom) (an icon
// drawn into a rectangle of another shape).
bool PictureStretchedOver(const Pixels& pixels, std::string_view file, int left, int top, int right, int bottom);
// Which of the files' pictures the screen shows at (left, top): the index of the one shown most closely; -1 when the
// screen shows none of them there.
int WhichShown(const Pixels& pixels, const std::vector<std::string>& files, int left, int top);
// Pixels of the picture drawn from (left, top) that the screen shows: a picture cut short (a bar) counts only as far
// as it is drawn. Pixels the picture leaves black are not counted.
int PixelsOfPicture(const Pixels& pixels, std::string_view file, int left, int top);

// The quarter turns clockwise with which the screen shows a square picture (a battle map) in its square from (left,
// top); -1 when it shows it in none.
int TurnsShown(const Pixels& pixels, std::string_view file, int left, int top);

// Pixels of a marker's body in the rectangle: its picture's colour (datakit::kMarkerPictures) as the kit shades it
// along and across its band and the screen's 16-bit textures show it.
int MarkerPixels(const Pixels& pixels, std::uint32_t colour, int left = 0, int top = 0, int right = kWidth,
                 int bottom = kHeight);
// Pixels in the rectangle of a uniform's cloth (datakit::kUniformCloth) in any light: the cloth's shades, whatever the
// sun and the ambient make of its brightness, keep the proportions of its channels, which the ground, the sky and the
// markers do not share. A channel at its full brightness is light clipped (a marker's pale face), not cloth.
int UniformPixels(const Pixels& pixels, std::uint32_t cloth, int left, int top, int right, int bottom);
// How many of the markers' colours a frame shows more of (more than a few pixels more) in the rectangle than an earlier
// frame of the same view without markers: markers drawn since.
int MarkerColoursAdded(const Pixels& before, const Pixels& after, int left, int top, int right, int bottom);

} // namespace e2e
