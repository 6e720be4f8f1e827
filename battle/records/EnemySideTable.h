#pragma once

#include <array>
#include <cstdint>

namespace battle {

// Which side list a side's soldiers search for enemies, by [own side][slot]: zero in a new battle, filled by the
// default settings step of its set-up.
class EnemySideTable {
public:
    static constexpr std::int32_t kSides = 4;
    static constexpr std::int32_t kSlots = 4;
    static constexpr std::int32_t kNoEnemies = -1;

    // False, changing nothing, for a side or slot outside the table.
    bool Set(std::int32_t side, std::int32_t slot, std::int32_t value);
    // kNoEnemies for a side or slot outside the table.
    std::int32_t Get(std::int32_t side, std::int32_t slot) const;

private:
    std::array<std::array<std::int32_t, kSlots>, kSides> table_{};
};

} // namespace battle
