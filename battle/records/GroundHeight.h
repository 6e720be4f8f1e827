#pragma once

namespace battle {

// The terrain's height at (x, z); 0 while no battlefield is loaded.
float ground_height(float x, float z);

} // namespace battle
