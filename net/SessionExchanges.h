#pragma once

namespace QN_Net {

// What this machine knows of the two exchanges that open a session's battle: the host's mission and the players'
// forces. Each machine's own, held by its lock-step manager; a session starts and ends with all of it clear.
struct SessionExchanges {
    // The requests for the current mission's files: whether one is outstanding (only then is a transfer taken) and
    // how many were made since the last mission that loaded.
    struct FileRequests {
        bool outstanding = false;
        int made = 0;
    };

    void ResetForceExchange() {
        LocalForcesSent = false;
        RemoteForcesReceived = false;
    }

    // True once this machine loaded the mission last announced, or wrote a transferred file; false after it asked for
    // missing files.
    bool ScenarioReady = false;
    FileRequests MissionFileRequests;
    // The two halves of the force exchange: this machine's own force has executed, the other player's has.
    bool LocalForcesSent = false;
    bool RemoteForcesReceived = false;
};

} // namespace QN_Net
