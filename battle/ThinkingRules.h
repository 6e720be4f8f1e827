#pragma once

#include "battle/BattleThinking.h"

namespace battle {

// The battle's own thinking: every soldier's and every group's, on top of the support fire and messages of the base.
class ThinkingRules : public BattleThinking {
public:
    void think_soldier(soldier& member) override;
    void think_group(full_group& group) override;
};

} // namespace battle
