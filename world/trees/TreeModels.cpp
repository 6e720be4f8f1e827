/*
 * Owns the mesh snapshots and textures of the tree species in one table, indexed by species and
 * level. LoadTreeModels fills it in ascending order, because a species that shares a texture takes
 * it from an entry loaded earlier. ReleaseTrees rebuilds the table from the names and count in the
 * tree settings, so those must be read first, while ClearTrees only empties it. Drawing code
 * borrows entries through TreeModel and TreeTexture.
 */
#include "world/trees/TreeModels.h"

#include "engine/world/atomic/Atomic.h"
#include "util/RefPtr.h"
#include "world/collide/MeshSnapshot.h"
#include "world/models/ModelFiles.h"
#include "world/trees/Trees.h"

#include <array>
#include <memory>

namespace {

// Leaf-flag pictures of tree crowns: the mip levels, black keyed out.
constexpr std::int32_t kTextureFlags = 74;
// Species 25 and above load only as far as the species count reaches.
constexpr std::int32_t kAlwaysLoaded = 25;

// Each source is its own source and never comes after a species that uses it: species 17 takes the
// texture of 13, which is loaded first. New entries must keep to this.
constexpr std::array<std::int32_t, kTreeSpecies> kTextureSources = {0,  0,  0,  3,  3,  5,  5,  7,  7,  9,  9,  11,
                                                                    11, 13, 13, 13, 13, 13, 18, 19, 20, 21, 22, 22,
                                                                    24, 25, 26, 26, 26, 26, 30, 31, 32, 33, 34, 35};

struct Species {
    std::array<std::unique_ptr<MeshSnapshot>, kTreeLevels> models;
    QN_Util::RefPtr<QN_Util::Texture> texture;
};

std::array<Species, kTreeSpecies> species;

void FreeSpecies() {
    for (Species& entry : species) {
        entry.texture.Reset();
        for (std::unique_ptr<MeshSnapshot>& model : entry.models) {
            model.reset();
        }
    }
}

platform::d3d::Material DefaultTreeMaterial() {
    platform::d3d::Material material;
    material.diffuse = {0.75f, 0.75f, 0.75f, 1.0f};
    material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.specular = {0.0f, 0.0f, 0.0f, 1.0f};
    material.emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    material.power = 0.0f;
    return material;
}

} // namespace

std::int32_t TreeTextureSource(std::int32_t number) {
    return kTextureSources[static_cast<std::size_t>(ClampSpecies(number))];
}

// Trees destroyed here are not placed again; that takes another BuildTreesFromChunk.
void ReleaseTrees() {
    if (TreeAlphaSort != 0) {
        return;
    }
    if (TreesLoaded()) {
        DestroyTrees();
    }
    FreeSpecies();
    TreeMaterial = DefaultTreeMaterial();
    LoadTreeModels();
    ClearTreeDrawList();
}

// Works whatever TreeAlphaSort says and loads nothing afterwards, unlike ReleaseTrees.
void ClearTrees() {
    if (TreesLoaded()) {
        DestroyTrees();
    }
    FreeSpecies();
    ClearTreeDrawList();
}

void LoadTreeModels() {
    for (std::int32_t number = 0; number < kTreeSpecies; ++number) {
        // With a count of 30, species 0 to 30 are tried and the loop stops at 31. A count below 25
        // still lets the first 25 load.
        if (number >= kAlwaysLoaded && TreeSpeciesCount < number) {
            break;
        }
        LoadTreeSpecies(number, TreeSpeciesNames[static_cast<std::size_t>(number)], TreeTextureSource(number));
    }
}

void LoadTreeSpecies(std::int32_t number, const std::string& name, std::int32_t source) {
    if (name.empty()) {
        return;
    }
    Species& entry = species[static_cast<std::size_t>(ClampSpecies(number))];
    for (std::int32_t level = 0; level < kTreeLevels; ++level) {
        const std::string path = "models\\trees\\" + name + "_" + std::to_string(level) + ".dff";
        engine::Clump* clump = read_dff_file(path.c_str(), nullptr);
        if (clump == nullptr) {
            continue;
        }
        std::unique_ptr<MeshSnapshot> snapshot = MeshSnapshot::FromClump(clump);
        // The clump serves only to make the snapshot, and is destroyed even when no snapshot came
        // of it.
        engine::ClumpDestroy(clump);
        if (snapshot != nullptr) {
            SetNormalsUp(*snapshot);
            entry.models[static_cast<std::size_t>(level)] = std::move(snapshot);
        }
    }
    if (number == source) {
        entry.texture =
            QN_Util::Texture::Load(QN_Util::String((name + ".bmp").c_str()), kTextureFlags, QN_Util::String());
    } else {
        // Null if the source species has no texture, for example because its name was empty.
        entry.texture = species[static_cast<std::size_t>(ClampSpecies(source))].texture;
    }
}

void SetNormalsUp(MeshSnapshot& snapshot) {
    // Lit from above whatever the model's shape, so a crown is as bright on every side.
    snapshot.SetNormals(0.0f, 1.0f, 0.0f);
}

// Numbers out of range are refused, not clamped, so a bad level draws nothing instead of another
// model. The table keeps ownership: the pointer ends when the species are freed or that slot is
// loaded again.
const MeshSnapshot* TreeModel(std::int32_t number, std::int32_t level) {
    if (number < 0 || number >= kTreeSpecies || level < 0 || level >= kTreeLevels) {
        return nullptr;
    }
    return species[static_cast<std::size_t>(number)].models[static_cast<std::size_t>(level)].get();
}

QN_Util::Texture* TreeTexture(std::int32_t number) {
    if (number < 0 || number >= kTreeSpecies) {
        return nullptr;
    }
    return species[static_cast<std::size_t>(number)].texture.Get();
}
