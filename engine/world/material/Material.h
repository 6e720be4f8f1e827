#pragma once

#include "engine/core/image/Image.h"
#include "engine/core/plugin/PluginForwarders.h"
#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

struct EngineTexture;
struct Pipeline;
struct Stream;

// Lighting coefficients of a surface.
struct SurfaceProperties {
    float ambient;
    float specular;
    float diffuse;
};

// How a surface is drawn; shared by reference count. The plugins' blocks follow the record.
struct Material {
    EngineTexture* texture; // holds one reference
    Rgba color;
    Pipeline* pipeline; // its own material pipeline; never streamed
    SurfaceProperties surface;
    std::int16_t refCount;
};

constexpr Rgba kMaterialWhite{255, 255, 255, 255};
constexpr SurfaceProperties kUnitSurfaceProperties{1.0f, 1.0f, 1.0f};

// Null when the free list gives nothing.
Material* MaterialCreate();
// Drops one reference; the last one frees the material and drops its texture's.
std::int32_t MaterialDestroy(Material* material);
Material* MaterialClone(Material* material);
Material* MaterialAddRef(Material* material);
Material* MaterialSetTexture(Material* material, EngineTexture* texture);
// Null sets (1, 1, 1).
void MaterialSetDefaultSurfaceProperties(const SurfaceProperties* properties);
const SurfaceProperties& MaterialGetDefaultSurfaceProperties();
// True for a colour that is not opaque or a texture whose raster carries alpha: such materials draw last.
bool MaterialIsTranslucent(const Material* material);

PluginRegistry* MaterialRegistry();
inline constexpr auto MaterialRegisterPlugin = PluginForwarders<MaterialRegistry>::Register;
inline constexpr auto MaterialRegisterPluginStream = PluginForwarders<MaterialRegistry>::RegisterStream;
inline constexpr auto MaterialSetStreamAlwaysCallback = PluginForwarders<MaterialRegistry>::SetStreamAlways;
inline constexpr auto MaterialGetPluginOffset = PluginForwarders<MaterialRegistry>::GetOffset;

// The material chunk (0x7).
constexpr std::uint32_t ChunkTypeMaterial = 0x7;
// The struct's full length, and the length of older structs without the coefficients.
constexpr std::uint32_t kMaterialStructSize = 28;
constexpr std::uint32_t kMaterialOldStructSize = 16;

// The struct as it is stored.
struct MaterialStruct {
    std::int32_t flags;
    Rgba color;
    std::int32_t unused;
    std::int32_t textured;
    SurfaceProperties surface;
};

Material* MaterialStreamRead(Stream* stream);
const Material* MaterialStreamWrite(const Material* material, Stream* stream);
std::int32_t MaterialStreamGetSize(const Material* material);
// Reads only the struct chunk; `size` receives its length with its header.
Stream* MaterialStreamReadStruct(Stream* stream, MaterialStruct* record, std::int32_t* size);

// The material module (engine module 0x501): the free list of materials lives while the engine is started.
bool MaterialModuleAttach();

} // namespace engine
