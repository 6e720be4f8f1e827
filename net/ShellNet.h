#pragma once

#include "shell/base/Neighbours.h"
#include "shell/console/ConsoleServices.h"

#include <cstdint>
#include <string>

namespace QN_Net {

// The lock-step network as the shell and its console reach it: the manager's start, step and flags, the replay
// recording's commands and the transport's.
class ShellNet : public shell::NetServices, public shell::ConsoleNetServices {
public:
    void InitNet() override;
    void ShutdownNet() override;
    void UpdateNet() override;
    std::int32_t Phase() const override;
    std::int32_t TurnLengthMs() const override;
    bool Paused() const override;
    bool Stalled() const override;
    bool TurnsRun() const override;
    bool NetworkGame() const override;
    std::int64_t PresentTurn() const override;
    std::int64_t NextFrameTurn() const override;

    bool LoadReplay(const std::string& name) override;
    bool SaveReplay(const std::string& name) override;
    bool RunReplay(std::int32_t phase) override;
    void ResetTurnCounter() override;
    bool StartTransport() override;
    bool TransportConnected() const override;
    bool HostSession() override;
    void Disconnect() override;
};

} // namespace QN_Net
