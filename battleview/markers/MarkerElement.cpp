/*
 * Keeps marker elements in one doubly linked list and runs the passes over it: RebuildDirty
 * refreshes the vertices of changed elements, then DrawAll draws those not hidden between one save
 * and one restore of the device states. The constructor links an element in at the head and the
 * destructor takes it out; the list itself holds no reference, so whoever owns an element decides
 * how long it is drawn. LoadTextures has to fill the shared table before elements are made,
 * because an element picks its texture once, in its constructor.
 */
#include "battleview/markers/MarkerElement.h"

#include "battleview/markers/MarkerRenderStates.h"
#include "battleview/markers/MarkerTextureFiles.h"
#include "battleview/markers/SamePoint.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "util/2d/Texture.h"
#include "util/2d/TextureFlags.h"

namespace {

// Shared by every element; each element and the table hold their own references.
std::array<QN_Util::RefPtr<QN_Util::Texture>, MarkerElement::kTextureCount> textureTable;

bool ValidTextureIndex(std::int32_t textureIndex) {
    return textureIndex >= 0 && textureIndex < MarkerElement::kTextureCount;
}

} // namespace

MarkerElement* MarkerElement::newest_ = nullptr;

// Each side of the ribbon has one vertex more than there are segments, and a segment takes six
// indices: 4 segments give 10 vertices and 24 indices. next_ reads the old head before the body
// replaces it.
MarkerElement::MarkerElement(std::int32_t segmentCount, std::int32_t textureIndex)
    : segmentCount_(segmentCount), vertexCount_(2 * segmentCount + 2), indexCount_(6 * segmentCount),
      textureIndex_(textureIndex), texture_(TableTexture(textureIndex)), next_(newest_) {
    if (newest_ != nullptr) {
        newest_->previous_ = this;
    }
    newest_ = this;
}

// With no previous element this one is the head, so newest_ has to move on, or the next pass would
// start from a destroyed element.
MarkerElement::~MarkerElement() {
    texture_.Reset();
    if (previous_ != nullptr) {
        previous_->next_ = next_;
    } else {
        newest_ = next_;
    }
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
}

void MarkerElement::Rebuild() {
    dirty_ = false;
}

// The left side's vertices are 0 to n and the right side's n + 1 to 2n + 1. With 4 segments,
// segment 1 gives the triangles 1, 6, 7 and 1, 7, 2.
void MarkerElement::BuildIndices() {
    std::uint16_t* indices = Indices();
    const auto count = static_cast<std::uint16_t>(segmentCount_);
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t* quad = indices + 6 * i;
        quad[0] = i;
        quad[1] = static_cast<std::uint16_t>(count + i + 1);
        quad[2] = static_cast<std::uint16_t>(count + i + 2);
        quad[3] = i;
        quad[4] = static_cast<std::uint16_t>(count + i + 2);
        quad[5] = static_cast<std::uint16_t>(i + 1);
    }
}

void MarkerElement::SetStart(const engine::Vector3& start) {
    if (!SamePoint(start, start_)) {
        start_ = start;
        dirty_ = true;
    }
}

void MarkerElement::SetEnd(const engine::Vector3& end) {
    if (!SamePoint(end, end_)) {
        end_ = end;
        dirty_ = true;
    }
}

float MarkerElement::HalfWidth() const {
    // GetWidth is a full width and is halved; GetIconHalfSize is a half already. Index 10 takes
    // the first, index 11 the second.
    return textureIndex_ < kFirstWideTexture ? 0.5f * GetWidth() : GetIconHalfSize();
}

void MarkerElement::DrawTriangles(std::uint32_t vertexFormat, const void* vertices,
                                  const std::uint16_t* indices) const {
    platform::d3d::Device* device = MarkerDevice();
    // A texture whose surface went with its device draws nothing rather than a white quad.
    platform::ddraw::Surface* surface = texture_ ? texture_->GetSurface() : nullptr;
    if (surface == nullptr || device == nullptr) {
        return;
    }
    device->SetTexture(0, surface);
    device->DrawIndexedPrimitive(platform::d3d::PrimitiveType::TriangleList, vertexFormat, vertices,
                                 static_cast<std::uint32_t>(vertexCount_), indices,
                                 static_cast<std::uint32_t>(indexCount_), 0);
}

void MarkerElement::RebuildDirty() {
    for (MarkerElement* element = newest_; element != nullptr; element = element->next_) {
        // Hidden elements rebuild too, so one that is shown later has current vertices.
        if (element->dirty_) {
            element->Rebuild();
        }
    }
}

void MarkerElement::DrawAll() {
    SaveRenderStates();
    for (MarkerElement* element = newest_; element != nullptr; element = element->next_) {
        if (!element->hidden_) {
            element->SetRenderStates();
            element->Draw();
        }
    }
    RestoreRenderStates();
}

void MarkerElement::LoadTextures() {
    for (std::size_t i = 0; i < kMarkerTextureFiles.size(); ++i) {
        textureTable[i] = QN_Util::Texture::Load(kMarkerTextureFiles[i].picture, QN_Util::TextureFlagMask,
                                                 kMarkerTextureFiles[i].mask);
    }
}

void MarkerElement::ReleaseTextures() {
    for (QN_Util::RefPtr<QN_Util::Texture>& texture : textureTable) {
        texture.Reset();
    }
}

QN_Util::Texture* MarkerElement::TableTexture(std::int32_t textureIndex) {
    return ValidTextureIndex(textureIndex) ? textureTable[static_cast<std::size_t>(textureIndex)].Get() : nullptr;
}
