#pragma once

#include "platform/ddraw/PixelView.h"
#include "platform/ddraw/Rect.h"
#include "platform/window/Gl.h"

#include <cstdint>
#include <memory>

namespace platform::ddraw {

// The pixels of a surface that lives in OpenGL (render targets, back buffers, depth buffers): a texture and a
// framebuffer object, which the 3D device renders into and samples.
//
// Rows are stored top row first: OpenGL row 0 is the surface's row 0. The device therefore renders into these
// framebuffers upside down, sampling needs no flip, and presentation turns the picture the right way up.
class GpuImage {
public:
    // Null when OpenGL cannot make the texture or a complete framebuffer. Palettised and luminance layouts have no
    // OpenGL form here.
    static std::unique_ptr<GpuImage> Create(int32_t width, int32_t height, PixelLayout layout);
    ~GpuImage();
    GpuImage(const GpuImage&) = delete;
    GpuImage& operator=(const GpuImage&) = delete;

    GLuint Texture() const { return texture_; }
    GLuint Framebuffer() const { return framebuffer_; }

    // Makes `depth` the depth buffer of this colour image's framebuffer; null removes it.
    void AttachDepth(const GpuImage* depth);

    // Reads `rect` into the same rectangle of `view`, converted to the view's layout.
    void Read(const PixelView& view, const Rect& rect) const;
    // Writes the `rect` of `view` into the image.
    void Write(const PixelView& view, const Rect& rect);
    // Sets every pixel of `rect` of a colour image to the A8R8G8B8 colour `argb`.
    void FillColour(const Rect& rect, uint32_t argb);
    // Copies `from` of `source` to this image at (`x`, `y`), pixel for pixel.
    void CopyFrom(const GpuImage& source, const Rect& from, int32_t x, int32_t y);

private:
    GpuImage(GLuint texture, GLuint framebuffer, PixelLayout layout)
        : texture_(texture), framebuffer_(framebuffer), layout_(layout) {}

    GLuint texture_;
    GLuint framebuffer_;
    PixelLayout layout_;
};

} // namespace platform::ddraw
