/*
 * Clears the tables before loading them, and stops the options before clearing the tables they
 * were started on.
 */
#include "program/GameTablesLink.h"

#include "gamedata/GameTables.h"

void GameTablesLink::InitGameTables() {
    RV_GameSystem::ClearGameTables();
    RV_GameSystem::LoadDatabases();
    RV_GameSystem::StartOptions();
}

void GameTablesLink::FreeGameTables() {
    RV_GameSystem::StopOptions();
    RV_GameSystem::ClearGameTables();
}
