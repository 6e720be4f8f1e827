#pragma once

#include "world/file/WorldStream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WorldTexture;
class WorldTextureSource;

// The land tiles' textures, three sizes an entry (0 the largest), kept in the world file and loaded from it only
// while a tile draws them: a size not drawn for six updates is given back at the seventh, so that only the textures
// around the viewer stay in video memory. View state only: nothing of the simulation depends on what is loaded.
class LandTextureTable {
public:
    static constexpr std::int32_t kSizes = 3;

    // `source` may be null: then no texture ever loads.
    explicit LandTextureTable(WorldTextureSource* source) : source_(source) {}
    LandTextureTable(const LandTextureTable&) = delete;
    LandTextureTable& operator=(const LandTextureTable&) = delete;
    ~LandTextureTable() { Clear(); }

    // The texture of entry `entry` at size `size`, loaded from the world file when it is not; null for an entry or
    // size the table does not have, or a texture that cannot be read. Marks it drawn.
    WorldTexture* GetTexture(std::int32_t entry, std::int32_t size);
    // Once a step: gives back what has not been drawn for six updates.
    void Update();
    // Reads the table at the stream's position, which ends at `payloadEnd` (where the land chunk's payload ends):
    // the textures of a version-1 file from the records that follow the entries, those of other versions later,
    // when drawn. Offsets outside the table's own records give no texture. False, leaving the table empty, when
    // the entries do not fit before `payloadEnd`. The stream is left at `payloadEnd`.
    bool Read(WorldStream& stream, std::int32_t payloadEnd);
    // The entries with fresh offsets, then the records of every texture an entry has (each loaded to be written).
    void Write(WorldStream& stream);
    std::int32_t FileSize();
    // Gives every texture back, closes the world file and forgets the entries.
    void Clear();
    // Nothing in play calls it: `count` entries of the three "landfieldb" pictures.
    void Fill(std::int32_t count);

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    // Whether that size of that entry is loaded now.
    bool IsLoaded(std::int32_t entry, std::int32_t size) const;

private:
    struct Entry {
        std::array<WorldTexture*, kSizes> textures{};
        std::int32_t id = -1;
        std::array<std::int32_t, kSizes> offsets{};
        std::array<std::int32_t, kSizes> idle{};
        std::int32_t references = 0;
    };

    void Release(std::int32_t entry, std::int32_t size);
    // The record at the stream's position, when it lies wholly before `limit`; the stream is then after it.
    WorldTexture* LoadRecord(WorldStream& stream, std::int64_t limit);
    // The world file, opened on first use; null when there is none to open.
    WorldStream* File();

    WorldTextureSource* source_;
    std::vector<Entry> entries_;
    std::string path_;
    std::unique_ptr<WorldStream> file_;
    bool fileFailed_ = false;
};
