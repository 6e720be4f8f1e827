/*
 * Sets up a two-machine run, from reading its role off the command line to leaving the session.
 * TakeNetworkRole fills the role that OpenSession then hosts or joins with, and CloseSession ends
 * what OpenSession began. The waits poll the manager's own fields between steps, each against a
 * steady-clock deadline of one minute, so a silent partner ends in a message or a plain disconnect
 * instead of a hang. SessionReports turns what the session calls back into report lines and flags
 * that such a wait can test.
 */
#include "tools/battlerun/NetworkRole.h"

#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "tools/battlerun/ForceExchange.h"
#include "tools/battlerun/JoinRefusal.h"
#include "tools/battlerun/ScriptedBattle.h"
#include "util/StateHash.h"

#include <chrono>
#include <string_view>
#include <thread>

namespace battlerun {
namespace {

// Limits one wait, not the whole opening: a host may spend up to a minute on the client joining
// and another on the lobby.
constexpr auto kSessionWait = std::chrono::seconds(60);
constexpr auto kPause = std::chrono::milliseconds(1);

// ReadRunNumber takes a C string, and a view cut out of an argument need not end in a zero, so the
// text is copied first. The port stays as it was when the text does not read, and the bounds 1 to
// 65535 make the narrowing lossless.
bool ReadPort(std::string_view text, std::uint16_t& port) {
    std::int64_t value = 0;
    if (!ReadRunNumber(std::string(text).c_str(), 1, 65535, value)) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

} // namespace

// Tests `done` before the deadline, so a condition already true succeeds without a step, and one
// that came true during the last step still counts. The pause keeps the polling from taking a
// whole processor.
bool StepUntil(HeadlessGame& game, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kSessionWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        game.FinishStep();
        std::this_thread::sleep_for(kPause);
    }
    return true;
}

void SessionReports::ShowMessageBox(const QN_Util::String& text, std::int32_t, QN_Net::NoticeAction) {
    report_("BattleRun: notice " + std::string(text.ToChars()));
}

// Reports the line and then hands it on to the base class, whose own handling of chat would
// otherwise be lost to this override.
void SessionReports::PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) {
    report_("BattleRun: chat " + std::string(text.ToChars()));
    SessionMessages::PostChat(from, to, text);
}

void SessionReports::StartInGameFade() {
    if (onInGameFade) {
        onInGameFade();
    }
}

// With two slots, 0 and 1, the sender is the one that is not local: local slot 0 gives 1 - 0 = 1.
// Without a manager there is no slot to tell, and the report says -1.
void SessionReports::SetTaskForce(const RVI::GroupList&, const RVI::GroupList& chosen, std::int32_t points) {
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    const std::int32_t sender = manager != nullptr ? 1 - manager->LocalSlot() : -1;
    report_("BattleRun: player " + std::to_string(sender) + " forces received " + DescribeForce(chosen, points));
    otherForceReceived = true;
}

void SessionReports::OnTaskForceReceived() {
    forcesKnown = true;
    report_("BattleRun: both forces known");
}

// Looks at the last arguments, so the role has to come after everything else. For "client
// -somehost:2000" the dash goes, the colon is found at 8, the port becomes 2000 and the address
// "somehost", and argc drops by 2. Arguments without a role are left alone and return true, the
// kind staying Alone by default.
bool TakeNetworkRole(int& argc, char** argv, NetworkRole& role, std::string& message) {
    constexpr const char* kNoAddress = "client needs the host's address: client -<address>[:port]";
    // Without an address the word would be read as an order file or a seed, and refused as neither.
    if (argc >= 2 && std::string_view(argv[argc - 1]) == "client") {
        message = kNoAddress;
        return false;
    }
    if (argc >= 2 && std::string_view(argv[argc - 2]) == "client") {
        std::string_view where = argv[argc - 1];
        if (where.size() < 2 || where.front() != '-') {
            message = kNoAddress;
            return false;
        }
        where.remove_prefix(1);
        const std::size_t colon = where.find(':');
        // Without a colon the port keeps its default, and the substr below, given npos, takes the
        // whole text as the address.
        if (colon != std::string_view::npos && !ReadPort(where.substr(colon + 1), role.port)) {
            message = "the port is a whole number from 1 to 65535";
            return false;
        }
        role.kind = NetworkRole::Kind::Client;
        role.address = std::string(where.substr(0, colon));
        argc -= 2;
        return true;
    }
    if (argc >= 1) {
        const std::string_view last = argv[argc - 1];
        if (last == "host" || last.starts_with("host:")) {
            // "host" is four characters and keeps the default port; anything longer has its colon
            // at index 4, so the port text starts at 5.
            if (last.size() > 4 && !ReadPort(last.substr(5), role.port)) {
                message = "the port is a whole number from 1 to 65535";
                return false;
            }
            role.kind = NetworkRole::Kind::Host;
            argc -= 1;
        }
    }
    return true;
}

void MakeReplayable(std::uint32_t seed, QN_Net::NetManager& manager) {
    manager.framesTakeBoundaryEvents = true;
    // The manager is captured by reference and read at each call, so the seed follows its current
    // phase and turn; the reference must stay valid for as long as the source may be called.
    manager.SetSeedSource([seed, &manager] {
        if (manager.phase < QN_Net::Event::kDeploymentPhase) {
            return static_cast<std::int32_t>(seed);
        }
        QN_Util::StateHasher mix;
        mix.AddUInt32(seed);
        mix.AddInt32(manager.phase);
        mix.AddInt64(manager.nextFrameTurn);
        return static_cast<std::int32_t>(mix.Value());
    });
}

bool OpenSession(const NetworkRole& role, HeadlessGame& game, QN_Net::NetManager& manager, std::string& message) {
    if (!manager.GetTransport().dp_startup(nullptr)) {
        message = "the network transport did not start";
        return false;
    }
    // The port goes into the settings before hosting or joining, as both branches below start the
    // session at once.
    manager.transportSettings.port = role.port;
    if (role.kind == NetworkRole::Kind::Host) {
        if (!manager.HostSession()) {
            message = "could not host on port " + std::to_string(role.port);
            return false;
        }
        if (!StepUntil(game, [&] { return manager.sessionConnected; })) {
            message = "no client joined within a minute";
            return false;
        }
    } else {
        // The host may still be starting: a refusal as full or as another program is final, silence is not.
        const auto end = std::chrono::steady_clock::now() + kSessionWait;
        // A failed try with no transport error means that nobody answered yet, and it is repeated
        // until the minute is over.
        while (!manager.JoinSession(role.address.c_str())) {
            if (manager.lastTransportError != 0 || std::chrono::steady_clock::now() > end) {
                message = "could not join " + role.address + ": " + JoinRefusal(manager.lastTransportError);
                return false;
            }
        }
    }
    if (!StepUntil(game, [&] { return manager.phase == QN_Net::Event::kLobbyPhase; })) {
        message = "the session never reached the lobby";
        return false;
    }
    return true;
}

void CloseSession(HeadlessGame& game, QN_Net::NetManager& manager) {
    // The session ends by the rules, as a game's end does: the host posts it after its last step, and both machines
    // leave at the frame that carries it, so neither hears the other go. That frame lies past the host's last turn,
    // which the client has therefore played too. A run whose partner does not end it within the wait leaves alone.
    if (manager.sessionConnected && manager.IsHostOrOffline()) {
        const QN_Util::RefPtr<QN_Net::Event> end(
            new QN_Net::EventEndGame(QN_Net::Event::kAnyPhase, manager.nextFrameTurn, manager.LocalSlot()));
        manager.EnqueueEvent(end.Get());
    }
    const auto end = std::chrono::steady_clock::now() + kSessionWait;
    while (manager.sessionConnected && std::chrono::steady_clock::now() < end) {
        // Plays full steps, unlike StepUntil, since the frame carrying the end lies beyond turns
        // that still have to be played. It sleeps just while stalled, so turns that are ready run
        // at full speed.
        game.Step();
        if (manager.stalled) {
            std::this_thread::sleep_for(kPause);
        }
    }
    manager.Disconnect();
}

} // namespace battlerun
