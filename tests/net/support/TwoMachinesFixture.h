#pragma once

#include "net/NetManager.h"
#include "tests/net/support/NetMachine.h"

#include <gtest/gtest.h>

namespace nettest {

// A host and a client manager in one process over a line of `Links` (members `host` and `client`, made before the
// machines), stepping in turn as two machines would; `Links::Pause()` runs after each pair of steps and
// `Links::kStepLimit` bounds every wait.
template <class Links>
class TwoMachinesFixture : public testing::Test {
protected:
    void Step() {
        host_.Step();
        client_.Step();
        links_.Pause();
    }
    template <class Done>
    bool StepUntil(Done done) {
        for (int i = 0; i < Links::kStepLimit && !done(); ++i) {
            Step();
        }
        return done();
    }
    // Both players ask for a phase, as their screens would.
    bool BothEnter(std::int32_t phase) {
        host_.manager.SetPhase(phase);
        client_.manager.SetPhase(phase);
        return StepUntil([&] { return host_.manager.phase == phase && client_.manager.phase == phase; });
    }
    // An order stamped and posted as the order placement does.
    template <class T, class... Args>
    void Order(NetMachine& machine, Args... args) {
        T* order = new T(machine.manager.LocalSlot(), args...);
        order->turn = order->phase == machine.manager.phase ? machine.manager.nextFrameTurn : 1;
        machine.Post(order);
    }

    Links links_;
    NetMachine host_{&links_.host, 1111};
    NetMachine client_{&links_.client, 2222};
};

} // namespace nettest
