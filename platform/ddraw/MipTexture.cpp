/*
 * Builds one RGBA texture for a mip chain and fills it level by level. Construction touches no
 * OpenGL; the first Upload calls Make, which gives storage to the whole chain, and later uploads
 * only replace pixels. The Surface pointers in levels_ are not owned, but their number fixes the
 * level count.
 */
#include "platform/ddraw/MipTexture.h"

#include "platform/ddraw/PixelCodec.h"
#include "platform/window/GlContextState.h"

#include <algorithm>

namespace platform::ddraw {

MipTexture::MipTexture(int32_t width, int32_t height, uint32_t levels)
    : width_(width), height_(height), levels_(levels, nullptr) {}

MipTexture::~MipTexture() {
    if (name_ != 0) {
        window::GlContextState::Current().DeleteTexture(name_);
    }
}

void MipTexture::Make(window::GlContextState& gl) {
    glGenTextures(1, &name_);
    gl.BindTexture(0, name_);
    const auto last = static_cast<GLint>(levels_.size()) - 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limiting sampling to the levels that exist keeps a chain that stops short of 1x1 complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, last > 0 ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (GLint level = 0; level <= last; ++level) {
        // Each level halves the size but not below 1: an 8x2 texture with three levels gets 8x2,
        // 4x1 and 2x1.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, width_ >> level), std::max(1, height_ >> level), 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
}

void MipTexture::Upload(uint32_t level, const PixelView& view) {
    window::GlContextState& gl = window::GlContextState::Current();
    if (name_ == 0) {
        Make(gl);
    }
    gl.BindTexture(0, name_);
    const auto glLevel = static_cast<GLint>(level);
    if (view.layout == PixelLayout::A8R8G8B8) {
        gl.SetUnpackRows(view.pitch / 4, 0, 0);
        // The view's size is used as it stands, so it has to match the size Make gave this level.
        glTexSubImage2D(GL_TEXTURE_2D, glLevel, 0, 0, view.width, view.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        view.bits);
        return;
    }
    // Everything else is widened first, X8R8G8B8 included: its unused byte must sample as opaque alpha.
    std::vector<uint32_t> words(static_cast<size_t>(view.width) * view.height);
    for (int32_t y = 0; y < view.height; ++y) {
        const uint8_t* row = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x) {
            words[static_cast<size_t>(y) * view.width + x] =
                ToArgb(ReadPixel(row, x, view.layout), view.layout, view.palette);
        }
    }
    gl.SetUnpackRows(view.width, 0, 0);
    glTexSubImage2D(GL_TEXTURE_2D, glLevel, 0, 0, view.width, view.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    words.data());
}

} // namespace platform::ddraw
