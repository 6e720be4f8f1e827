/*
 * Reads model files into memory, writes a soldier's uniform and face names into the bytes, and
 * hangs the lower-detail geometry on his atomics. A shared cache gives each model id an index,
 * remembers where the names stand in a file at a given level, and holds the counter behind the
 * skin variants. The main model is read first and attach_detail_levels reads the level files after
 * it; the level-9 file moves the counter, so one soldier's levels share a variant and the next
 * soldier gets another. reset_unit_models clears the cache as a whole.
 */
#include "combat/UnitModels.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Soldier.h"
#include "combat/ModelNamePatch.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "gamedata/TypeTables.h"
#include "platform/fs/FileSystem.h"
#include "util/FileBytes.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"
#include "world/models/ModelFiles.h"

#include <cstring>
#include <map>

namespace combat {
namespace {

constexpr std::int32_t kLastLevel = 9;
// Zeroed bytes after the file's contents, left out of the buffer's size.
constexpr std::size_t kSlack = 20;
constexpr std::string_view kLevelLetters = "mnopqrstu";
// Which file supplies each level's geometry, by model kind (soldiers are kind 0): an entry of at least its level
// starts that level's file, a lower one reuses the file before.
constexpr std::array<std::array<std::int32_t, kLastLevel + 1>, 1> kLevelFiles{{{0, 0, 2, 2, 4, 4, 6, 6, 6, 10}}};
constexpr std::int32_t kTreeTagBase = 22000;
constexpr std::int32_t kTreeFiles = 3;

// Where the names stand in one file at one level, found once.
struct NamePositions {
    std::vector<std::size_t> skin;
    std::vector<std::size_t> face;
};

// An id's place in `ids` is the first half of the key in `positions`, the level the second.
// Removing or reordering ids would tie offsets to the wrong file, so the list just grows until all
// is reset together.
struct ModelCache {
    std::vector<std::int32_t> ids;
    std::map<std::pair<std::int32_t, std::int32_t>, NamePositions> positions;
    // Grows with every level-9 file read; it spreads the skin variants over the soldiers.
    std::int32_t counter = 0;
};

ModelCache& cache() {
    static ModelCache models;
    return models;
}

std::int32_t model_index_or_add(std::int32_t modelId) {
    const std::int32_t index = find_model_index(modelId);
    if (index >= 0) {
        return index;
    }
    cache().ids.push_back(modelId);
    return static_cast<std::int32_t>(cache().ids.size()) - 1;
}

bool is_vehicle_model(std::int32_t modelId) {
    return modelId >= kFirstVehicleModel && modelId <= kLastVehicleModel;
}

// A unit without a group, or with a type outside the table, counts as nation 0. The negative test
// has to come before the cast to an unsigned index.
std::int32_t nation_of(const battle::soldier& unit) {
    const battle::full_group* group = battle::group_at(unit.identity.group_index);
    if (group == nullptr || group->type_index < 0 || group->type_index >= RV_GameSystem::Group_data_base.count) {
        return 0;
    }
    return RV_GameSystem::Group_data_base
        .records[static_cast<std::size_t>(group->type_index)][RV_GameSystem::group_slot::kNation];
}

// The span ends at the file's length, so the slack behind it is not searched or patched.
std::span<std::uint8_t> bytes_of(engine::StreamMemory& buffer) {
    return {reinterpret_cast<std::uint8_t*>(buffer.start), buffer.size};
}

} // namespace

std::string model_file_name(std::int32_t modelId, std::int32_t level) {
    std::string name = is_vehicle_model(modelId) ? "models\\vehicle\\" : "models\\unit_dff\\";
    name += std::to_string(modelId);
    if (level >= 1 && level <= kLastLevel) {
        name += kLevelLetters[static_cast<std::size_t>(level - 1)];
    }
    return name + ".dff";
}

ModelLook model_look(const battle::soldier& unit, std::int32_t modelId) {
    ModelLook look;
    look.nationality = nation_of(unit);
    // Reads the counter without moving it. At a count of 5 a model below 10000 gets variant 1 (5 %
    // 4), one from 10000 on variant 5 (5 % 6).
    look.skin_variant = cache().counter % (modelId < kSixSkinModels ? 4 : 6);
    look.face = unit.animation.face_number;
    return look;
}

bool load_model_bytes(std::int32_t modelId, const battle::soldier& unit, engine::StreamMemory& buffer,
                      std::int32_t level) {
    // The look is settled before the file is read, so a level-9 load still uses the variant of the
    // soldier's other levels and moves the counter for whoever comes next.
    return load_model_bytes(modelId, model_look(unit, modelId), buffer, level);
}

bool load_model_bytes(std::int32_t modelId, const ModelLook& look, engine::StreamMemory& buffer, std::int32_t level) {
    // Emptied first, so that each failure below hands back a null block with size 0.
    buffer = {nullptr, 0};
    // The id gets its index before the file is read, so it keeps one even when the reading fails.
    const std::int32_t index = model_index_or_add(modelId);
    const std::string name = model_file_name(modelId, level);
    const std::optional<std::vector<std::uint8_t>> file = QN_Util::ReadFileBytes(name);
    // The limit keeps file length plus slack within 32 bits, which also lets the length fit the
    // buffer's size field.
    if (!file || file->size() > UINT32_MAX - kSlack) {
        return false;
    }
    if (level == kLastLevel) {
        ++cache().counter;
    }
    buffer.start = static_cast<std::byte*>(engine::EngineMalloc(file->size() + kSlack));
    if (buffer.start == nullptr) {
        return false;
    }
    if (!file->empty()) {
        std::memcpy(buffer.start, file->data(), file->size());
    }
    std::memset(buffer.start + file->size(), 0, kSlack);
    buffer.size = static_cast<std::uint32_t>(file->size());
    const std::span<std::uint8_t> bytes = bytes_of(buffer);

    const std::string skinName = skin_texture_name(look.nationality);
    const bool withFace = level != kLastLevel;
    // The search runs once for a model and level, on bytes not yet patched; later loads go
    // straight to the stored offsets. Level 9 neither searches for nor patches a face.
    const auto [entry, added] = cache().positions.try_emplace({index, level});
    if (added) {
        entry->second.skin = find_name_positions(bytes, skinName);
        if (withFace) {
            entry->second.face = find_name_positions(bytes, kFaceTextureName);
        }
    }
    const std::string skin = skinName + std::to_string(look.skin_variant);
    const std::string face = face_texture_text(look.face);
    for (const std::size_t at : entry->second.skin) {
        patch_name(bytes, at, skin);
    }
    if (withFace) {
        // A vehicle or gun shows one crew face; a soldier's face may be drawn by several materials.
        const std::size_t faces = is_vehicle_model(modelId) ? 1 : SIZE_MAX;
        std::size_t done = 0;
        for (const std::size_t at : entry->second.face) {
            // Compares before counting: with a limit of 1 the first name is patched (0 is not 1)
            // and the second ends the loop. SIZE_MAX sets no practical limit.
            if (done++ == faces) {
                break;
            }
            patch_name(bytes, at, face);
        }
    }
    return true;
}

void collect_atomic(engine::Atomic* atomic, std::vector<engine::Atomic*>& atomics) {
    atomics.push_back(atomic);
}

void attach_detail_levels(ClumpWrapperClass& wrapper, std::int32_t levelCount, std::int32_t modelId,
                          std::int32_t modelKind, float range, const battle::soldier& unit) {
    engine::Clump* clump = wrapper.GetClump();
    if (clump == nullptr || modelKind < 0 || modelKind >= static_cast<std::int32_t>(kLevelFiles.size())) {
        return;
    }
    const std::array<std::int32_t, kLastLevel + 1>& files = kLevelFiles[static_cast<std::size_t>(modelKind)];
    const std::vector<engine::Atomic*> atomics = ClumpAtomics(clump);
    // The last level counts too: its file is the one that moves the skin variants on.
    const std::int32_t last = std::min(levelCount, kLastLevel);
    // Levels that reuse the model's main file take each atomic's own geometry.
    std::int32_t level = 0;
    // Levels 0 and 1 pass whatever the table says. For soldiers the loop stops at level 2, whose
    // entry 2 is not below its level.
    for (; level <= last && (level < 2 || files[static_cast<std::size_t>(level)] < level); ++level) {
        for (engine::Atomic* atomic : atomics) {
            engine::LODAtomicSetGeometry(atomic, level, atomic->geometry);
        }
    }
    while (level <= last) {
        std::int32_t end = level + 1;
        // Finds how far one file reaches: from level 6 the entries for 7 and 8 are both 6 and so
        // reuse it, while the 10 at level 9 starts a new file. Soldiers thus read files at levels
        // 2, 4, 6 and 9.
        while (end <= last && files[static_cast<std::size_t>(end)] < end) {
            ++end;
        }
        engine::StreamMemory block{nullptr, 0};
        engine::Clump* levelClump = nullptr;
        if (load_model_bytes(modelId, unit, block, level)) {
            // Reading the clump also frees the block.
            levelClump = read_dff_from_memory(&block, 0);
        }
        if (levelClump != nullptr) {
            std::vector<engine::Atomic*> levelAtomics;
            for (engine::Atomic* atomic : ClumpAtomics(levelClump)) {
                collect_atomic(atomic, levelAtomics);
            }
            // Atomics are paired by their order in the two clumps, so a level file must list them
            // as the main model does. Extra atomics on either side are left out, and a file that
            // fails leaves its levels unset.
            for (std::size_t n = 0; n < atomics.size() && n < levelAtomics.size(); ++n) {
                for (std::int32_t reuse = level; reuse < end; ++reuse) {
                    engine::LODAtomicSetGeometry(atomics[n], reuse, levelAtomics[n]->geometry);
                }
            }
            // The level clump only carries geometry, so it goes once its geometries have been
            // handed to the model's atomics.
            engine::ClumpDestroy(levelClump);
        }
        level = end;
    }
    for (engine::Atomic* atomic : atomics) {
        engine::LODAtomicSetRange(atomic, range);
    }
}

std::int32_t count_face_textures() {
    // The count picks every soldier's face number, which the battle hash covers: the face pictures are compared at
    // join like the models.
    const auto face_file = [](std::int32_t n) {
        return "textures\\models\\" + std::string(kFaceTextureName) + std::to_string(n) + ".bmp";
    };
    std::int32_t n = 1;
    // Stops at the first gap: with pictures 1, 2 and 4 present the result is 3, and with none it
    // is 1.
    while (platform::fs::FileExists(face_file(n))) {
        ++n;
    }
    return n;
}

std::int32_t find_model_index(std::int32_t modelId) {
    const std::vector<std::int32_t>& ids = cache().ids;
    for (std::size_t n = 0; n < ids.size(); ++n) {
        if (ids[n] == modelId) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void reset_unit_models() {
    // Ids, offsets and counter go together, since offsets kept under old indexes would be applied
    // to whichever models took those indexes next.
    cache() = ModelCache{};
}

TreeModels load_tree_models(const std::string& name, bool tag) {
    TreeModels trees;
    for (std::int32_t n = 0; n < kTreeFiles; ++n) {
        const std::string file = name + std::to_string(n) + ".dff";
        engine::Clump* clump = read_dff_file(file.c_str(), nullptr);
        trees.levels[static_cast<std::size_t>(n)] = clump;
        // A file that fails leaves null at its level and the others are still read.
        if (clump == nullptr || !tag) {
            continue;
        }
        // The third file, n = 2, is tagged "22002".
        const std::string text = std::to_string(kTreeTagBase + n);
        for (engine::Atomic* atomic : ClumpAtomics(clump)) {
            engine::EngineFrame* frame = engine::AtomicGetFrame(atomic);
            const std::int32_t array = engine::FrameAddUserDataArray(frame, "tree", engine::UserDataString, 1);
            if (array >= 0) {
                engine::UserDataArraySetString(engine::FrameGetUserDataArray(frame, array), 0, text.c_str());
            }
        }
    }
    return trees;
}

// Null for a null clump or one without atomics; otherwise the atomic's own geometry pointer, not a
// copy.
engine::Geometry* first_atomic_geometry(engine::Clump* clump) {
    if (clump == nullptr) {
        return nullptr;
    }
    const std::vector<engine::Atomic*> atomics = ClumpAtomics(clump);
    return atomics.empty() ? nullptr : atomics.front()->geometry;
}

} // namespace combat
