/*
 * Groups textures so that they can be found by name and released together. Dictionaries are linked
 * into the module's list and textures into their dictionary's list, through links stored in the
 * objects themselves. TexDictionaryStart prepares the list and the record store, then makes a
 * default dictionary the current one; the calls that work on module state need this done first.
 * Adding or removing a texture leaves its reference count alone, while destroying a dictionary
 * gives up one reference to each texture in it.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/texture/Texture.h"
#include "engine/core/texture/TextureModule.h"

namespace engine {
namespace {

constexpr std::int32_t kDictionariesPerBlock = 5;

PluginRegistry dictionaryRegistry = MakePluginRegistry(sizeof(TexDictionary));

} // namespace

PluginRegistry* TexDictionaryRegistry() {
    return &dictionaryRegistry;
}

bool TexDictionaryStart(TextureModule* module) {
    LinkInitList(module->dictionaries);
    // The record size is read from the registry here, so plugins that enlarge dictionaries have to
    // be registered before the module starts.
    module->dictionaryRecords =
        FreeListCreate(dictionaryRegistry.objectSize, kDictionariesPerBlock, alignof(TexDictionary));
    if (module->dictionaryRecords == nullptr) {
        return false;
    }
    module->defaultDictionary = TexDictionaryCreate();
    if (module->defaultDictionary == nullptr) {
        FreeListDestroy(module->dictionaryRecords);
        module->dictionaryRecords = nullptr;
        return false;
    }
    module->current = module->defaultDictionary;
    return true;
}

void TexDictionaryStop(TextureModule* module) {
    if (module->defaultDictionary != nullptr) {
        // A caller may have destroyed the default dictionary already, so its address is looked for
        // in the list first. The loop must end after the destruction, since the link it stands on
        // is part of the released record.
        for (EngineLink* link = module->dictionaries.next; link != &module->dictionaries; link = link->next) {
            if (TexDictionaryFromLink(link) == module->defaultDictionary) {
                TexDictionaryDestroy(module->defaultDictionary);
                break;
            }
        }
        module->defaultDictionary = nullptr;
    }
    if (module->dictionaryRecords != nullptr) {
        FreeListDestroy(module->dictionaryRecords);
        module->dictionaryRecords = nullptr;
    }
}

TexDictionary* TexDictionaryCreate() {
    TextureModule* module = TextureModuleState();
    if (module == nullptr || module->dictionaryRecords == nullptr) {
        return nullptr;
    }
    auto* dictionary = static_cast<TexDictionary*>(engineInstance->freeListAlloc(module->dictionaryRecords));
    if (dictionary == nullptr) {
        return nullptr;
    }
    *dictionary = {};
    dictionary->type = kTexDictionaryObjectType;
    LinkInitList(dictionary->textures);
    // Linked at the front, before the plugin constructors run, so a failed construction has to
    // unlink the dictionary before its record is given back.
    LinkInsertAfter(module->dictionaries, dictionary->inModule);
    if (PluginRegistryInitObject(&dictionaryRegistry, dictionary) == nullptr) {
        LinkRemove(dictionary->inModule);
        engineInstance->freeListFree(module->dictionaryRecords, dictionary);
        return nullptr;
    }
    return dictionary;
}

std::int32_t TexDictionaryDestroy(TexDictionary* dictionary) {
    TextureModule* module = TextureModuleState();
    // Without a current dictionary, TextureRead searches all dictionaries and adds what it reads
    // to none.
    if (module->current == dictionary) {
        module->current = nullptr;
    }
    EngineLink* link = dictionary->textures.next;
    while (link != &dictionary->textures) {
        EngineLink* next = link->next;
        EngineTexture* texture = TextureFromLink(link);
        // Taken before TextureDestroy, which may release the texture. With a count of 2 that call
        // only lowers it to 1, so the texture lives on and must be unlinked here, or it would keep
        // pointing at a released dictionary. With a count of 1 TextureDestroy unlinks it itself.
        const bool heldElsewhere = texture->refCount > 1;
        TextureDestroy(texture);
        if (heldElsewhere) {
            TextureRemoveFromDictionary(texture);
        }
        link = next;
    }
    PluginRegistryDeinitObject(&dictionaryRegistry, dictionary);
    LinkRemove(dictionary->inModule);
    engineInstance->freeListFree(module->dictionaryRecords, dictionary);
    return 1;
}

EngineTexture* TexDictionaryAddTexture(TexDictionary* dictionary, EngineTexture* texture) {
    if (texture->dictionary != nullptr) {
        TextureRemoveFromDictionary(texture);
    }
    // Goes to the front, so of two textures with equal names the one added last is found first.
    LinkInsertAfter(dictionary->textures, texture->inDictionary);
    texture->dictionary = dictionary;
    return texture;
}

EngineTexture* TextureRemoveFromDictionary(EngineTexture* texture) {
    if (texture->dictionary != nullptr) {
        LinkRemove(texture->inDictionary);
        texture->dictionary = nullptr;
    }
    return texture;
}

EngineTexture* TexDictionaryFindNamedTexture(TexDictionary* dictionary, const char* name) {
    for (EngineLink* link = dictionary->textures.next; link != &dictionary->textures; link = link->next) {
        EngineTexture* texture = TextureFromLink(link);
        if (TextureNamesEqual(texture->name, name)) {
            return texture;
        }
    }
    return nullptr;
}

TexDictionary* TexDictionaryForAllTextures(TexDictionary* dictionary, TextureCallback callback, void* data) {
    EngineLink* link = dictionary->textures.next;
    while (link != &dictionary->textures) {
        // Saved first, so the callback may remove or destroy the texture it is given. A null
        // result ends the walk, and the dictionary is returned either way.
        EngineLink* next = link->next;
        if (callback(TextureFromLink(link), data) == nullptr) {
            break;
        }
        link = next;
    }
    return dictionary;
}

std::int32_t TexDictionaryForAllTexDictionaries(TexDictionaryCallback callback, void* data) {
    TextureModule* module = TextureModuleState();
    EngineLink* link = module->dictionaries.next;
    while (link != &module->dictionaries) {
        EngineLink* next = link->next;
        // Stopping early is not reported: the function returns 1 in both cases.
        if (callback(TexDictionaryFromLink(link), data) == nullptr) {
            break;
        }
        link = next;
    }
    return 1;
}

TexDictionary* TexDictionarySetCurrent(TexDictionary* dictionary) {
    TextureModuleState()->current = dictionary;
    return dictionary;
}

TexDictionary* TexDictionaryGetCurrent() {
    return TextureModuleState()->current;
}

std::int32_t TexDictionaryRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                         PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&dictionaryRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t TexDictionaryGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&dictionaryRegistry, pluginId);
}

std::int32_t TexDictionaryValidatePlugins() {
    return 1;
}

} // namespace engine
