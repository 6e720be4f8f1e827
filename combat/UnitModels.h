#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace battle {
class soldier;
}

namespace engine {
struct Atomic;
struct Clump;
struct Geometry;
struct StreamMemory;
} // namespace engine

class ClumpWrapperClass;

// The model files of soldiers, vehicles and guns. Soldiers of one model share a file, so the file is read into
// memory and the texture names in it are rewritten for each soldier before the clump is made: the uniform takes
// his nationality and a skin variant, the face his face number. Main thread only; what the models show never
// reaches the battle, but the files join the list two machines compare, because vehicle frames and animations
// feed the simulation.
namespace combat {

// Levels 1-9 have files of their own ("m" to "u" after the id); level 0 is the main model.
constexpr std::int32_t kModelDetailLevels = 9;
constexpr float kModelDetailRange = 110.0f;
// Ids from this to kLastVehicleModel are vehicles and guns.
constexpr std::int32_t kFirstVehicleModel = 7999;
constexpr std::int32_t kLastVehicleModel = 11999;
// Below this infantry models take four skin variants, from it on six.
constexpr std::int32_t kSixSkinModels = 10000;

// "models\unit_dff\" or "models\vehicle\" + id + the level's letter + ".dff"; the main name for a level outside 1-9.
std::string model_file_name(std::int32_t modelId, std::int32_t level);

// The texts written into a model: the nationality (0 US, 1 British, 2 Canadian, 3 French, 4 and above German),
// the skin variant and the face number (0 writes "t").
struct ModelLook {
    std::int32_t nationality = 0;
    std::int32_t skin_variant = 0;
    std::int32_t face = 0;
};

// His nationality and face with the variant the next load would use.
ModelLook model_look(const battle::soldier& unit, std::int32_t modelId);

// Reads the model of the id at the detail level into a new engine block (file length + 20 bytes, `size` the file's
// length) with its skin and face names patched; true when the block holds the file. A file that cannot be opened
// leaves the block empty. The block is the caller's: read_dff_from_memory frees it.
bool load_model_bytes(std::int32_t modelId, const battle::soldier& unit, engine::StreamMemory& buffer,
                      std::int32_t level);
// The same with the texts given.
bool load_model_bytes(std::int32_t modelId, const ModelLook& look, engine::StreamMemory& buffer, std::int32_t level);

// Gives each atomic of the wrapper's clump its detail levels from the level files of the model (kind 0: soldiers).
void attach_detail_levels(ClumpWrapperClass& wrapper, std::int32_t levelCount, std::int32_t modelId,
                          std::int32_t modelKind, float range, const battle::soldier& unit);

// The first n from 1 for which "textures\models\Qn_face_export<n>.bmp" does not exist: faces are drawn below it.
std::int32_t count_face_textures();

// The position of the id among the models loaded so far, -1 when not yet loaded.
std::int32_t find_model_index(std::int32_t modelId);
void collect_atomic(engine::Atomic* atomic, std::vector<engine::Atomic*>& atomics);

// Forgets the models seen and restarts the variant counter: at battle set-up.
void reset_unit_models();

// Not called in play: the three files of a tree (name + 0, 1, 2 + ".dff"), each atomic's frame tagged "tree"
// 22000 + n when asked; and the geometry of a clump's first atomic.
struct TreeModels {
    std::array<engine::Clump*, 3> levels{};
};
TreeModels load_tree_models(const std::string& name, bool tag);
engine::Geometry* first_atomic_geometry(engine::Clump* clump);

} // namespace combat
