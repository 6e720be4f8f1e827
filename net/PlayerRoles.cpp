#include "gamedata/AIOptionsC.h"
#include "net/NetNeighbours.h"

namespace QN_Net {
namespace {

QN_Util::String OptionsPlayerName() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? options->playerName : QN_Util::String();
}

bool IsSlot(std::int32_t slot) {
    return slot >= 0 && slot < PlayerRoles::kSlots;
}

} // namespace

PlayerRoles::PlayerRoles() : names_{OptionsPlayerName(), QN_Util::String("HAL2000")} {}

void PlayerRoles::SetupSinglePlayer() {
    networked_ = false;
    host_ = true;
    names_[0] = OptionsPlayerName();
    names_[1] = QN_Util::String("COMPUTER");
}

void PlayerRoles::SetupHost() {
    networked_ = true;
    host_ = true;
    names_[0] = OptionsPlayerName();
    names_[1] = QN_Util::String("UNINITIALIZED");
}

void PlayerRoles::SetupClient() {
    networked_ = true;
    host_ = false;
    names_[0] = QN_Util::String("UNINITIALIZED");
    names_[1] = OptionsPlayerName();
}

void PlayerRoles::PlayOnAlone() {
    networked_ = false;
}

void PlayerRoles::SetRemotePlayer(const QN_Util::String& name) {
    names_[1] = name;
    sides_[1] = sides_[0] != 0 ? 0 : 1;
}

void PlayerRoles::SetHostPlayer(const QN_Util::String& name, std::int32_t side) {
    names_[0] = name;
    sides_[0] = side;
    sides_[1] = side != 0 ? 0 : 1;
}

QN_Util::String PlayerRoles::GetPlayerName(std::int32_t slot) const {
    return IsSlot(slot) ? names_[slot] : QN_Util::String();
}

std::int32_t PlayerRoles::GetPlayerSide(std::int32_t slot) const {
    return IsSlot(slot) ? sides_[slot] : -1;
}

} // namespace QN_Net
