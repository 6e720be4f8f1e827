/*
 * Loads a sky picture together with its optional mask and owns the resulting texture; since Read
 * releases the old one first, a failed read leaves the layer empty.
 */
#include "world/sky/SkyTexture.h"

#include "engine/core/texture/Texture.h"
#include "world/textures/TextureFolders.h"

bool SkyTexture::Read(const char* name) {
    Release();
    const std::string mask = SkyMaskName(name);
    // A missing mask only drops the alpha: the picture is read on its own.
    const bool maskFound = OpenTextureFile(mask.c_str()) != nullptr;
    texture_ = engine::TextureRead(name, maskFound ? mask.c_str() : nullptr);
    return texture_ != nullptr;
}

void SkyTexture::Release() {
    if (texture_ != nullptr) {
        engine::TextureDestroy(texture_);
        // Clearing the pointer makes a repeated Release, such as the destructor's, do nothing.
        texture_ = nullptr;
    }
}

std::string SkyMaskName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t folder = name.find_last_of("\\/");
    // A dot inside a folder name is no extension: "sky.d/cloud" gives "sky.d/cloudMask.bmp".
    const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
    return name.substr(0, hasExtension ? dot : name.size()) + "Mask.bmp";
}
