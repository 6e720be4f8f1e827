// Reads arbitrary bytes as the players of a saved game, then uses both slots as the screens and the next save do.
#include "ai/PlayerManager.h"
#include "util/ObjectStream.h"

#include "tests/gamedata/support/FuzzFolder.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Both save files are opened by bare name, so they land in whatever folder is current.
    gamedatatest::EnterFuzzFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    // The manager is global and outlives a run, so each input has to start from new players.
    players.CreatePlayers();
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // ReadPlayers opens it.
    std::ofstream("Players.sav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::int32_t read = players.ReadPlayers(QN_Util::String("Players.sav"));
    if (players.GetPlayerCount() != RVI::CPlayerManager::kSlots || (read != -1 && read != 0 && read != 2)) {
        std::abort();
    }
    for (std::int32_t slot = 0; slot < RVI::CPlayerManager::kSlots; ++slot) {
        players.SetPlayerSide(slot, players.GetPlayerSide(slot));
        players.GetPlayer(slot)->BuyForces();
        players.GetPlayerGroupValue(slot);
    }
    QN_Util::ObjectStream saved;
    // Whatever was accepted from the input must survive a round trip: the second save has to read
    // back as two players.
    if (!players.WritePlayers(saved) || !saved.SaveFile(QN_Util::String("Again.sav")) ||
        players.ReadPlayers(QN_Util::String("Again.sav")) != 2) {
        std::abort();
    }
    return 0;
}
