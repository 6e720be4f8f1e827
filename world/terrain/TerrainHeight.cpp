/*
 * Finds the loaded land's height field afresh on each call and reads heights from it, with the
 * caller's fallback when there is none.
 */
#include "world/terrain/TerrainHeight.h"

#include "world/land/LandSystem.h"
#include "world/terrain/HeightField.h"

const HeightField* LandHeightField() {
    return EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
}

float TerrainHeight(float x, float z, float withoutField) {
    float height = withoutField;
    if (const HeightField* heights = LandHeightField(); heights != nullptr) {
        heights->GetHeight(x, z, height);
    }
    return height;
}

float TerrainHeightInside(float x, float z, float elsewhere) {
    const HeightField* heights = LandHeightField();
    float height = 0.0f;
    // GetHeight writes `height` before it is read here; its false, given on the far edges too,
    // picks `elsewhere`.
    return heights != nullptr && heights->GetHeight(x, z, height) ? height : elsewhere;
}
