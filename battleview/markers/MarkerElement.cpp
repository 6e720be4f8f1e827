#include "battleview/markers/MarkerElement.h"

#include "util/2d/Texture.h"

MarkerElement* MarkerElement::newest_ = nullptr;

MarkerElement::MarkerElement(std::int32_t segmentCount, std::int32_t textureIndex)
    : segmentCount_(segmentCount), vertexCount_(2 * segmentCount + 2), indexCount_(6 * segmentCount),
      textureIndex_(textureIndex) {}

MarkerElement::~MarkerElement() = default;

void MarkerElement::Rebuild() {
    dirty_ = false;
}

void MarkerElement::BuildIndices() {}

void MarkerElement::SetStart(const engine::Vector3& start) {
    start_ = start;
}

void MarkerElement::SetEnd(const engine::Vector3& end) {
    end_ = end;
}

void MarkerElement::RebuildDirty() {}
void MarkerElement::DrawAll() {}
void MarkerElement::SaveRenderStates() {}
void MarkerElement::RestoreRenderStates() {}
void MarkerElement::LoadTextures() {}
void MarkerElement::ReleaseTextures() {}

QN_Util::Texture* MarkerElement::TableTexture(std::int32_t /*textureIndex*/) {
    return nullptr;
}

float MarkerElement::HalfWidth() const {
    return 0.0f;
}
