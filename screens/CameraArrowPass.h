#pragma once

namespace QN_Util {
class Texture;
}

namespace screens {

// Draws the jump map's camera arrow straight on the device: a 16 x 16 textured square whose corner (0, 0) sits on
// the screen pixel (x, y), turned by `degrees` about the downward axis, blended by its texture's alpha, without depth
// test, depth write or culling. Every state it sets is as it found it afterwards, the cull mode included. Nothing
// without a device or a surface.
void DrawCameraArrow(QN_Util::Texture& texture, float x, float y, float degrees);

} // namespace screens
