#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Bitmap.h"
#include "util/Installed.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace shell {

// The cursor picture kept on the mouse position every step, with the `hidden` flag the windows set by whether they
// want it. It draws nothing itself: the pointer the user sees is the system's.
class MouseCursorClass : public Renderable, public Updateable {
public:
    static constexpr std::int32_t kRenderPriority = 10001;
    static constexpr std::int32_t kUpdatePriority = 0;
    static constexpr const char* kName = "MouseCursorClass";
    static constexpr const char* kPictureName = "bayonet_cursor.bmp";
    static constexpr std::int32_t kPictureFlags = 8;

    // A picture that does not load leaves a cursor without one, and the program runs on.
    // Shows the system pointer.
    MouseCursorClass();
    // Releases the picture and shows the system pointer once more.
    ~MouseCursorClass() override;
    MouseCursorClass(const MouseCursorClass&) = delete;
    MouseCursorClass& operator=(const MouseCursorClass&) = delete;

    void Update(float step) override;
    void Render() override {}
    std::int32_t GetRenderKind() override { return 0; }

    QN_Util::RefPtr<QN_Util::Bitmap> picture;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hidden = true;
};

inline QN_Util::Installed<MouseCursorClass> mouseCursor;

} // namespace shell
