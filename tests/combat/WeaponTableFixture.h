#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace combat_test {

// The weapon table of a test: `rows` empty rows, each given column values on top; the table is emptied again
// when the fixture ends.
class WeaponTableFixture {
public:
    explicit WeaponTableFixture(std::int32_t rows);
    ~WeaponTableFixture();
    WeaponTableFixture(const WeaponTableFixture&) = delete;
    WeaponTableFixture& operator=(const WeaponTableFixture&) = delete;

    WeaponTableFixture& Set(std::int32_t row, std::initializer_list<std::pair<int, std::int32_t>> columns);
};

} // namespace combat_test
