/*
 * Lets a test run send one deliberately wrong message, to show how the other run takes it. The
 * switch becomes a kind, the kind is checked against the run's role, and sending posts it and
 * steps the game until the lobby has moved on or the session has ended. The medal kind passes the
 * same switch and role check, but nothing is sent for it here.
 */
#include "tools/battlerun/HostileMessage.h"

#include "net/FileXfer.h"
#include "net/NetManager.h"
#include "net/PingSeed.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace battlerun {
namespace {

constexpr std::array<std::uint8_t, 8> kNoMessage{0xFF, 0xFF, 0xFF, 0x7F, 'n', 'o', 'p', 'e'};
constexpr std::int32_t kForeignSeed = 666;

} // namespace

bool TakeHostileSwitch(int& argc, char**& argv, HostileMessage& kind, std::string& message) {
    if (argc < 2 || std::string_view(argv[1]) != "--hostile") {
        return true;
    }
    const std::string_view name = argc > 2 ? argv[2] : "";
    constexpr std::pair<std::string_view, HostileMessage> kKinds[] = {{"frame", HostileMessage::Frame},
                                                                      {"order", HostileMessage::Order},
                                                                      {"name", HostileMessage::Name},
                                                                      {"count", HostileMessage::Count},
                                                                      {"medal", HostileMessage::Medal}};
    for (const auto& [text, value] : kKinds) {
        // Only a match sets the kind and consumes the two arguments; after a failure all of them
        // are as they were.
        if (name == text) {
            kind = value;
            argc -= 2;
            argv += 2;
            return true;
        }
    }
    message = "--hostile takes frame, order, name, count or medal";
    return false;
}

bool HostileFitsRole(HostileMessage kind, const NetworkRole& role, std::string& message) {
    // The message is written before the role is tested, so it is filled even when the answer is
    // true; it means something only with false.
    switch (kind) {
        case HostileMessage::None:
            return true;
        case HostileMessage::Frame:
        case HostileMessage::Medal:
            message = "--hostile needs host or client";
            return role.kind != NetworkRole::Kind::Alone;
        case HostileMessage::Order:
            message = "--hostile order needs client";
            return role.kind == NetworkRole::Kind::Client;
        case HostileMessage::Name:
        case HostileMessage::Count:
            message = "--hostile name and count need host";
            return role.kind == NetworkRole::Kind::Host;
    }
    // Reached only by a value outside the enumeration, which no role fits.
    return false;
}

namespace {

void PostHostileMessage(HostileMessage kind, QN_Net::NetManager& manager) {
    switch (kind) {
        case HostileMessage::None:
        case HostileMessage::Medal:
            break;
        case HostileMessage::Frame:
            // Handed straight to the transport, while the other kinds are queued as events with
            // the manager.
            manager.GetTransport().dp_send(kNoMessage);
            break;
        case HostileMessage::Order:
            manager.EnqueueEvent(new QN_Net::SeedRandom(QN_Net::Event::kAnyPhase, QN_Net::Event::kUnscheduled,
                                                        manager.LocalSlot(), kForeignSeed));
            break;
        case HostileMessage::Name: {
            auto* transfer = new QN_Net::FileXfer(QN_Util::String(kHostileFileName));
            transfer->data.assign(16, 'x');
            // The size agrees with the 16 bytes held, so the name alone is what is wrong with this
            // transfer.
            transfer->size = static_cast<std::int32_t>(transfer->data.size());
            manager.EnqueueEvent(transfer);
            break;
        }
        case HostileMessage::Count: {
            auto* transfer = new QN_Net::FileXfer(QN_Util::String("game\\battles\\Big.btl"));
            transfer->data.assign(16, 'x');
            // Here the name is an ordinary one and the size is wrong: it claims kMaxSize while the
            // data holds 16 bytes.
            transfer->size = QN_Net::FileXfer::kMaxSize;
            manager.EnqueueEvent(transfer);
            break;
        }
    }
}

} // namespace

void SendHostileMessage(HostileMessage kind, HeadlessGame& game, QN_Net::NetManager& manager) {
    if (kind == HostileMessage::None || kind == HostileMessage::Medal) {
        return;
    }
    PostHostileMessage(kind, manager);
    // The frame that carries it is the next one; the frame after it needs the other's answer to it.
    const std::int64_t carrying = manager.nextFrameTurn;
    // With a carrying turn of 100 and a frame length of 4, the wait lasts until nextFrameTurn
    // passes 104, so one frame beyond the carrying one must also have gone. A lost session ends it
    // at once, and the result is not used.
    StepUntil(game,
              [&] { return !manager.sessionConnected || manager.nextFrameTurn > carrying + manager.frameLength; });
}

} // namespace battlerun
