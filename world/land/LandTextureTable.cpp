/*
 * Keeps where each land texture lies in the world file and hands the textures out on demand. Read
 * turns the stored offsets into absolute file positions, or -1, and remembers the path; GetTexture
 * later seeks there in a file handle of the table's own and builds the texture through LoadRecord.
 * GetTexture also zeroes an idle counter that Update raises, and Update passes stale sizes to
 * Release. Write and FileSize go through GetTexture too, so they pull every readable texture into
 * memory. Textures come from source_ and go back to it, so the source has to outlive the table.
 */
#include "world/land/LandTextureTable.h"

#include "world/WorldTextureSource.h"
#include "world/file/WorldFileVersion.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

#include <algorithm>

namespace {

constexpr std::int32_t kIdleUpdates = 5;
constexpr std::int64_t kRecordHeader = 8;

// Width and height take the 8 header bytes, then each pixel takes two: 128 x 128 gives 8 + 32768 =
// 32776. The cast makes the product 64-bit before it can overflow.
std::int64_t RecordSize(const WorldTexture& texture) {
    return kRecordHeader + 2 * static_cast<std::int64_t>(texture.Width()) * texture.Height();
}

} // namespace

WorldTexture* LandTextureTable::GetTexture(std::int32_t entry, std::int32_t size) {
    if (entry < 0 || entry >= Count() || size < 0 || size >= kSizes) {
        return nullptr;
    }
    Entry& e = entries_[static_cast<std::size_t>(entry)];
    WorldTexture*& texture = e.textures[static_cast<std::size_t>(size)];
    const std::int32_t offset = e.offsets[static_cast<std::size_t>(size)];
    if (texture == nullptr && offset >= 0) {
        if (WorldStream* file = File(); file != nullptr && file->Seek(offset, WorldStream::kSeekSet)) {
            // BytesLeft counts from the offset just sought, so the sum is the end of the file: the
            // record is bounded by the file here, not by the land chunk.
            texture = LoadRecord(*file, offset + file->BytesLeft());
            if (texture != nullptr) {
                ++e.references;
            }
        }
    }
    // A request counts as a draw even when it gave null.
    e.idle[static_cast<std::size_t>(size)] = 0;
    return texture;
}

void LandTextureTable::Update() {
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        for (std::int32_t size = 0; size < kSizes; ++size) {
            std::int32_t& idle = entries_[entry].idle[static_cast<std::size_t>(size)];
            // Tested before the raise: a draw leaves the counter at 0, six updates take it to 6,
            // and the seventh finds 6 > 5.
            if (idle > kIdleUpdates) {
                Release(static_cast<std::int32_t>(entry), size);
            }
            ++idle;
        }
    }
}

bool LandTextureTable::Read(WorldStream& stream, std::int32_t payloadEnd) {
    Clear();
    const std::int64_t base = stream.Tell();
    std::int32_t count = 0;
    // An entry takes 16 bytes, an id and three offsets, after the 4 of the count. Checking this
    // before the resize keeps a wild count from allocating, and with the payload's end inside the
    // stream the loop below can read without checks.
    if (!ReadInt32(stream, count) || count < 0 || 16 * static_cast<std::int64_t>(count) > payloadEnd - base - 4 ||
        payloadEnd - stream.Tell() > stream.BytesLeft()) {
        return false;
    }
    // With the table at 100 and two entries, records start at 136: a stored 36 becomes 136, while
    // a stored 20 points into the entries and becomes -1.
    const std::int64_t recordsStart = base + 4 + 16 * static_cast<std::int64_t>(count);
    entries_.resize(static_cast<std::size_t>(count));
    for (Entry& e : entries_) {
        ReadInt32(stream, e.id);
        for (std::int32_t& offset : e.offsets) {
            std::int32_t relative = 0;
            ReadInt32(stream, relative);
            // A record must lie among the table's own, after the entries and before the chunk ends: the writer
            // points an entry without a texture past the last record, which may be the next chunk.
            const std::int64_t absolute = base + relative;
            offset = absolute >= recordsStart && absolute + kRecordHeader <= payloadEnd
                         ? static_cast<std::int32_t>(absolute)
                         : -1;
        }
    }
    // Kept for every version, so that a texture given back can be loaded again.
    path_ = stream.Path();
    if (WorldFileVersion == 1) {
        // The records follow the entries in order; after one that cannot be read the rest are out of step.
        bool inStep = true;
        for (Entry& e : entries_) {
            for (WorldTexture*& texture : e.textures) {
                texture = inStep ? LoadRecord(stream, payloadEnd) : nullptr;
                inStep = texture != nullptr;
            }
        }
    }
    // For versions other than 1 the stream still stands at the first record here.
    return stream.Seek(payloadEnd, WorldStream::kSeekSet);
}

void LandTextureTable::Write(WorldStream& stream) {
    WriteInt32(stream, Count());
    // Offsets count from the table's first byte, as Read takes them: with two entries the first
    // record is at 4 + 32 = 36.
    std::int64_t next = 4 + 16 * static_cast<std::int64_t>(Count());
    for (std::int32_t entry = 0; entry < Count(); ++entry) {
        WriteInt32(stream, entries_[static_cast<std::size_t>(entry)].id);
        for (std::int32_t size = 0; size < kSizes; ++size) {
            WriteInt32(stream, static_cast<std::int32_t>(next));
            if (const WorldTexture* texture = GetTexture(entry, size); texture != nullptr) {
                next += RecordSize(*texture);
            }
        }
    }
    // Must keep the order of the offsets above, which hold only if Write16 puts out exactly
    // RecordSize bytes. The textures loaded by the first loop are still held, since Update does
    // not run in between.
    for (Entry& e : entries_) {
        for (WorldTexture* texture : e.textures) {
            if (texture != nullptr && source_ != nullptr) {
                source_->Write16(*texture, stream);
            }
        }
    }
}

std::int32_t LandTextureTable::FileSize() {
    std::int64_t size = 4 + 16 * static_cast<std::int64_t>(Count());
    for (std::int32_t entry = 0; entry < Count(); ++entry) {
        for (std::int32_t s = 0; s < kSizes; ++s) {
            if (const WorldTexture* texture = GetTexture(entry, s); texture != nullptr) {
                size += RecordSize(*texture);
            }
        }
    }
    return static_cast<std::int32_t>(size);
}

// Gives textures back whatever the reference counts say. Resetting fileFailed_ lets the next
// table's path be tried afresh.
void LandTextureTable::Clear() {
    for (Entry& e : entries_) {
        for (WorldTexture*& texture : e.textures) {
            if (texture != nullptr && source_ != nullptr) {
                source_->Release(texture);
            }
            texture = nullptr;
        }
    }
    entries_.clear();
    path_.clear();
    file_.reset();
    fileFailed_ = false;
}

void LandTextureTable::Fill(std::int32_t count) {
    Clear();
    static constexpr const char* kPictures[kSizes] = {"landfieldb_128.bmp", "landfieldb_64.bmp", "landfieldb_32.bmp"};
    entries_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        Entry& e = entries_[entry];
        e.id = static_cast<std::int32_t>(entry);
        e.references = 1;
        // Without an offset, a picture that Update has given back cannot be loaded again.
        e.offsets = {-1, -1, -1};
        for (std::size_t size = 0; size < e.textures.size(); ++size) {
            e.textures[size] = source_ != nullptr ? source_->Load(kPictures[size], 0) : nullptr;
        }
    }
}

bool LandTextureTable::IsLoaded(std::int32_t entry, std::int32_t size) const {
    return entry >= 0 && entry < Count() && size >= 0 && size < kSizes &&
           entries_[static_cast<std::size_t>(entry)].textures[static_cast<std::size_t>(size)] != nullptr;
}

void LandTextureTable::Release(std::int32_t entry, std::int32_t size) {
    if (entry < 0) {
        return;
    }
    Entry& e = entries_[static_cast<std::size_t>(entry)];
    WorldTexture*& texture = e.textures[static_cast<std::size_t>(size)];
    if (texture == nullptr) {
        return;
    }
    // The three sizes share one count. Textures that Read loaded for version 1 were not counted,
    // so it can fall below zero and is put back to 0.
    if (--e.references <= 0) {
        e.references = 0;
        if (source_ != nullptr) {
            source_->Release(texture);
        }
        texture = nullptr;
    }
}

WorldTexture* LandTextureTable::LoadRecord(WorldStream& stream, std::int64_t limit) {
    const std::int64_t start = stream.Tell();
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (!ReadInt32(stream, width) || !ReadInt32(stream, height) || width <= 0 || height <= 0) {
        return nullptr;
    }
    const std::int64_t end = start + kRecordHeader + 2 * static_cast<std::int64_t>(width) * height;
    // The header was read only to check the size; the loader gets the record from its first byte,
    // hence the seek back.
    if (end > limit || end - stream.Tell() > stream.BytesLeft() || !stream.Seek(static_cast<std::int32_t>(start), 0)) {
        return nullptr;
    }
    WorldTexture* texture = source_ != nullptr ? source_->Load16GeneratedTexture(stream) : nullptr;
    // The position is set from the computed size, so the next record is found however much the
    // loader consumed.
    stream.Seek(static_cast<std::int32_t>(end), WorldStream::kSeekSet);
    return texture;
}

WorldStream* LandTextureTable::File() {
    if (file_ == nullptr && !fileFailed_ && !path_.empty() && source_ != nullptr) {
        file_ = source_->OpenWorldFile(path_);
        // A failed open is remembered, or each draw of a missing texture would try the file again.
        fileFailed_ = file_ == nullptr;
    }
    return file_.get();
}
