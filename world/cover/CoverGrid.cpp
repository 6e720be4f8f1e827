#include "world/cover/CoverGrid.h"

namespace {

// One LineClearance walk a line: the fan of a grid with no faster walk of its own.
class LineByLineFan : public SightFan {
public:
    LineByLineFan(const CoverGrid& grid, std::span<const engine::Vector3> points) : grid_(grid), points_(points) {}

    void Walk(std::size_t from, std::span<float> distances) const override {
        for (std::size_t k = 0; k < points_.size(); ++k) {
            float distance = 0.0f;
            distances[k] = grid_.LineClearance(points_[from], points_[k], distance) ? kClear : distance;
        }
    }

private:
    const CoverGrid& grid_;
    std::span<const engine::Vector3> points_;
};

} // namespace

std::unique_ptr<SightFan> CoverGrid::MakeSightFan(std::span<const engine::Vector3> points) const {
    return std::make_unique<LineByLineFan>(*this, points);
}
