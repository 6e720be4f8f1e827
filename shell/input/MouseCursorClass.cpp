/*
 * Loads a cursor picture and moves its destination rectangle to the mouse at every update, keeping
 * the size measured once at construction.
 */
#include "shell/input/MouseCursorClass.h"

#include "shell/base/PlatformOperations.h"
#include "shell/input/MouseState.h"

namespace shell {

MouseCursorClass::MouseCursorClass() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {
    picture = new QN_Util::Bitmap(kPictureName, kPictureFlags, QN_Util::String());
    if (picture->loaded) {
        width = picture->source.right - picture->source.left;
        height = picture->source.bottom - picture->source.top;
    }
    // The pointer the user sees is the system's.
    ShowMouseCursor(true);
}

MouseCursorClass::~MouseCursorClass() {
    picture.Reset();
    ShowMouseCursor(true);
}

void MouseCursorClass::Update(float /*step*/) {
    const MouseState* mouse = mouseState.Get();
    // Without an installed mouse the picture keeps its last place.
    if (!picture || mouse == nullptr) {
        return;
    }
    // The mouse position is the top left corner: at (100, 50) a 32 by 32 picture ends at (132,
    // 82).
    picture->destination = {mouse->mouseX, mouse->mouseY, mouse->mouseX + width, mouse->mouseY + height};
    picture->dirty = true;
}

} // namespace shell
