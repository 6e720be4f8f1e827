/*
 * Holds the names and sides of two players in memory, slot 0 for the host and slot 1 for the
 * opponent. A Setup call sets the mode flags and both names, using a placeholder for a networked
 * player not yet known, which SetRemotePlayer or SetHostPlayer later replaces. The getters then
 * answer by slot.
 */
#include "tests/net/support/KeptRoles.h"

#include "gamedata/AIOptionsC.h"

namespace nettest {
namespace {

// Gives an empty name while no options object exists.
QN_Util::String OptionsPlayerName() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? options->playerName : QN_Util::String();
}

bool IsSlot(std::int32_t slot) {
    return slot >= 0 && slot < QN_Net::PlayerRoles::kSlots;
}

} // namespace

KeptRoles::KeptRoles() : names_{OptionsPlayerName(), QN_Util::String("HAL2000")} {}

void KeptRoles::SetupSinglePlayer() {
    networked_ = false;
    host_ = true;
    names_[0] = OptionsPlayerName();
    names_[1] = QN_Util::String("COMPUTER");
}

void KeptRoles::SetupHost() {
    networked_ = true;
    host_ = true;
    names_[0] = OptionsPlayerName();
    names_[1] = QN_Util::String("UNINITIALIZED");
}

// Leaves sides_ as it was; SetHostPlayer fills both sides.
void KeptRoles::SetupClient() {
    networked_ = true;
    host_ = false;
    names_[0] = QN_Util::String("UNINITIALIZED");
    names_[1] = OptionsPlayerName();
}

void KeptRoles::SetRemotePlayer(const QN_Util::String& name) {
    names_[1] = name;
    // Derived from the host's current side, so a later change to sides_[0] isn't followed: 0 gives
    // 1, anything else gives 0.
    sides_[1] = sides_[0] != 0 ? 0 : 1;
}

void KeptRoles::SetHostPlayer(const QN_Util::String& name, std::int32_t side) {
    names_[0] = name;
    sides_[0] = side;
    sides_[1] = side != 0 ? 0 : 1;
}

QN_Util::String KeptRoles::GetPlayerName(std::int32_t slot) const {
    return IsSlot(slot) ? names_[slot] : QN_Util::String();
}

// Returns -1 for a bad slot, because 0 is a real side.
std::int32_t KeptRoles::GetPlayerSide(std::int32_t slot) const {
    return IsSlot(slot) ? sides_[slot] : -1;
}

QN_Net::PurchaseStart KeptRoles::GetPurchaseStart(std::int32_t slot) const {
    return IsSlot(slot) ? purchases[slot] : QN_Net::PurchaseStart();
}

} // namespace nettest
