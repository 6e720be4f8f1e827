#pragma once

#include "world/effects/VictoryFlagLinks.h"

namespace RVI {
class CMapManager;
}

// The victory flags' way to the strategic map's owners, the combat grids, the battle's running flag and its side
// events, each reached while the battle holds it.
class VictoryFlagLink : public VictoryFlagLinks {
public:
    explicit VictoryFlagLink(const RVI::CMapManager& maps) : maps_(maps) {}

    std::int32_t CellOwner(std::int32_t x, std::int32_t z) const override;
    std::int32_t GridRows() const override;
    std::int32_t GridColumns() const override;
    std::int32_t SquareCount() const override;
    void SetSquareOwner(std::int32_t square, std::int32_t owner) override;
    void MarkOccupancy(std::int32_t row, std::int32_t column, std::uint8_t bits) override;
    std::int32_t UpdateSquareOwner(std::int32_t square) override;
    bool BattleRunning() const override;
    void PostSideEvent(std::int32_t type, std::int32_t side) override;

private:
    const RVI::CMapManager& maps_;
};
