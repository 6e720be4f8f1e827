#pragma once

#include "screens/LobbyScreen.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace screens {

// The lobby of the player who hosts a network game: the two players chat while the host waits for the other to join;
// Next, once a ready player is connected, takes both towards the mission selection, Back ends the session and returns
// to the multiplayer screen. Started with "host" on the command line, it creates the session itself.
class MPHostScreen : public LobbyScreen {
public:
    enum GadgetIndex : std::size_t { kNext, kBack, kChatEntry };
    enum Action : std::int32_t { kToMissionSelection = 0, kToMultiplayer = 1 };
    // The string-table entries: the system's name in the log, the box shown while hosting, the failure.
    static constexpr int kSystemText = 45;
    static constexpr int kConnectingText = 46;
    static constexpr int kHostFailedText = 47;

    MPHostScreen();

    void Load() override;
    bool HandleMouse(float step) override;

    // The command line's "host": the lobby creates the session under the name whenever it opens without one.
    void SetAutoHost(const std::string& playerName, const std::string& address);
    // Creates the session under the command line's name; a failure is told, and its OK leads back to the
    // multiplayer screen.
    void AutoHost();
    // The other player is back in the lobby after a game.
    void OnPlayerReadyAgain() { peerReady = true; }
    void OnClientCanceled() { ClientCanceled(); }

    bool autoHost = false;
    bool peerReady = true;

protected:
    bool ConnectsFromCommandLine() const override { return autoHost; }
    void ConnectFromCommandLine() override { AutoHost(); }
    void UpdateLobby(bool delayRanOut) override;

private:
    // Next is pressable while a client is connected and ready.
    void UpdateNext();
    void Leave();
};

} // namespace screens
