/*
 * Ties each control event class to its handler and to the class registry, with the enum value as
 * the common index. Execute picks the handler for its own K and passes the event itself, from
 * which the handler reads the sender.
 */
#include "net/ControlEvents.h"

#include "util/ClassRegistry.h"

#include <utility>

namespace QN_Net {
namespace {

using Handler = void (*)(Event*);

// Entries must stand in the order of Control: Surrender is 3, so its handler is the fourth. A
// swapped pair would still compile, but each handler ignores events of another class, so both
// events would do nothing.
constexpr std::array<Handler, static_cast<std::size_t>(Control::Count)> kHandlers{
    OnEventStartGame,       OnEventPauseGame,        OnEventUnpauseGame,    OnEventSurrender,
    OnEventHostToScenario,  OnEventJoinToNextScreen, OnEventEndGame,        OnEventDataLoaded,
    OnEventStartInGameFade, OnEventPlayerQuit,       OnEventClientCanceled, OnEventFileMismatch,
    OnEventFileMissing,     OnEventPhaseChange,      OnEventEndBattle,      OnEventContinueOp,
    OnEventVersionMismatch, OnEventPlayerReadyAgain, OnEventScenarioChange, OnEventScenarioBack};

// The fold over the comma operator registers the classes one after another, from K = 0 upwards.
template <std::size_t... K>
void RegisterAll(std::index_sequence<K...>) {
    (QN_Util::ClassRegistry::Register(ControlEvent<static_cast<Control>(K)>::classInfo.name,
                                      QN_Util::CreateObject<ControlEvent<static_cast<Control>(K)>>),
     ...);
}

[[maybe_unused]] const int registered = RegisterClass_ControlEvents();

} // namespace

template <Control K>
void ControlEvent<K>::Execute() {
    kHandlers[static_cast<std::size_t>(K)](this);
}

// Every other file sees the classes without the body of Execute; it is made here, once for each.
template class ControlEvent<Control::StartGame>;
template class ControlEvent<Control::PauseGame>;
template class ControlEvent<Control::UnpauseGame>;
template class ControlEvent<Control::Surrender>;
template class ControlEvent<Control::HostToScenario>;
template class ControlEvent<Control::JoinToNextScreen>;
template class ControlEvent<Control::EndGame>;
template class ControlEvent<Control::DataLoaded>;
template class ControlEvent<Control::StartInGameFade>;
template class ControlEvent<Control::PlayerQuit>;
template class ControlEvent<Control::ClientCanceled>;
template class ControlEvent<Control::FileMismatch>;
template class ControlEvent<Control::FileMissing>;
template class ControlEvent<Control::PhaseChange>;
template class ControlEvent<Control::EndBattle>;
template class ControlEvent<Control::ContinueOp>;
template class ControlEvent<Control::VersionMismatch>;
template class ControlEvent<Control::PlayerReadyAgain>;
template class ControlEvent<Control::ScenarioChange>;
template class ControlEvent<Control::ScenarioBack>;

int RegisterClass_ControlEvents() {
    // The sequence runs from 0 to Count - 1, here 0 to 19, so a value added before Count is
    // registered without a change here.
    RegisterAll(std::make_index_sequence<static_cast<std::size_t>(Control::Count)>());
    return 0;
}

} // namespace QN_Net
