#pragma once

#include "combat/PathSearch.h"

#include <cstdint>
#include <vector>

namespace combat {

class battle_grid;

// The path display drawn on the environment's path overlay (nothing while there is none): each line joins two cell
// centres a little above the ground the cell words hold. Only its own lines are removed again.
class OverlayPathLines : public PathLines {
public:
    explicit OverlayPathLines(const battle_grid& cells) : cells_(cells) {}
    ~OverlayPathLines() override { RemoveAll(); }
    OverlayPathLines(const OverlayPathLines&) = delete;
    OverlayPathLines& operator=(const OverlayPathLines&) = delete;

    void RemoveAll() override;
    void AddLine(std::int32_t fromX, std::int32_t fromZ, std::int32_t toX, std::int32_t toZ) override;

    std::int32_t LineCount() const { return static_cast<std::int32_t>(slots_.size()); }

private:
    const battle_grid& cells_;
    std::vector<std::int32_t> slots_;
};

} // namespace combat
