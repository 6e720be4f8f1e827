/*
 * Passes a question about the current battle down one level, from an owner to the node it is
 * playing. A class derives from the template with itself as Owner, and each public query hands Ask
 * a small lambda together with the value to give when CurrentNode returns null. Nothing is stored
 * here, so an answer follows the owner's state at the moment of the call.
 */
#pragma once

#include "gamedata/Battle.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace RV_GameSystem {

// The queries about the battle being played, which an operation passes to its current battle and a campaign to its
// current operation: `Owner::CurrentNode` names the node that answers, null when nothing is being played, and the
// battle's empty values stand in then. Reference answers stay references, so the shared empty values are handed out
// as they are.
template <class Owner, class Node>
class BattleQueries {
public:
    QN_Util::String GetWorldName() const {
        return Ask([](const Node& node) { return node.GetWorldName(); }, QN_Util::String());
    }
    QN_Util::String GetWorldFileName() const {
        return Ask([](const Node& node) { return node.GetWorldFileName(); }, QN_Util::String());
    }
    QN_Util::String GetWorldFilePath() const {
        return Ask([](const Node& node) { return node.GetWorldFilePath(); }, QN_Util::String());
    }
    QN_Util::String GetCoverFileName() const {
        return Ask([](const Node& node) { return node.GetCoverFileName(); }, QN_Util::String());
    }
    QN_Util::String GetCoverFilePath() const {
        return Ask([](const Node& node) { return node.GetCoverFilePath(); }, QN_Util::String());
    }
    // The path of the battle file being played.
    QN_Util::String GetBattleFileName() const {
        return Ask(
            [](const Node& node) {
                // Battle is the end of the chain and answers with its own path; another node
                // forwards the question. The branch not taken is discarded at compile time, so a
                // node needs only the function its branch calls.
                if constexpr (std::is_same_v<Node, Battle>) {
                    return node.GetFileName();
                } else {
                    return node.GetBattleFileName();
                }
            },
            QN_Util::String());
    }
    // The trailing decltype(auto) keeps the node's reference. With a plain lambda the list would
    // be copied, Ask would yield a temporary and this method would return a reference to a dead
    // object. The reference queries below need it for the same reason.
    const RVI::GroupList& GetGroupList(std::int32_t side) const {
        return Ask([side](const Node& node) -> decltype(auto) { return node.GetGroupList(side); },
                   Battle::EmptyGroupList());
    }
    const RVI::GroupList& GetReserveList(std::int32_t side) const {
        return Ask([side](const Node& node) -> decltype(auto) { return node.GetReserveList(side); },
                   Battle::EmptyGroupList());
    }
    std::int32_t GetPurchasePoints(std::int32_t side) const {
        return Ask([side](const Node& node) { return node.GetPurchasePoints(side); }, 0);
    }
    std::int32_t GetControlPointCount() const {
        return Ask([](const Node& node) { return node.GetControlPointCount(); }, 0);
    }
    const ControlPoint& GetControlPoint(std::int32_t index) const {
        return Ask([index](const Node& node) -> decltype(auto) { return node.GetControlPoint(index); },
                   Battle::EmptyControlPoint());
    }
    std::int32_t GetVictoryLocationCount() const {
        return Ask([](const Node& node) { return node.GetVictoryLocationCount(); }, 0);
    }
    const MapCell& GetVictoryLocationPosition(std::int32_t index) const {
        return Ask([index](const Node& node) -> decltype(auto) { return node.GetVictoryLocationPosition(index); },
                   Battle::EmptyMapCell());
    }
    const VictoryLocation& GetVictoryLocation(std::int32_t index) const {
        return Ask([index](const Node& node) -> decltype(auto) { return node.GetVictoryLocation(index); },
                   Battle::EmptyVictoryLocation());
    }
    const QN_Util::String& GetBriefingText(std::int32_t side) const {
        return Ask([side](const Node& node) -> decltype(auto) { return node.GetBriefingText(side); },
                   Battle::EmptyText());
    }
    const QN_Util::String& GetVictoryText(std::int32_t side, ResultLevel level) const {
        return Ask([side, level](const Node& node) -> decltype(auto) { return node.GetVictoryText(side, level); },
                   Battle::EmptyText());
    }

private:
    // The conditional's own type decides between reference and value: two const lvalues of one
    // type give a reference, while a value from the query beside a temporary such as String()
    // gives a new value, so no reference to the temporary escapes.
    template <class Query, class Empty>
    decltype(auto) Ask(Query query, Empty&& empty) const {
        // The cast needs Owner to derive from this very instantiation, and an Owner with a private
        // CurrentNode must befriend it, as Campaign does.
        const Node* node = static_cast<const Owner&>(*this).CurrentNode();
        return node != nullptr ? query(*node) : std::forward<Empty>(empty);
    }
};

} // namespace RV_GameSystem
