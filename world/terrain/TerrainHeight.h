#pragma once

class HeightField;

// The loaded land's height field; null while there is none.
const HeightField* LandHeightField();

// The terrain height at (x, z) from the loaded land, the nearest edge cell's plane carried on beyond the field;
// `withoutField` while there is no height field, where each caller's rule says what stands in for the ground.
float TerrainHeight(float x, float z, float withoutField = 0.0f);
// The terrain height only inside the height field: `elsewhere` beyond its edge and while there is none.
float TerrainHeightInside(float x, float z, float elsewhere = 0.0f);
