/*
 * Sorts translucent atomics so that they blend over what lies behind them. Registration marks them
 * once per clump, and InstallSortedDrawing routes their drawing through a callback here. During
 * the world render that callback draws opaque atomics at once, drops tree levels outside their
 * band and inserts translucent ones by distance. FreeTranslucentAtomics has to follow the render
 * to draw what was gathered. The lists hold plain pointers, so a clump must be unregistered before
 * its atomics are destroyed.
 */
#include "world/models/TranslucentAtomics.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/image/Image.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/material/Material.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "shell/base/SharedState.h"
#include "world/models/ClumpAtomics.h"
#include "world/trees/TreeSettings.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::int32_t kTreeLevelTag = 22;
constexpr float kNearestDistanceSquared = 25.0f;

struct SortedAtomic {
    engine::Atomic* atomic;
    float distanceSquared;
};

// The registered atomics last from one frame to the next, while sortedAtomics is filled by a
// render and emptied by FreeTranslucentAtomics.
std::vector<engine::Atomic*> translucentAtomics;
std::vector<SortedAtomic> sortedAtomics;
engine::AtomicCallback defaultRender = nullptr;

engine::Atomic* DrawDefault(engine::Atomic* atomic) {
    // Before any callback has been taken over, the engine's default one draws.
    return (defaultRender != nullptr ? defaultRender : engine::AtomicDefaultRender)(atomic);
}

void Register(engine::Atomic* atomic) {
    // Duplicates are not checked for: a lookup gives the same answer with two entries, and
    // unregistering removes every copy.
    translucentAtomics.push_back(atomic);
}

bool AlphaBelowFull(const engine::Rgba& colour) {
    return colour.alpha < 255;
}

// Read through an image of the raster: the palette entries of a palettized raster, else every pixel in 32 bits.
bool RasterIsTranslucent(engine::Raster* raster) {
    const std::int32_t format = engine::RasterFormatWord(raster);
    const std::int32_t pixels = format & engine::RasterFormatPixelMask;
    // The pixel formats let through here have alpha bits; others are opaque by format, so their
    // pixels need no reading.
    if (pixels != engine::RasterFormat1555 && pixels != engine::RasterFormat4444 &&
        pixels != engine::RasterFormat8888) {
        return false;
    }
    const bool palettized = (format & (engine::RasterFormatPal8 | engine::RasterFormatPal4)) != 0;
    // A palettized raster keeps its own depth so that its palette can be tested in place of its
    // pixels.
    engine::Image* image = engine::ImageCreate(raster->width, raster->height, palettized ? raster->depth : 32);
    if (image == nullptr) {
        return false;
    }
    bool translucent = false;
    if (engine::ImageAllocatePixels(image) != nullptr && engine::ImageSetFromRaster(image, raster) != nullptr) {
        if (palettized) {
            const std::int32_t entries = engine::ImagePaletteEntries(image->depth);
            for (std::int32_t k = 0; k < entries && image->palette != nullptr && !translucent; ++k) {
                // Entries are four bytes with alpha last, so entry 2 has its alpha at byte 11. An
                // entry counts even when no pixel uses it.
                translucent = image->palette[k * 4 + 3] < 255;
            }
        } else {
            for (std::int32_t row = 0; row < image->height && !translucent; ++row) {
                // Rows are stepped by stride, which may be larger than the width times four.
                const std::uint8_t* line = image->pixels + static_cast<std::ptrdiff_t>(row) * image->stride;
                for (std::int32_t column = 0; column < image->width && !translucent; ++column) {
                    translucent = line[column * 4 + 3] < 255;
                }
            }
        }
    }
    engine::ImageDestroy(image);
    return translucent;
}

// Tests run from cheap to costly: vertex colours, then for each material its colour and lastly its
// texture, which needs an image copy. The geometry must not be null; RegisterTranslucentAtomics
// checks that before calling.
bool AtomicIsTranslucent(const engine::Atomic* atomic) {
    const engine::Geometry* geometry = atomic->geometry;
    if (geometry->preLitColors != nullptr) {
        for (std::int32_t k = geometry->numVertices; k-- > 0;) {
            if (AlphaBelowFull(geometry->preLitColors[k])) {
                return true;
            }
        }
    }
    for (std::int32_t k = 0; k < geometry->materials.count; ++k) {
        const engine::Material* material = engine::MaterialListGetMaterial(&geometry->materials, k);
        if (material == nullptr) {
            continue;
        }
        if (AlphaBelowFull(material->color)) {
            return true;
        }
        if (material->texture != nullptr && material->texture->raster != nullptr &&
            RasterIsTranslucent(material->texture->raster)) {
            return true;
        }
    }
    return false;
}

float DistanceSquaredToCamera(engine::Atomic* atomic) {
    const engine::Camera* camera = engine::engineInstance != nullptr ? engine::engineInstance->currentCamera : nullptr;
    if (camera == nullptr || camera->object.parent == nullptr) {
        // Without a camera everything lies at distance zero, so gathered atomics tie and
        // TreeLodVisible hides every tree level.
        return 0.0f;
    }
    const engine::Vector3 eye = engine::FrameGetWorldMatrix(camera->object.parent)->position;
    // A sphere flagged for recomputing may have an outdated centre, which would put the atomic in
    // the wrong place in the order.
    if ((atomic->interpolation.flags & engine::AtomicRecomputeSphere) != 0) {
        engine::AtomicUpdateBoundingSphere(atomic);
    }
    engine::Vector3 centre{};
    // The sphere's centre is in model space and the eye in world space, so the centre is
    // transformed before the two are subtracted.
    engine::Vector3TransformPoints(&centre, &atomic->modelSphere.centre, 1,
                                   engine::FrameGetWorldMatrix(engine::AtomicGetFrame(atomic)));
    const engine::Vector3 d = engine::Vector3Sub(centre, eye);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

std::int32_t FrameTag(const engine::Atomic* atomic) {
    const engine::EngineFrame* frame = engine::AtomicGetFrame(atomic);
    if (frame == nullptr || engine::FrameGetUserDataArrayCount(frame) < 1) {
        // Zero stands for no tag: divided by 1000 it cannot match the tree level tag, so such
        // atomics skip the band test.
        return 0;
    }
    const engine::UserDataArray* array = engine::FrameGetUserDataArray(frame, 0);
    if (array == nullptr || engine::UserDataArrayGetFormat(array) != engine::UserDataInt ||
        engine::UserDataArrayGetNumElements(array) < 1) {
        return 0;
    }
    return engine::UserDataArrayGetInt(array, 0);
}

} // namespace

void RegisterAllAtomicsTranslucent(engine::Clump* clump) {
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        Register(atomic);
    }
}

void RegisterTranslucentAtomics(engine::Clump* clump) {
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        if (atomic->geometry != nullptr && AtomicIsTranslucent(atomic)) {
            Register(atomic);
        }
    }
}

void InstallSortedDrawing(engine::Clump* clump, std::int32_t sortSwitch) {
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        // The callbacks of this file are never kept as the default, because DrawDefault would then
        // call back into them without end. Once set, this one default draws every atomic installed
        // here.
        if (defaultRender == nullptr && atomic->render != SortedAtomicRenderCallback &&
            atomic->render != PassThroughAtomicRenderCallback) {
            defaultRender = atomic->render;
        }
        atomic->render = sortSwitch != 0 ? SortedAtomicRenderCallback : PassThroughAtomicRenderCallback;
    }
}

engine::Atomic* SortedAtomicRenderCallback(engine::Atomic* atomic) {
    if (TreeAlphaSort == 0) {
        return DrawDefault(atomic);
    }
    const bool translucent = IsRegisteredTranslucent(atomic);
    const float d2 = DistanceSquaredToCamera(atomic);
    const std::int32_t tag = FrameTag(atomic);
    // A tag of 22003 gives 22 when divided by 1000 and band 3 as its last digit. A hidden level
    // returns before it can be drawn or gathered.
    if (tag / 1000 == kTreeLevelTag && !TreeLodVisible(d2, tag % 10)) {
        return atomic;
    }
    if (!translucent) {
        return DrawDefault(atomic);
    }
    // Before the first no farther than it: of two at one distance the later one comes first.
    const auto place = std::find_if(sortedAtomics.begin(), sortedAtomics.end(),
                                    [d2](const SortedAtomic& entry) { return !(entry.distanceSquared > d2); });
    // With 90, 40 and 10 in the list, 60 goes between 90 and 40, and a second 40 goes in front of
    // the first.
    sortedAtomics.insert(place, {atomic, d2});
    return atomic;
}

engine::Atomic* PassThroughAtomicRenderCallback(engine::Atomic* atomic) {
    return DrawDefault(atomic);
}

void FreeTranslucentAtomics() {
    // Taken first: a drawing that gathers again starts a fresh list.
    std::vector<SortedAtomic> drawing;
    drawing.swap(sortedAtomics);
    for (const SortedAtomic& entry : drawing) {
        DrawDefault(entry.atomic);
    }
}

// The distances are squared, like the argument. With three bands and edges 100 and 400, band 0
// shows up to 100, band 1 from 100 to 400 and band 2 from 400 on. Edges are inclusive, so at
// exactly 100 bands 0 and 1 both show.
bool TreeLodVisible(float distanceSquared, std::int32_t band) {
    const float d2 = distanceSquared;
    const std::array<float, kTreeLodDistances>& d = TreeSettings.lodDistances;
    const std::int32_t bands = TreeSettings.lodBandCount;
    if (shell::DetailDistanceSquared == shell::kDetailFar && d2 < shell::kDetailFar) {
        return false;
    }
    // Tested ahead of the bands, so nothing shows nearer than 5 units, not even a single band.
    if (d2 < kNearestDistanceSquared) {
        return false;
    }
    if (band == bands - 1) {
        // The farthest band has no far edge; a single band shows at every distance.
        return band == 0 || d2 >= d[static_cast<std::size_t>(band - 1)];
    }
    if (band == 0) {
        return d2 <= d[0];
    }
    // Band n lies between edges n - 1 and n; a band outside 0 to 9 falls through and shows.
    if (band >= 1 && band <= 9) {
        return d[static_cast<std::size_t>(band - 1)] <= d2 && d2 <= d[static_cast<std::size_t>(band)];
    }
    return true;
}

// Walks the clump's own atomics, so it has to run while the clump still holds them. The gathered
// list is purged too, or FreeTranslucentAtomics would draw a destroyed atomic.
void UnregisterTranslucentAtomics(engine::Clump* clump) {
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        translucentAtomics.erase(std::remove(translucentAtomics.begin(), translucentAtomics.end(), atomic),
                                 translucentAtomics.end());
        sortedAtomics.erase(std::remove_if(sortedAtomics.begin(), sortedAtomics.end(),
                                           [atomic](const SortedAtomic& entry) { return entry.atomic == atomic; }),
                            sortedAtomics.end());
    }
}

void ClearTranslucentAtomics() {
    translucentAtomics.clear();
    sortedAtomics.clear();
    // The next world's first model gives the drawing again, as this one's did.
    defaultRender = nullptr;
}

bool IsRegisteredTranslucent(const engine::Atomic* atomic) {
    return std::find(translucentAtomics.begin(), translucentAtomics.end(), atomic) != translucentAtomics.end();
}

std::int32_t SortedTranslucentCount() {
    return static_cast<std::int32_t>(sortedAtomics.size());
}

const engine::Atomic* SortedTranslucentAt(std::int32_t index) {
    // An index out of range gives null. After FreeTranslucentAtomics the list is empty, so a check
    // has to come between the render and that call.
    return index >= 0 && index < SortedTranslucentCount() ? sortedAtomics[static_cast<std::size_t>(index)].atomic
                                                          : nullptr;
}
