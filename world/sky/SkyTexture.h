#pragma once

#include <string>

namespace engine {
struct EngineTexture;
}

// One engine texture the sky holds a reference to, read with the mask file that goes with its name when there is
// one.
class SkyTexture {
public:
    SkyTexture() = default;
    SkyTexture(const SkyTexture&) = delete;
    SkyTexture& operator=(const SkyTexture&) = delete;
    ~SkyTexture() { Release(); }

    // Lets go of the texture held, then reads `name`: true when it was read.
    bool Read(const char* name);
    void Release();

    engine::EngineTexture* Get() const { return texture_; }
    explicit operator bool() const { return texture_ != nullptr; }

private:
    engine::EngineTexture* texture_ = nullptr;
};

// "<name without its extension>Mask.bmp": the picture whose brightness is a sky texture's alpha.
std::string SkyMaskName(const std::string& name);
