/*
 * Builds saved players as byte strings from the inside out: group lists nest in a player's record,
 * and player records follow one file header to make a whole file. The record functions write no
 * header, so their results can be joined inside a larger save. The sample files vary the number,
 * order and content of the same two players.
 */
#include "tools/datakit/scenarios/SavedPlayers.h"

#include "tools/datakit/formats/ObjectStreamWriter.h"

namespace datakit {
namespace {

// `before` goes between the header and the first player; left empty, it adds nothing.
std::string Saved(const std::vector<PlayerRecordSample>& players, const std::string& before = {}) {
    std::string bytes = ObjectStreamWriter().Header().Raw(before).Bytes();
    for (const PlayerRecordSample& player : players) {
        bytes += PlayerRecord(player);
    }
    return bytes;
}

} // namespace

std::string GroupListRecord(const std::vector<GroupEntrySample>& entries) {
    ObjectStreamWriter out;
    // The count comes before the entries, so an empty list is a count of 0 with nothing after it.
    out.Text("GroupList").Text("").Int(static_cast<std::int32_t>(entries.size()));
    for (const GroupEntrySample& entry : entries) {
        out.Int(entry.row).Int(entry.count).Int(entry.reserve);
    }
    return out.Bytes();
}

std::string PlayerRecord(const PlayerRecordSample& player) {
    ObjectStreamWriter out;
    out.Record("CPlayer", "").Int(player.slot).Text(player.name).Int(player.side).Int(player.nationality);
    out.Raw(GroupListRecord(player.force)).Raw(GroupListRecord(player.available));
    return out.Int(player.points).Bytes();
}

std::vector<SavedPlayersFile> SavedPlayersFiles() {
    const PlayerRecordSample allied{0, "Montgomery", 0, 1, {{0, 2, 0}, {4, 1, 1}}, {{1, 1, 0}}, 150};
    const PlayerRecordSample german{1, "HAL2000", 1, 4, {}, {{6, 1, 0}, {7, 2, 1}, {10, 1, 0}}, 400};
    PlayerRecordSample unknownType = german;
    unknownType.force = {{9999, 1, 0}};
    PlayerRecordSample negativeCount = german;
    negativeCount.force = {{6, -1, 0}};
    const std::string other = ObjectStreamWriter().Record("SelectList", "").Int(1).Int(4).Int(4).Int(-1).Bytes();
    const std::string whole = Saved({allied, german});
    // Stepping back over the points and then two more integers leaves the last purchasable entry
    // with its row, 10, but without its count and reserve.
    const std::size_t listEnd = whole.size() - sizeof(std::int32_t);
    const std::size_t cutAt = listEnd - 2 * sizeof(std::int32_t);
    return {{"players-two.sav", Saved({allied, german}, other)},
            {"players-one.sav", Saved({allied})},
            {"players-three.sav", Saved({allied, german, allied})},
            {"players-swapped.sav", Saved({german, allied})},
            {"players-unknown-type.sav", Saved({allied, unknownType})},
            {"players-negative-count.sav", Saved({allied, negativeCount})},
            {"players-cut.sav", whole.substr(0, cutAt)}};
}

} // namespace datakit
