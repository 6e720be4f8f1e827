#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ddraw {

// Names a display adapter other than the primary one.
struct AdapterId {
    std::array<uint8_t, 16> bytes{};

    bool operator==(const AdapterId&) const = default;
};

struct DisplayModeSize {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;

    bool operator==(const DisplayModeSize&) const = default;
};

struct AdapterEntry {
    // None for the primary adapter, which comes first.
    std::optional<AdapterId> id;
    std::string description;
    std::string driverName;
};

// The hardware the layer reports. One OpenGL context does all the work, so every adapter listed draws the same
// way; tests change the record to see how callers cope with other hardware.
struct AdapterProfile {
    std::vector<AdapterEntry> adapters{{std::nullopt, "OpenGL 3.3 Display", "display"}};
    // Enough that no mode is ever dropped for want of memory.
    uint32_t videoMemoryBytes = 128u << 20;
    // Exclusive modes in the order they are listed. Each is drawn at its own size and scaled onto the desktop.
    std::vector<DisplayModeSize> exclusiveModes{{640, 480, 32},  {640, 480, 16},  {800, 600, 32},  {800, 600, 16},
                                                {1024, 768, 32}, {1024, 768, 16}, {1280, 960, 32}, {1280, 960, 16}};
    // The desktop mode when there is no window to draw into.
    DisplayModeSize headlessDesktop{1024, 768, 32};
    // Hardware whose surfaces refuse every lock, as busy or lost ones do.
    bool locksRefused = false;
};

// The record in force; tests change it and put the old one back with ScopedAdapterProfile.
AdapterProfile& CurrentAdapterProfile();

class ScopedAdapterProfile {
public:
    explicit ScopedAdapterProfile(AdapterProfile profile);
    ~ScopedAdapterProfile();
    ScopedAdapterProfile(const ScopedAdapterProfile&) = delete;
    ScopedAdapterProfile& operator=(const ScopedAdapterProfile&) = delete;

private:
    AdapterProfile previous_;
};

} // namespace platform::ddraw
