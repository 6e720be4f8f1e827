#pragma once

#include "shell/base/LocalSide.h"
#include "util/Installed.h"

#include <cstdint>

namespace shell::test {

// This machine's player on the side a test chooses, answered as the player manager answers, while this lives.
class PlayedSide final : public shell::LocalSide {
public:
    explicit PlayedSide(std::int32_t side) : side_(side) {}
    PlayedSide(const PlayedSide&) = delete;
    PlayedSide& operator=(const PlayedSide&) = delete;

    std::int32_t GetLocalSide() const override { return side_; }

private:
    std::int32_t side_;
    QN_Util::ScopedInstall<decltype(shell::localSide)> install_{shell::localSide, *this};
};

} // namespace shell::test
