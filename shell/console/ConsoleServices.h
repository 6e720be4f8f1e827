#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <string>

namespace shell {

// What the console commands reach in the subsystems that own the values they switch. Each subsystem installs its
// object while it runs; without it the base class answers that nothing runs: no skirt or globe to switch, no
// recording, no transport and no battle to write.

// The battlefield's environment (world/): the world-edge skirt and the weather globe.
class ConsoleWorldServices {
public:
    virtual ~ConsoleWorldServices() = default;
    virtual bool SkirtIsEnabled() const { return false; }
    virtual void EnableSkirt() {}
    virtual void DisableSkirt() {}
    virtual bool GlobeDrawn() const { return false; }
    virtual void SetGlobeDrawn(bool /*drawn*/) {}
    // 0 while there is no globe.
    virtual float GlobeScale() const { return 0.0f; }
    virtual void SetGlobeScale(float /*scale*/) {}
};

// The battle state (battle/).
class ConsoleBattleServices {
public:
    virtual ~ConsoleBattleServices() = default;
    // Writes the current battle as the custom battle file of that plain name; false when nothing was written.
    virtual bool SaveCustomBattle(const std::string& /*name*/) { return false; }
};

// The lock-step network (net/): the replay recording and the transport.
class ConsoleNetServices {
public:
    virtual ~ConsoleNetServices() = default;
    // The recording from, or into, the object-stream file of that plain name; true on success.
    virtual bool LoadReplay(const std::string& /*name*/) { return false; }
    virtual bool SaveReplay(const std::string& /*name*/) { return false; }
    // Moves the recorded events into the queue of the phase for playback; true on success.
    virtual bool RunReplay(std::int32_t /*phase*/) { return false; }
    // The current turn to 0, the next frame turn to the frame length, the game clock to 0.
    virtual void ResetTurnCounter() {}
    // True when the transport started.
    virtual bool StartTransport() { return false; }
    virtual bool TransportConnected() const { return false; }
    // True when a game hosted by this player was opened on the transport.
    virtual bool HostSession() { return false; }
    virtual void Disconnect() {}
};

inline QN_Util::Installed<ConsoleWorldServices> consoleWorldServices;
inline QN_Util::Installed<ConsoleBattleServices> consoleBattleServices;
inline QN_Util::Installed<ConsoleNetServices> consoleNetServices;

// The installed object, or the base class's answer that nothing runs.
ConsoleWorldServices& ConsoleWorld();
ConsoleBattleServices& ConsoleBattle();
ConsoleNetServices& ConsoleNet();

} // namespace shell
