/*
 * Builds up to ten copies of the barn model that differ in their poster texture. The model file is
 * read from disk once and parsed anew from memory for each variant, so the clumps can be changed
 * independently. Each parsed clump then has its poster materials switched to the numbered picture.
 */
#include "world/buildings/BarnPosterVariant.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/material/Material.h"
#include "platform/fs/FileSystem.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ModelFiles.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr const char* kBarnModel = "models\\Buildings\\barn_b_01.dff";
constexpr const char* kPoster = "bldg_barn01_poster";
constexpr int kVariants = 10;

// A file that does not open gives an empty string, which the caller takes as no model.
std::string FileBytes(const char* name) {
    std::string bytes;
    if (const platform::fs::FilePtr file = platform::fs::OpenFile(name, "rb")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
            bytes.append(buffer, read);
        }
    }
    return bytes;
}

void UseVariantPoster(engine::Clump* clump, int variant) {
    // Variant 3 looks for "bldg_barn01_poster3".
    const std::string name = kPoster + std::to_string(variant);
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        const engine::MaterialList& materials = atomic->geometry->materials;
        for (std::int32_t i = 0; i < materials.count; ++i) {
            engine::Material* material = materials.materials[i];
            if (material->texture == nullptr || !engine::TextureNamesEqual(material->texture->name, kPoster)) {
                continue;
            }
            // If the numbered picture cannot be read, the material keeps the poster it came with.
            if (engine::EngineTexture* poster = engine::TextureRead(name.c_str(), nullptr)) {
                engine::MaterialSetTexture(material, poster);
                engine::TextureDestroy(poster);
            }
        }
    }
}

} // namespace

std::vector<engine::Clump*> MakeBarnPosterVariant() {
    std::vector<engine::Clump*> variants;
    const std::string image = FileBytes(kBarnModel);
    if (image.empty()) {
        return variants;
    }
    for (int variant = 1; variant <= kVariants; ++variant) {
        auto* start = static_cast<std::byte*>(engine::EngineMalloc(image.size()));
        if (start == nullptr) {
            // Out of memory ends the loop, and the variants made so far are still returned.
            break;
        }
        std::memcpy(start, image.data(), image.size());
        engine::StreamMemory block{start, static_cast<std::uint32_t>(image.size())};
        // A copy that does not parse is skipped, so the result can hold fewer than ten and an
        // index need not match its poster number.
        if (engine::Clump* clump = read_dff_from_memory(&block, 0)) {
            UseVariantPoster(clump, variant);
            variants.push_back(clump);
        }
    }
    return variants;
}
