#pragma once

#include <cstdint>

// What the animation database says of one of its records, by the slots its file fills: the fire frame and the
// frames the muzzle flashes after it, the ground one run covers, the frames, whether it loops, how it plays, the
// model it asks for (0 none, 2 the second model, above 1000 a model id) and the record it chains to.
namespace combat {

struct AnimationFacts {
    std::int32_t fire_frame = 0;
    std::int32_t fire_window = 0;
    float ground_speed = 0.0f;
    std::int32_t frame_count = 0;
    std::int32_t loops = 0;
    std::int32_t play_value = 0;
    std::int32_t model = 0;
    // The next record, -1 none; record 0 never continues a chain.
    std::int32_t chain = -1;
};

constexpr std::int32_t kSecondModelField = 2;
constexpr std::int32_t kModelIdsAbove = 1000;

// All zero for an index outside the table.
AnimationFacts animation_facts(std::int32_t index);
// The database record an animation number plays, -1 outside the table.
std::int32_t animation_record_index(std::int32_t number);
// The last record of the chain that starts at `index`, and the model id the first record names (0 none).
struct ChainEnd {
    std::int32_t index = -1;
    std::int32_t model = 0;
};
ChainEnd follow_chain(std::int32_t index);

} // namespace combat
