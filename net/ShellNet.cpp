/*
 * Passes the shell's calls on to the lock-step manager, looking at TheNetManager afresh on each
 * call. While there is none, number queries fall back to the NetServices base versions, flags give
 * a fixed answer, and commands do nothing or return false. Starting, stopping and updating go to
 * free functions instead.
 */
#include "net/ShellNet.h"

#include "net/NetManager.h"

namespace QN_Net {

void ShellNet::InitNet() {
    // Qualified to reach the free function; unqualified, the call would come back to this member.
    QN_Net::InitNet();
}

void ShellNet::ShutdownNet() {
    QN_Net::ShutdownNet();
}

void ShellNet::UpdateNet() {
    QN_Net::UpdateNet();
}

std::int32_t ShellNet::Phase() const {
    // Naming the base class calls its version directly; a plain Phase() would recurse.
    return TheNetManager != nullptr ? TheNetManager->phase : NetServices::Phase();
}

std::int32_t ShellNet::TurnLengthMs() const {
    return TheNetManager != nullptr ? TheNetManager->turnLength : NetServices::TurnLengthMs();
}

bool ShellNet::Paused() const {
    return TheNetManager != nullptr && TheNetManager->paused;
}

bool ShellNet::Stalled() const {
    return TheNetManager != nullptr && TheNetManager->stalled;
}

bool ShellNet::TurnsRun() const {
    // Unlike the other flags this is true without a manager, so turns count as running when no
    // turn clock exists.
    return TheNetManager == nullptr || TheNetManager->turnClockRunning;
}

bool ShellNet::NetworkGame() const {
    return TheNetManager != nullptr && TheNetManager->IsNetworkGame();
}

std::int64_t ShellNet::PresentTurn() const {
    return TheNetManager != nullptr ? TheNetManager->turn : NetServices::PresentTurn();
}

std::int64_t ShellNet::NextFrameTurn() const {
    return TheNetManager != nullptr ? TheNetManager->nextFrameTurn : NetServices::NextFrameTurn();
}

bool ShellNet::LoadReplay(const std::string& name) {
    return TheNetManager != nullptr && TheNetManager->replay.Load(QN_Util::String(name.c_str()));
}

bool ShellNet::SaveReplay(const std::string& name) {
    return TheNetManager != nullptr && TheNetManager->replay.Save(QN_Util::String(name.c_str()));
}

bool ShellNet::RunReplay(std::int32_t phase) {
    // The phase becomes an index into the queues, so anything outside 0 to kPhaseCount - 1 is
    // refused first.
    if (TheNetManager == nullptr || phase < 0 || phase >= Event::kPhaseCount) {
        return false;
    }
    // Run empties the chosen queue before filling it, so events waiting there are lost while other
    // phases keep theirs. An empty recording still returns true.
    return TheNetManager->replay.Run(TheNetManager->queues[static_cast<std::size_t>(phase)]);
}

void ShellNet::ResetTurnCounter() {
    if (TheNetManager != nullptr) {
        TheNetManager->ResetTurnCounter();
    }
}

bool ShellNet::StartTransport() {
    return TheNetManager != nullptr && TheNetManager->GetTransport().dp_startup(nullptr);
}

bool ShellNet::TransportConnected() const {
    if (TheNetManager == nullptr) {
        return false;
    }
    const Transport& transport = TheNetManager->GetTransport();
    // Either state is enough: a started transport counts even while dp_is_connected is false.
    return transport.dp_is_started() || transport.dp_is_connected();
}

bool ShellNet::HostSession() {
    return TheNetManager != nullptr && TheNetManager->HostSession();
}

void ShellNet::Disconnect() {
    if (TheNetManager != nullptr) {
        TheNetManager->Disconnect();
    }
}

} // namespace QN_Net
