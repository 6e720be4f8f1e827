#pragma once

#include "shell/windows/GameWindowClass.h"

#include <cstdint>
#include <string_view>

namespace screens {

// The window flags of each kind of screen.
constexpr std::uint32_t kFullScreenPicture = shell::WindowFlagExclusive;                         // videos
constexpr std::uint32_t kInBattle = shell::WindowFlagShowsCursor;                                // 0x10
constexpr std::uint32_t kPopUp = shell::WindowFlagShowsCursor | shell::WindowFlagModalInput;     // 0x11
constexpr std::uint32_t kFrontEnd = shell::WindowFlagShowsCursor | shell::WindowFlagExclusive;   // 0x18
constexpr std::uint32_t kTopMostPanel = shell::WindowFlagShowsCursor | shell::WindowFlagTopMost; // 0x30

// A screen whose own content is still to come: it loads as every screen does (cursor, fade from black) and shows
// nothing else.
class StandInScreen : public shell::GameWindowClass {
public:
    StandInScreen(std::string_view name, std::uint32_t windowFlags) : GameWindowClass(false), name(name) {
        flags = windowFlags;
    }

    void Load() override;

    // The class's name, for logs and tests.
    std::string_view name;
};

} // namespace screens
