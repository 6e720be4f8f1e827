/*
 * Keeps one segment's triangle indices and tests lines against them. The indices point into the
 * owner's vertices, so a segment must not outlive its divider, and breaking one goes back through
 * the owner, whose rebuild changes the neighbours' caps too.
 */
#include "world/dividers/DividerSegment.h"

#include "world/collide/SegmentTests.h"
#include "world/dividers/DividerClass.h"

namespace {

// Offsets from the segment's first vertex, two triangles a face: near side, top, far side. The
// underside gets none.
constexpr std::uint16_t kFaces[DividerSegment::kFaceIndices] = {1, 4, 0, 4, 1, 5, 2, 5, 1, 5, 2, 6, 3, 6, 2, 6, 3, 7};
constexpr std::uint16_t kStartCap[DividerSegment::kCapIndices] = {3, 1, 0, 1, 3, 2};
constexpr std::uint16_t kEndCap[DividerSegment::kCapIndices] = {6, 4, 5, 4, 6, 7};
constexpr std::int32_t kVertexStride = sizeof(DividerClass::Vertex);

} // namespace

void DividerSegment::SetUp(DividerClass* divider, std::int32_t index) {
    owner = divider;
    segmentIndex = index;
    SetCaps(false, false);
}

void DividerSegment::SetCaps(bool start, bool end) {
    startCap = start;
    endCap = end;
    // Segment 2 starts at vertex 16, so its first triangle is 17, 20, 16.
    const auto base = static_cast<std::uint16_t>(8 * segmentIndex);
    // Entries past indexCount may be left from an earlier call; readers stop at the count.
    indexCount = 0;
    auto append = [&](const std::uint16_t* offsets, std::int32_t count) {
        for (std::int32_t k = 0; k < count; ++k) {
            indices[static_cast<std::size_t>(indexCount++)] = static_cast<std::uint16_t>(base + offsets[k]);
        }
    };
    append(kFaces, kFaceIndices);
    if (start) {
        append(kStartCap, kCapIndices);
    }
    if (end) {
        append(kEndCap, kCapIndices);
    }
}

bool DividerSegment::HitsLine(const engine::Vector3& start, const engine::Vector3& end) {
    // The sphere test comes first to spare the triangle test for lines that pass far off.
    if (broken || owner == nullptr || !LineNearSphere(start, end, bounds.Root())) {
        return false;
    }
    return SegmentHitsTriangles(start, end, owner->Vertices().data(), kVertexStride, indices.data(), TriangleCount());
}

bool DividerSegment::FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) {
    if (broken || owner == nullptr || !LineNearSphere(start, end, bounds.Root())) {
        return false;
    }
    return SegmentFindTrianglesVec(start, end, owner->Positions().data(), indices.data(), TriangleCount(), this);
}

void DividerSegment::UpdateBounds() {
    if (owner != nullptr) {
        BoundTriangles(*this, owner->Vertices().data(), kVertexStride, indices.data(), TriangleCount());
    }
}

void DividerSegment::SetBroken(bool value) {
    broken = value;
    if (owner != nullptr) {
        owner->RebuildIndexBuffer();
    }
}
