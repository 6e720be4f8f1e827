/*
 * Makes a family of event classes from one template, a separate class for each Control value. The
 * value selects the class name here and the handler when the event executes. The events add no
 * data of their own, so a handler has only the phase, turn and player of the base Event to go by.
 * The aliases are the names the rest of the code uses, and each one's classInfo lets a handler
 * recognise its own event.
 */
#pragma once

#include "net/Event.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace QN_Net {

// The twenty payload-free events through which the screens and the manager advance the shared state; their
// meaning is their class and the handler their execution calls.
enum class Control : std::size_t {
    // Values start at 0 without gaps because they index kControlNames and the handler table; a new
    // one needs an entry at the same place in both.
    StartGame,
    PauseGame,
    UnpauseGame,
    Surrender,
    HostToScenario,
    JoinToNextScreen,
    EndGame,
    DataLoaded,
    StartInGameFade,
    PlayerQuit,
    ClientCanceled,
    FileMismatch,
    FileMissing,
    PhaseChange,
    EndBattle,
    ContinueOp,
    VersionMismatch,
    PlayerReadyAgain,
    ScenarioChange,
    ScenarioBack,
    // Must stay last: its value, 20, is the number of events and sizes both tables.
    Count
};

// These strings are the names the classes are registered under.
inline constexpr std::array<const char*, static_cast<std::size_t>(Control::Count)> kControlNames{
    "EventStartGame",       "EventPauseGame",        "EventUnpauseGame",    "EventSurrender",
    "EventHostToScenario",  "EventJoinToNextScreen", "EventEndGame",        "EventDataLoaded",
    "EventStartInGameFade", "EventPlayerQuit",       "EventClientCanceled", "EventFileMismatch",
    "EventFileMissing",     "EventPhaseChange",      "EventEndBattle",      "EventContinueOp",
    "EventVersionMismatch", "EventPlayerReadyAgain", "EventScenarioChange", "EventScenarioBack"};

template <Control K>
class ControlEvent : public Event {
public:
    // Each K has its own object here, and the handlers compare its address to tell the classes
    // apart.
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, kControlNames[static_cast<std::size_t>(K)]};

    ControlEvent() = default;
    ControlEvent(std::int32_t phase, std::int64_t turn, std::int32_t player) : Event(phase, turn, player) {}

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Execute() override;
};

using EventStartGame = ControlEvent<Control::StartGame>;
using EventPauseGame = ControlEvent<Control::PauseGame>;
using EventUnpauseGame = ControlEvent<Control::UnpauseGame>;
using EventSurrender = ControlEvent<Control::Surrender>;
using EventHostToScenario = ControlEvent<Control::HostToScenario>;
using EventJoinToNextScreen = ControlEvent<Control::JoinToNextScreen>;
using EventEndGame = ControlEvent<Control::EndGame>;
using EventDataLoaded = ControlEvent<Control::DataLoaded>;
using EventStartInGameFade = ControlEvent<Control::StartInGameFade>;
using EventPlayerQuit = ControlEvent<Control::PlayerQuit>;
using EventClientCanceled = ControlEvent<Control::ClientCanceled>;
using EventFileMismatch = ControlEvent<Control::FileMismatch>;
using EventFileMissing = ControlEvent<Control::FileMissing>;
using EventPhaseChange = ControlEvent<Control::PhaseChange>;
using EventEndBattle = ControlEvent<Control::EndBattle>;
using EventContinueOp = ControlEvent<Control::ContinueOp>;
using EventVersionMismatch = ControlEvent<Control::VersionMismatch>;
using EventPlayerReadyAgain = ControlEvent<Control::PlayerReadyAgain>;
using EventScenarioChange = ControlEvent<Control::ScenarioChange>;
using EventScenarioBack = ControlEvent<Control::ScenarioBack>;

// Each handler does nothing unless the event is of its own class.
void OnEventStartGame(Event* event);
void OnEventPauseGame(Event* event);
// Does nothing unless the game is paused, so a repeated event does not restart the ambience.
void OnEventUnpauseGame(Event* event);
// Unpauses first, then records the sender's side as the loser.
void OnEventSurrender(Event* event);
void OnEventHostToScenario(Event* event);
void OnEventJoinToNextScreen(Event* event);
void OnEventEndGame(Event* event);
void OnEventDataLoaded(Event* event);
void OnEventStartInGameFade(Event* event);
void OnEventPlayerQuit(Event* event);
void OnEventClientCanceled(Event* event);
void OnEventFileMismatch(Event* event);
// The host answers by posting the campaign's mission files and then the scenario data.
void OnEventFileMissing(Event* event);
// In a network game the phase changes only once both players' events have executed.
void OnEventPhaseChange(Event* event);
void OnEventEndBattle(Event* event);
void OnEventContinueOp(Event* event);
void OnEventVersionMismatch(Event* event);
// Counts arrivals: the first, if local, posts a waiting line; the second announces the other
// player and resets the count to 0.
void OnEventPlayerReadyAgain(Event* event);
void OnEventScenarioChange(Event* event);
void OnEventScenarioBack(Event* event);

// The registrations of all twenty.
int RegisterClass_ControlEvents();

} // namespace QN_Net
