/*
 * Walks a world file chunk by chunk and writes one in the same layout: a type word, a size word,
 * the payload and an end marker. The reader's loop checks each size, then lets ReadChunk handle
 * the chunk itself, pass it to the settings or to the owner registered for its type, or skip it.
 * Owners must therefore be registered before ReadChunks or WriteWorld runs. The writer sends the
 * chunks out in a fixed order, and BeginChunk notes each one's type and position.
 */
#include "world/file/WorldFileChunks.h"

#include "world/WorldDebug.h"
#include "world/dividers/DividerClass.h"
#include "world/file/WorldFileStream.h"
#include "world/file/WorldStreamFields.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/textures/ManagedTexture.h"

namespace {

constexpr std::int32_t kReservedBytes = 2048;
constexpr std::int32_t kHeaderVersion = 2;
// 4 bytes of version, 4 of end marker and the 2048 reserved bytes.
constexpr std::int32_t kHeaderSize = 2056;
constexpr std::int32_t kEndSize = 42;
constexpr std::int32_t kMarkerSize = 4;
constexpr std::int32_t kOldHeaderPlainFlag = 1;
constexpr std::int32_t kBookedChunks = 8;

// The header's type 27, for instance, is closed by 28.
std::int32_t EndMarker(std::int32_t type) {
    return type + 1;
}

} // namespace

WorldChunkOwner* WorldFileChunks::OwnerOf(std::int32_t type) const {
    const auto owner = owners_.find(type);
    return owner != owners_.end() ? owner->second : nullptr;
}

bool WorldFileReader::ReadChunks() {
    for (;;) {
        std::int32_t type = 0;
        std::int32_t size = 0;
        if (!ReadInt32(stream_, type) || !ReadInt32(stream_, size)) {
            WorldDebug("World file ends before its end chunk.\n");
            return false;
        }
        // Tested before the size is checked: the writer gives the end chunk a size of 42 with no
        // bytes behind it, which the check below would refuse.
        if (type == ChunkEnd) {
            return true;
        }
        if (size < 0 || size > stream_.BytesLeft()) {
            WorldDebug("World file chunk %d has a size of %d, beyond the file.\n", type, size);
            return false;
        }
        if (!ReadChunk(type, size)) {
            return false;
        }
    }
}

bool WorldFileReader::SkipChunk(std::int32_t size) {
    return SkipBytes(stream_, size);
}

// Moves past the marker word. Only its presence counts; the value is not compared.
bool WorldFileReader::ReadEndMarker() {
    std::int32_t marker = 0;
    return ReadInt32(stream_, marker);
}

bool WorldFileReader::ReadChunk(std::int32_t type, std::int32_t size) {
    const std::int32_t start = stream_.Tell();
    bool read = true;
    // The position was taken after the type and size words, so the size counts from the payload's
    // first byte.
    std::int32_t chunkEnd = start + size;
    switch (type) {
        case ChunkOldHeader: {
            std::int32_t version = 0;
            std::int32_t flag = 0;
            std::int32_t extra = 0;
            read = ReadInt32(stream_, version) && ReadInt32(stream_, flag);
            WorldDebug("Read OLD Header from WLD file. Version %d found.\n", version);
            // Any other flag is followed by two more words, read only to get past them: the
            // reserved block starts 8 bytes into the payload with the plain flag, 16 bytes in
            // without it.
            if (read && flag != kOldHeaderPlainFlag) {
                read = ReadInt32(stream_, extra) && ReadInt32(stream_, extra);
            }
            return read && SkipBytes(stream_, kReservedBytes);
        }
        case ChunkHeader: {
            std::int32_t version = 0;
            if (!ReadInt32(stream_, version)) {
                return false;
            }
            WorldDebug("Read Header from WLD file. Version %d found.\n", version);
            // A global that chunks read later can go by, so the header has to stand before them in
            // the file.
            WorldFileVersion = version;
            return ReadEndMarker() && SkipBytes(stream_, kReservedBytes);
        }
        case ChunkSkipped:
        case ChunkTexture:
            return SkipChunk(size);
        case ChunkSettings:
            // Its size leaves out the end marker.
            chunkEnd += kMarkerSize;
            if (settings_ == nullptr) {
                return SkipChunk(size) && ReadEndMarker();
            }
            read = settings_->Read(stream_) && ReadEndMarker();
            if (read) {
                // Applied only once the whole chunk, marker included, has been read; a refused
                // chunk does not get this far.
                settings_->Apply();
            }
            break;
        case ChunkDivider:
        case ChunkTerrainLogic:
        case ChunkTrees:
        case ChunkBuildings:
        case ChunkLights:
        case ChunkLand:
        case ChunkModels:
            if (WorldChunkOwner* owner = OwnerOf(type)) {
                // With a payload starting at 100 and a size of 50, the owner is told 146 and the
                // marker fills 146 to 149. No seek follows a success, so an owner must stop
                // exactly at the payload's end or the next type word is read from the wrong place.
                read = owner->ReadPayload(stream_, chunkEnd - kMarkerSize) && ReadEndMarker();
                break;
            }
            return SkipChunk(size);
        default:
            WorldDebug("Got Unknown chunk: Type %d, size %d\n", type, size);
            return SkipChunk(size);
    }
    if (!read) {
        // What the owner refused is passed over whole; the next chunk starts where this one's size ends.
        WorldDebug("World file chunk %d was refused.\n", type);
        stream_.Seek(chunkEnd, WorldStream::kSeekSet);
    }
    return true;
}

// The position is noted before the type is written, so it points at the chunk's type word. The
// size is left to the caller.
void WorldFileWriter::BeginChunk(std::int32_t type) {
    chunkTypes_.push_back(type);
    chunkPositions_.push_back(stream_.Position());
    WriteInt32(stream_, type);
}

bool WorldFileWriter::WriteWorld() {
    chunkTypes_.reserve(kBookedChunks);
    chunkPositions_.reserve(kBookedChunks);
    BeginChunk(ChunkHeader);
    WriteInt32(stream_, kHeaderSize);
    WriteInt32(stream_, kHeaderVersion);
    WriteInt32(stream_, EndMarker(ChunkHeader));
    const std::vector<char> reserved(kReservedBytes, 0);
    stream_.Write(reserved.data(), 1, kReservedBytes);
    if (settings_ != nullptr) {
        BeginChunk(ChunkSettings);
        // BeginChunk wrote only the type, so the size word the reader expects next has to come
        // from this call. The same holds for each divider below.
        settings_->Write(stream_);
        WriteInt32(stream_, EndMarker(ChunkSettings));
    }
    for (const ChunkType type : {ChunkLand, ChunkTerrainLogic, ChunkLights}) {
        WriteOwnedChunk(type);
    }
    // The owner serves only as a switch here; the dividers themselves come from their own linked
    // list, one chunk each.
    if (OwnerOf(ChunkDivider) != nullptr) {
        for (const DividerClass* divider = DividerClass::First(); divider != nullptr; divider = divider->Next()) {
            BeginChunk(ChunkDivider);
            divider->Write(stream_);
            WriteInt32(stream_, EndMarker(ChunkDivider));
        }
    }
    BeginChunk(ChunkEnd);
    WriteInt32(stream_, kEndSize);
    return true;
}

void WorldFileWriter::WriteOwnedChunk(ChunkType type) {
    if (WorldChunkOwner* owner = OwnerOf(type)) {
        BeginChunk(type);
        // The size goes out ahead of the payload and is not patched afterwards, so PayloadSize
        // must match what WritePayload writes, byte for byte.
        WriteInt32(stream_, owner->PayloadSize() + kMarkerSize);
        owner->WritePayload(stream_);
        WriteInt32(stream_, EndMarker(type));
    }
}

bool WorldFileWriter::WriteTextureChunk(std::int32_t value, ManagedTexture& texture) {
    BeginChunk(ChunkTexture);
    // Two bytes a pixel plus 16, which takes in the value and the end marker: 256 by 256 gives
    // 131088.
    WriteInt32(stream_, texture.width * texture.height * 2 + 16);
    WriteInt32(stream_, value);
    texture.Write16(stream_);
    WriteInt32(stream_, EndMarker(ChunkTexture));
    return true;
}
