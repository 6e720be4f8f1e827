/*
 * Asks the loaded land's height field for the height at a point, and falls back to 0 when there is
 * no land, no field or an empty field.
 */
#include "battle/records/GroundHeight.h"

#include "world/land/LandSystem.h"
#include "world/terrain/HeightField.h"

namespace battle {

float ground_height(float x, float z) {
    const HeightField* heights = EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
    float height = 0.0f;
    if (heights != nullptr && !heights->Empty()) {
        heights->GetHeight(x, z, height);
    }
    return height;
}

} // namespace battle
