#pragma once

#include <vector>

namespace engine {
struct Clump;
}

// Present but not called in play: the barn "models\Buildings\barn_b_01.dff" read once into memory, then a model
// made from that image for each poster variant 1 to 10 in turn, its poster texture "bldg_barn01_poster" replaced by
// the variant's picture ("bldg_barn01_poster1" ...) where one can be read. The caller destroys the models; none when
// the file cannot be read.
std::vector<engine::Clump*> MakeBarnPosterVariant();
