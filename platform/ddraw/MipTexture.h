#pragma once

#include "platform/ddraw/PixelView.h"
#include "platform/window/Gl.h"

#include <cstdint>
#include <vector>

namespace platform::window {
class GlContextState;
}

namespace platform::ddraw {

class Surface;

// The OpenGL texture of a texture surface, shared by the levels of its mip chain. Levels go up as A8R8G8B8 (the
// surface's own layout widened, palettes looked up), so that every layout samples with the same exact values.
class MipTexture {
public:
    MipTexture(int32_t width, int32_t height, uint32_t levels);
    ~MipTexture();
    MipTexture(const MipTexture&) = delete;
    MipTexture& operator=(const MipTexture&) = delete;

    // 0 until the first upload.
    GLuint Name() const { return name_; }
    uint32_t LevelCount() const { return static_cast<uint32_t>(levels_.size()); }

    // The surfaces of the chain, which tell when they join and leave; null for a level already gone.
    void Join(uint32_t level, Surface* surface) { levels_[level] = surface; }
    void Leave(uint32_t level) { levels_[level] = nullptr; }
    Surface* Level(uint32_t level) const { return levels_[level]; }

    // Replaces the pixels of `level` with the whole of `view`, making the texture first when there is none.
    void Upload(uint32_t level, const PixelView& view);

private:
    void Make(window::GlContextState& gl);

    int32_t width_;
    int32_t height_;
    std::vector<Surface*> levels_;
    GLuint name_ = 0;
};

} // namespace platform::ddraw
