#pragma once

#include "shell/base/Neighbours.h"

// The game tables as start-up loads them and shut-down frees them, until the battle state takes them over: the
// databases, then the options record from "options.sav", which chooses the texture folders.
class GameTablesLink : public shell::BattleServices {
public:
    void InitGameTables() override;
    void FreeGameTables() override;
};
