/*
 * Keeps a surface's pixels in an OpenGL texture with its own framebuffer and moves them between
 * there and memory. Create makes and clears both objects; reads, fills and copies then go through
 * the framebuffer, while writes go to the texture. 32-bit colour travels straight between OpenGL
 * and the view, and other layouts pass through a temporary array of 32-bit words, converted pixel
 * by pixel. Binding, masks and scissor are set through the current GlContextState and are left as
 * the last operation set them.
 */
#include "platform/ddraw/GpuImage.h"

#include "platform/ddraw/PixelCodec.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlErrorScope.h"

#include <vector>

namespace platform::ddraw {
namespace {

using window::GlContextState;

// Layouts whose raw pixels are OpenGL's BGRA bytes already.
bool IsArgbWord(PixelLayout layout) {
    return layout == PixelLayout::A8R8G8B8 || layout == PixelLayout::X8R8G8B8;
}

// How depth values travel to and from OpenGL. 24-bit depth lives beside an unused stencil byte, which OpenGL moves
// as plain integers with the depth in the top 24 bits; 16-bit depth travels as 32-bit unsigned integers, which
// OpenGL scales exactly to and from 16 bits.
struct DepthTransfer {
    GLenum format;
    GLenum type;
};

DepthTransfer DepthTransferOf(PixelLayout layout) {
    return layout == PixelLayout::D16 ? DepthTransfer{GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}
                                      : DepthTransfer{GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
}

uint32_t DepthToGl(uint32_t value, PixelLayout layout) {
    if (layout == PixelLayout::D16) {
        // Repeating the 16 bits in both halves keeps the ends of the range exact: 0xFFFF becomes
        // 0xFFFFFFFF, which is depth 1, where a plain shift would fall short of it. DepthFromGl
        // takes the upper half back.
        return (value & 0xFFFF) << 16 | (value & 0xFFFF);
    }
    // Depth 0x123456 becomes 0x12345600, with the stencil byte 0.
    return (value & 0xFFFFFF) << 8;
}

uint32_t DepthFromGl(uint32_t value, PixelLayout layout) {
    return layout == PixelLayout::D16 ? value >> 16 : value >> 8;
}

GLenum DepthAttachmentOf(PixelLayout layout) {
    return layout == PixelLayout::D16 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
}

} // namespace

std::unique_ptr<GpuImage> GpuImage::Create(int32_t width, int32_t height, PixelLayout layout) {
    // Refused before any OpenGL object is made, so there is nothing to clean up on this path.
    if (IsPalettised(layout) || layout == PixelLayout::L8) {
        return nullptr;
    }
    window::GlErrorScope errors;
    GlContextState& gl = GlContextState::Current();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    gl.BindTexture(0, texture);
    // Only level 0 is ever given storage. The limit keeps the texture complete even when a sampler
    // object asks for a mipmapped filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const bool depth = IsDepth(layout);
    if (depth) {
        const GLint format = layout == PixelLayout::D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8;
        const DepthTransfer transfer = DepthTransferOf(layout);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, transfer.format, transfer.type, nullptr);
    } else {
        // Without alpha in the surface, blending that reads the destination's alpha finds 1, as it should.
        const GLint format = HasAlpha(layout) ? GL_RGBA8 : GL_RGB8;
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    }
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(framebuffer);
    if (depth) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, DepthAttachmentOf(layout), GL_TEXTURE_2D, texture, 0);
        // This framebuffer has no colour attachment. Draw and read buffers that still named one
        // could make it incomplete on some OpenGL versions.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    // From here the image owns both names, so the null returns below delete them through its
    // destructor.
    std::unique_ptr<GpuImage> image(new GpuImage(texture, framebuffer, layout));
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return nullptr;
    }
    // A new surface reads as zeros, as one in memory does.
    gl.Switch(GL_SCISSOR_TEST, false);
    // glClear obeys the scissor box and the write masks, so leftovers from earlier drawing could
    // keep parts of the new surface uncleared.
    gl.SetColourMask(true, true, true, true);
    gl.SetDepthMask(true);
    gl.SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    gl.SetClearDepth(0.0);
    glClear(depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    if (errors.Failed()) {
        return nullptr;
    }
    return image;
}

GpuImage::~GpuImage() {
    GlContextState& gl = GlContextState::Current();
    gl.DeleteFramebuffer(framebuffer_);
    gl.DeleteTexture(texture_);
}

void GpuImage::AttachDepth(const GpuImage* depth) {
    GlContextState::Current().BindDrawFramebuffer(framebuffer_);
    // Clears the depth and stencil points together before attaching. Otherwise a change from a
    // 24-bit buffer to a D16 one, which fills only the depth point, would leave the old texture
    // attached as stencil.
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (depth != nullptr) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, DepthAttachmentOf(depth->layout_), GL_TEXTURE_2D, depth->texture_,
                               0);
    }
}

void GpuImage::Read(const PixelView& view, const Rect& rect) const {
    if (rect.IsEmpty()) {
        return;
    }
    GlContextState& gl = GlContextState::Current();
    gl.BindReadFramebuffer(framebuffer_);
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    if (IsArgbWord(layout_)) {
        // The row length and the skips let view.bits stay the address of pixel (0, 0), while the
        // pixels land at the rectangle's own place in the view. Dividing the pitch by 4 turns
        // bytes into 32-bit pixels.
        gl.SetPackRows(view.pitch / 4, rect.left, rect.top);
        glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, view.bits);
        if (layout_ == PixelLayout::X8R8G8B8) {
            // The unused byte reads as 0 whatever OpenGL keeps there.
            for (int32_t y = rect.top; y < rect.bottom; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(view.Row(y));
                for (int32_t x = rect.left; x < rect.right; ++x) {
                    row[x] &= 0x00FFFFFF;
                }
            }
        }
        return;
    }
    // The words are packed with no gaps and start at the rectangle's corner: for a rectangle at
    // (10, 20), words[0] goes to pixel 10 of row 20.
    std::vector<uint32_t> words(static_cast<size_t>(width) * height);
    gl.SetPackRows(width, 0, 0);
    const bool depth = IsDepth(layout_);
    const DepthTransfer transfer =
        depth ? DepthTransferOf(layout_) : DepthTransfer{GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    glReadPixels(rect.left, rect.top, width, height, transfer.format, transfer.type, words.data());
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = view.Row(rect.top + y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t word = words[static_cast<size_t>(y) * width + x];
            // The pixel is encoded by layout_ and view.layout is not consulted, so the view's
            // memory has to be in the image's own layout.
            WritePixel(row, rect.left + x, layout_, depth ? DepthFromGl(word, layout_) : FromArgb(word, layout_));
        }
    }
}

void GpuImage::Write(const PixelView& view, const Rect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    GlContextState& gl = GlContextState::Current();
    // Replaces whatever texture was bound to unit 0.
    gl.BindTexture(0, texture_);
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    if (IsArgbWord(layout_)) {
        gl.SetUnpackRows(view.pitch / 4, rect.left, rect.top);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        view.bits);
        return;
    }
    // The reverse of the packed path in Read: pixels are decoded by layout_, widened to 32-bit
    // words and uploaded in one call.
    const bool depth = IsDepth(layout_);
    std::vector<uint32_t> words(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = view.Row(rect.top + y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = ReadPixel(row, rect.left + x, layout_);
            words[static_cast<size_t>(y) * width + x] = depth ? DepthToGl(value, layout_) : ToArgb(value, layout_);
        }
    }
    gl.SetUnpackRows(width, 0, 0);
    const DepthTransfer transfer =
        depth ? DepthTransferOf(layout_) : DepthTransfer{GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, width, height, transfer.format, transfer.type, words.data());
}

void GpuImage::FillColour(const Rect& rect, uint32_t argb) {
    if (rect.IsEmpty()) {
        return;
    }
    GlContextState& gl = GlContextState::Current();
    gl.BindDrawFramebuffer(framebuffer_);
    // The scissor box is what confines glClear to the rectangle. The test stays switched on
    // afterwards, so later clears and blits have to set it themselves, as Create and CopyFrom do.
    gl.Switch(GL_SCISSOR_TEST, true);
    gl.SetScissor({rect.left, rect.top, rect.Width(), rect.Height()});
    gl.SetColourMask(true, true, true, true);
    // Dividing by 255 maps 0xFF to exactly 1.0, and 0x80 to about 0.502, which an 8-bit channel
    // stores as 128 again.
    const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    gl.SetClearColour(channel(16), channel(8), channel(0), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
}

void GpuImage::CopyFrom(const GpuImage& source, const Rect& from, int32_t x, int32_t y) {
    if (from.IsEmpty()) {
        return;
    }
    GlContextState& gl = GlContextState::Current();
    gl.BindReadFramebuffer(source.framebuffer_);
    gl.BindDrawFramebuffer(framebuffer_);
    // A blit is clipped by the scissor box of the draw framebuffer, which FillColour may have left
    // on.
    gl.Switch(GL_SCISSOR_TEST, false);
    gl.SetColourMask(true, true, true, true);
    // Both rectangles have the same size, so nothing is scaled. Only colour is copied, and OpenGL
    // leaves the result undefined where the two areas overlap within one image.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, x, y, x + from.Width(), y + from.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace platform::ddraw
