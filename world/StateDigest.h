#pragma once

#include <cstdint>

// A 64-bit FNV-1a digest of the simulation fields a world object owns, fed field by field in a fixed order and
// byte order, so that two machines holding the same state give the same value.
class StateDigest {
public:
    void AddByte(std::uint8_t byte) { value_ = (value_ ^ byte) * 0x100000001B3ull; }
    void AddWord(std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            AddByte(static_cast<std::uint8_t>(word >> shift));
        }
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};
