#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/texture/Texture.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct FreeList;

// The texture module's state, in its block of the engine instance.
struct TextureModule {
    EngineLink dictionaries; // newest first
    FreeList* textures;
    FreeList* dictionaryRecords;
    TexDictionary* current;
    TexDictionary* defaultDictionary; // made at start, destroyed at stop unless someone destroyed it first
    TextureReadCallback read;
    std::int32_t mipmapping;
    std::int32_t autoMipmapping;
    TextureMipGenerateCallback mipGenerate;
    TextureMipNameCallback mipName;
};

// Null while the engine is not started.
TextureModule* TextureModuleState();

PluginRegistry* TextureRegistry();
PluginRegistry* TexDictionaryRegistry();

inline EngineTexture* TextureFromLink(EngineLink* link) {
    return reinterpret_cast<EngineTexture*>(reinterpret_cast<std::byte*>(link) - offsetof(EngineTexture, inDictionary));
}

inline TexDictionary* TexDictionaryFromLink(EngineLink* link) {
    return reinterpret_cast<TexDictionary*>(reinterpret_cast<std::byte*>(link) - offsetof(TexDictionary, inModule));
}

// The dictionaries' share of the module's start and stop.
bool TexDictionaryStart(TextureModule* module);
void TexDictionaryStop(TextureModule* module);

} // namespace engine
