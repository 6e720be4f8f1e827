#pragma once

#include "screens/LobbyScreen.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace screens {

// The lobby of the player who joined a network game: the client chats and waits, and follows the host to the mission
// selection once the host has chosen a mission and its data has loaded here. Back leaves the session for the
// multiplayer screen. Started with "client" on the command line, it joins the host itself.
class MPJoinScreen : public LobbyScreen {
public:
    enum GadgetIndex : std::size_t { kBack, kChatEntry };
    static constexpr std::int32_t kToMultiplayer = 0;
    // The string-table entries: the system's name in the log, the box shown while joining, the failure.
    static constexpr int kSystemText = 48;
    static constexpr int kConnectingText = 49;
    static constexpr int kJoinFailedText = 50;
    static constexpr int kJoinAttempts = 20;

    MPJoinScreen();

    void Load() override;
    bool HandleMouse(float step) override;

    // The command line's "client": the lobby joins the host at the address under the name whenever it opens without
    // a session.
    void SetAutoJoin(const std::string& playerName, const std::string& address);
    // Joins the command line's host, trying up to kJoinAttempts times; an address that is not dotted IPv4 is not
    // tried. A failure is told, and its OK leads back to the multiplayer screen.
    void AutoJoin();
    // The host has chosen the mission: the lobby follows once its data has loaded.
    void OnJoinToNextScreen() { followHost = true; }
    void OnClientCanceled() { ClientCanceled(); }

    bool autoJoin = false;
    bool followHost = false;
    // The fade before following has begun; cleared at each Load, so that every follow fades.
    bool followFadeStarted = false;

protected:
    bool TakesInput() const override { return TakesPresses() && !followHost; }
    bool ConnectsFromCommandLine() const override { return autoJoin; }
    void ConnectFromCommandLine() override { AutoJoin(); }
    void UpdateLobby(bool delayRanOut) override;

private:
    // To the mission selection when following the host, else to the multiplayer screen.
    void Leave(bool follow);
};

} // namespace screens
