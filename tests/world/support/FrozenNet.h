#pragma once

#include "shell/base/Neighbours.h"

namespace worldtest {

// A network that holds the battle: stalled, or else paused.
class FrozenNet : public shell::NetServices {
public:
    explicit FrozenNet(bool stalled) : stalled_(stalled) {}
    bool Paused() const override { return !stalled_; }
    bool Stalled() const override { return stalled_; }

private:
    bool stalled_;
};

} // namespace worldtest
