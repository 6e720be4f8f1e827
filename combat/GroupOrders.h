#pragma once

#include <cstdint>

namespace battle {
class full_group;
struct AIGroupOrder;
} // namespace battle

// A group's current order and its default defence: what a group falls back on when it has no order, which combat's
// outcomes may ask for in the middle of a step (a man under fire asks what his group is doing).
namespace combat {

// The kind of the order carried out: the list's or the group's own; -1 out of action. With `plan` set a group
// without an order plans and hands down its default one. A list position out of use stops it following.
std::int32_t current_order_kind(battle::full_group& group, bool plan);
bool current_order(battle::full_group& group, battle::AIGroupOrder& order, bool plan);
// The same answers asked in passing (a display, a man asking whether his group moves): they never plan or change
// anything, not even the following of a list with no order in use.
std::int32_t shown_order_kind(const battle::full_group& group);
bool shown_order(const battle::full_group& group, battle::AIGroupOrder& order);

// A defence along the group's threat heading (the side's own heading when it has none).
void plan_default_order(battle::full_group& group);
// A defence along the threat heading with the default reach and arc, as the group's morale state turns it.
void plan_heading_defence(battle::full_group& group, std::int32_t issueTurn);
// The group's defend-type order given to its teams and active soldiers, who take up their places; true.
bool hand_down_defence(battle::full_group& group);

// Written on the group, its teams and its active soldiers.
void set_done(battle::full_group& group, bool isDone);
// Every soldier of the group not riding inside a vehicle stops where he stands.
void stop_soldiers(battle::full_group& group);

} // namespace combat
