#pragma once

#include "shell/console/ConsoleServices.h"

namespace battle {

// What the developer console reaches in the battle state: "save_scen" writes the custom battle file.
class BattleConsoleServices : public shell::ConsoleBattleServices {
public:
    bool SaveCustomBattle(const std::string& name) override;
};

} // namespace battle
