#pragma once

#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

struct Stream;

// An object's plugin data travels in its extension chunk (type 3): one sub-chunk per plugin with data,
// whose type is the plugin id.

// Bytes of the extension chunk's contents, without its own header.
std::int32_t PluginRegistryGetDataChunksSize(const PluginRegistry* registry, const void* object);

// Null when a write fails or a plugin writes another number of bytes than its size callback announced.
const PluginRegistry* PluginRegistryWriteDataChunks(const PluginRegistry* registry, Stream* stream, const void* object);

// Hands each sub-chunk to its plugin's read callback and leaves the stream at the sub-chunk's end; a
// sub-chunk of an unknown plugin is passed over. Then every always callback runs. Null when the chunk
// is missing or malformed (a sub-chunk beyond the chunk's end), or a callback fails or reads beyond its
// sub-chunk.
PluginRegistry* PluginRegistryReadDataChunks(PluginRegistry* registry, Stream* stream, void* object);

// Passes over an extension chunk; null when it is missing or malformed.
const void* PluginRegistrySkipDataChunks(const void* anything, Stream* stream);

} // namespace engine
