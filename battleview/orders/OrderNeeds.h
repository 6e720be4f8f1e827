#pragma once

#include "battle/records/FullGroup.h"

// What a group must be able to do to take an order chosen by key or from the orders menu.
enum class OrderNeeds { Nothing, Move, Fire, Smoke };

inline bool GroupCanTake(const battle::full_group& group, OrderNeeds needs) {
    switch (needs) {
        case OrderNeeds::Move:
            return group.can_move != 0;
        case OrderNeeds::Fire:
            return group.can_fire != 0;
        case OrderNeeds::Smoke:
            return group.can_fire_smoke != 0;
        default:
            return true;
    }
}
