#pragma once

#include "world/collide/Collideable.h"

#include <array>
#include <cstdint>

class DividerClass;

// One piece of a divider's band between two cross-sections: what movement's line queries (mask 2) hit. It uses the
// owner's vertices 8s to 8s + 7: at its start base, top, far top, far base on the path, then the same at its end.
class DividerSegment : public Collideable {
public:
    static constexpr std::int32_t kFaceIndices = 18;
    static constexpr std::int32_t kCapIndices = 6;

    DividerSegment() : Collideable(CategoryDividerSegment) {}

    // Every triangle of the segment the line crosses goes into the hit list, with the segment.
    bool FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) override;
    bool HitsLine(const engine::Vector3& start, const engine::Vector3& end) override;
    void UpdateBounds() override;

    // Takes the segment out of drawing and line queries (or back); its neighbours close the gap with caps.
    void SetBroken(bool value);

    // The owner and index, and the three faces; the caps come with the owner's index rebuild.
    void SetUp(DividerClass* divider, std::int32_t index);
    // The faces and the caps asked for.
    void SetCaps(bool start, bool end);

    bool startCap = false;
    bool endCap = false;
    DividerClass* owner = nullptr;
    bool broken = false;
    std::array<std::uint16_t, kFaceIndices + 2 * kCapIndices> indices{};
    std::int32_t indexCount = 0;
    std::int32_t segmentIndex = -1;

private:
    std::int32_t TriangleCount() const { return indexCount / 3; }
};
