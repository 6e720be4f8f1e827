// write-net-fuzz-seeds <folder>: the starting inputs of the message and replay fuzz target, written by the game's
// own classes: a control event, an order, a host frame holding an order and a seed, a client frame, a ping, a chat
// line, a welcome, a checksum message, a soldier sync, the mission settings, a file transfer, a force, a medal and
// a replay file of two orders (each behind the byte that chooses how it is
// read).
#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/ControlEvents.h"
#include "net/DataChecksum.h"
#include "net/DataSync.h"
#include "net/FileXfer.h"
#include "net/Frame.h"
#include "net/MedalData.h"
#include "net/Order.h"
#include "net/Packet.h"
#include "net/PingSeed.h"
#include "net/ScenarioData.h"
#include "net/TaskForceData.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "util/ObjectStream.h"

#include <cstdio>
#include <string>

namespace {

std::string Message(QN_Util::Object* object, char choice) {
    QN_Net::Packet packet(object);
    const auto& bytes = packet.Serialize();
    return std::string(1, choice) + std::string(bytes.begin(), bytes.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    QN_AI::SelectList selection(3);
    selection.AddGroup(1);
    QN_Util::RefPtr<QN_Net::HostFrame> frame(new QN_Net::HostFrame());
    frame->AddEvent(new QN_Net::OrderMove(0, selection, 1, 0, {5.0f, 0.0f, 9.0f}));
    frame->AddEvent(new QN_Net::SeedRandom(0, -1, -1, 42));
    QN_Util::RefPtr<QN_Net::ClientFrame> client(new QN_Net::ClientFrame());
    client->AddEvent(new QN_Net::EventPauseGame(4, 20, 1));
    QN_Util::RefPtr<QN_Net::DataSync> sync(new QN_Net::DataSync());
    sync->values[0] = {44, 1, 0, 0, 0, 4, 1};
    QN_Util::RefPtr<QN_Net::ScenarioData> scenario(new QN_Net::ScenarioData());
    scenario->file_name = "game\\battles\\Mine.btl";
    scenario->checksum = 0x5A;
    QN_Util::RefPtr<QN_Net::FileXfer> transfer(new QN_Net::FileXfer());
    transfer->file_name = "game\\battles\\Mine.btl";
    transfer->data = {'[', 'B', ']'};
    transfer->size = 3;
    RVI::GroupList groups;
    groups.AddGroup(0);
    groups.AddGroup(1);
    const datakit::DataSetWriter seeds(argv[1]);
    bool written =
        seeds.WriteFile("start-game", Message(new QN_Net::EventStartGame(3, -1, 0), '\0')) &&
        seeds.WriteFile("attack-group", Message(new QN_Net::OrderAttackGroup(1, selection, 0, 1, 7), '\0')) &&
        seeds.WriteFile("host-frame", Message(frame.Get(), '\0')) &&
        seeds.WriteFile("client-frame", Message(client.Get(), '\0')) &&
        seeds.WriteFile("ping", Message(new QN_Net::Ping(0, -1, 1, 1), '\0')) &&
        seeds.WriteFile("chat", Message(new QN_Net::Chat(1, "hello", -2), '\0')) &&
        seeds.WriteFile("client-welcome", Message(new QN_Net::ClientWelcome("Ike", 1), '\0')) &&
        seeds.WriteFile("data-checksum",
                        Message(new QN_Net::DataChecksum(0, -1, -1, std::vector<std::uint8_t>(13, 0x5A)), '\0')) &&
        seeds.WriteFile("data-sync", Message(sync.Get(), '\0')) &&
        seeds.WriteFile("scenario-data", Message(scenario.Get(), '\0')) &&
        seeds.WriteFile("file-transfer", Message(transfer.Get(), '\0')) &&
        seeds.WriteFile("task-force", Message(new QN_Net::TaskForceData(groups, groups, 100, 1), '\0')) &&
        seeds.WriteFile("medal", Message(new QN_Net::MedalData(1, 7, 2), '\0'));
    QN_Util::ObjectStream replay;
    replay.AddObject(new QN_Net::OrderMove(0, selection, 3, 0, {1.0f, 0.0f, 2.0f}));
    replay.AddObject(new QN_Net::OrderSupport(0, 0, 0, {3.0f, 0.0f, 4.0f}));
    std::vector<std::uint8_t> bytes;
    replay.Serialize(bytes);
    // The choice byte, then the file header: version 1, 80.
    const std::string header("\1\1\0\0\0\x50\0\0\0", 9);
    written = seeds.WriteFile("replay", header + std::string(bytes.begin(), bytes.end())) && written;
    return written ? 0 : 1;
}
