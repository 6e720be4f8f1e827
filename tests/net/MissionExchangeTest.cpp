/*
 * Exercises how two machines agree on a mission, its files, the bought forces and the medals. Most
 * tests run one machine: Arrive serialises a message, parses it and executes the copy, and the
 * test then looks at the queued replies, the exchange flags, the recorded screen calls and the
 * connection. The last fixture steps a real host and client over a line in memory. The current
 * campaign is a global that stands for whichever machine is being played, so tests build the
 * host's messages first, then reset or change what the client has.
 */
#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/FileXfer.h"
#include "net/MedalData.h"
#include "net/MissionFiles.h"
#include "net/OrderRules.h"
#include "net/ScenarioData.h"
#include "net/TaskForceData.h"
#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/net/support/LoopbackTransport.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/WireBytes.h"
#include "util/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using datakit::ObjectStreamWriter;
using nettest::As;
using nettest::EventHead;
using nettest::MessageOf;
using nettest::Parse;
using namespace QN_Net;

// Three folders deep, so a client without the game folder has to create each level before it can
// write the file.
constexpr const char* kDeepBattle = "game\\save\\custombattles\\Mine.btl";

// One machine inside a data folder with the default data set, its options record installed and its role chosen.
class MissionExchangeTest : public gamedatatest::ScenarioFolderTest {
protected:
    // Install can fail, and the destructor may only remove the options when it succeeded. The
    // campaign is global and would otherwise reach into the next test.
    MissionExchangeTest() : active_(machine_.manager) { installed_ = QN_AI::TheOptions.Install(*options_); }
    ~MissionExchangeTest() override {
        if (installed_) {
            QN_AI::TheOptions.Remove(*options_);
        }
        RV_GameSystem::CurrentCampaign.Reset();
    }

    void BeClient() { rig_.BeClient(); }
    void BeHost() { rig_.BeHost(); }
    bool Disconnected() const { return rig_.Disconnected(); }
    template <class T>
    int CountQueued() const {
        return static_cast<int>(rig_.Queued<T>().size());
    }
    // Runs the event as it arrives from the other machine: written, read back, executed.
    template <class T>
    void Arrive(T* event) {
        // The packet stays in scope while the event runs, since the pointer from As leads into it.
        // The copy that was read is executed, not the argument, so a field lost on the wire is
        // lost here too.
        const Packet packet = Parse(MessageOf(event));
        ASSERT_NE(As<T>(packet), nullptr);
        As<T>(packet)->Execute();
    }
    // The deep battle written and made the current campaign, as the host has it.
    void HostHasBattle(const datakit::BattleSample& battle = datakit::SampleBattle("Mine", 4)) {
        // The file has to exist before the load. The first argument of LoadCampaignFile is 0 for a
        // battle and 1 for an operation, as in the operation test below.
        WriteScenario(kDeepBattle, datakit::BattleFile(battle));
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignFile(0, kDeepBattle);
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    }
    const SessionExchanges& Exchanges() const { return machine_.manager.exchanges; }
    // Turns a path with forward slashes into a real one inside the fixture's folder; mission names
    // themselves are spelled with backslashes.
    std::filesystem::path Here(const std::string& posix) const {
        return std::filesystem::path(fixture_.Path()) / posix;
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    bool installed_ = false;
    // Members are built in this order: machine_ refers into rig_, and active_ is built from
    // machine_.manager, so neither may move ahead of rig_.
    nettest::RoleMachine rig_;
    nettest::NetMachine& machine_ = rig_.machine;
    ActiveManager active_;
};

TEST_F(MissionExchangeTest, TheMissionMessagesKeepTheirWireLayout) {
    HostHasBattle();
    options_->gameSpeed = 2;
    options_->localSide = 1;
    const QN_Util::RefPtr<ScenarioData> data(new ScenarioData(*options_));
    const std::string bytes = MessageOf(data.Get());
    // 36 bytes of header, 56 of settings, the length and text of the 32-character name and one
    // byte of checksum: 129 in all.
    EXPECT_EQ(bytes.size(), 36u + 56u + 4u + std::string(kDeepBattle).size() + 1u);
    // The settings start at offset 36 and are little-endian, with the speed 8 bytes in and the
    // side 24 bytes in. The explicit length 4 is needed because the literal holds zero bytes, at
    // which a plain string would end.
    EXPECT_EQ(bytes.substr(36 + 8, 4), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.substr(36 + 24, 4), std::string("\x01\0\0\0", 4));
    EXPECT_NE(data->checksum, 0);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.back()), data->checksum);
    EXPECT_EQ(data->GetSerializedSize(), static_cast<int>(bytes.size()));

    ObjectStreamWriter transfer;
    EventHead(transfer, "FileXfer", 0, -1, -1).Text("game\\battles\\a.btl").Int(3).Raw("abc");
    // FileXfer reads the named file while it is constructed. This one does not exist, so the size
    // is 0 and no data follows.
    const std::string built = MessageOf(new FileXfer("game\\battles\\a.btl"));
    EXPECT_EQ(built.size(), 32u + 4u + 18u + 4u) << "a file that does not open travels empty";
    const Packet packet = Parse(transfer.Bytes());
    ASSERT_NE(As<FileXfer>(packet), nullptr);
    EXPECT_EQ(As<FileXfer>(packet)->data, (std::vector<std::uint8_t>{'a', 'b', 'c'}));
}

TEST_F(MissionExchangeTest, ASideOtherThanZeroOrOneAndASizeOutsideZeroTo16MBAreRefused) {
    for (const std::int32_t side : {-1, 2, 5}) {
        options_->localSide = side;
        // The packet is a temporary, so the pointer may be compared with null here but not
        // followed. The refusal comes from reading; Execute is not reached.
        EXPECT_EQ(As<ScenarioData>(Parse(MessageOf(new ScenarioData(*options_)))), nullptr) << side;
    }
    struct Case {
        std::int32_t size;
        std::size_t bytesSent;
        bool taken;
    };
    // The size has to agree with the bytes behind it: 4 with 4 bytes is taken, 5 with 4 is not.
    // Zero is a valid size and means an empty file.
    const Case cases[] = {
        {0, 0, true},          {4, 4, true}, {-1, 0, false}, {5, 4, false}, {16 * 1024 * 1024 + 1, 8, false},
        {0x7FFFFFFF, 8, false}};
    for (const Case& c : cases) {
        ObjectStreamWriter transfer;
        EventHead(transfer, "FileXfer", 0, -1, -1)
            .Text("game\\battles\\a.btl")
            .Int(c.size)
            .Raw(std::string(c.bytesSent, 'x'));
        EXPECT_EQ(As<FileXfer>(Parse(transfer.Bytes())) != nullptr, c.taken) << c.size;
    }
}

TEST_F(MissionExchangeTest, TheSettingsArriveHeldToTheirRangesAndTheClientTakesTheOtherSide) {
    struct Case {
        bool client;
        std::int32_t speed;
        std::int32_t timeLimit;
        std::int32_t interval;
        std::uint32_t delay;
        std::int32_t side;
        // Expected.
        std::int32_t turnLength;
        std::int32_t timeLimitMs;
        std::int32_t choice;
        std::int32_t intervalKept;
        std::uint32_t delayKept;
        std::int32_t localSide;
    };
    // Speeds 0, 1 and 2 give turn lengths 100, 67 and 35. Time limit choices 0 and 2 give 15 and
    // 45 minutes in milliseconds, and 3 gives -1. The interval is held to 10 through 120 and the
    // delay to 1000 through 999000. A client turns side 0 into 1 and 1 into 0, while a host keeps
    // the side as sent.
    const Case cases[] = {
        {false, 1, 0, 60, 5000, 0, 67, 900000, 0, 60, 5000, 0},
        {true, 1, 0, 60, 5000, 0, 67, 900000, 0, 60, 5000, 1},
        {true, 0, 7, 5, 0xFFFFFFFF, 1, 100, 12345, 3, 10, 999000, 0},
        {false, 2, 3, 500, 10, 1, 35, -1, 3, 120, 1000, 1},
        {false, 9, 2, 30, 2000, 0, 12, 2700000, 2, 30, 2000, 0},
    };
    for (const Case& c : cases) {
        c.client ? BeClient() : BeHost();
        // The sender's options are a separate record, so what the event changes in options_ cannot
        // be mistaken for what was sent.
        QN_AI::AIOptionsC sent;
        sent.gameSpeed = c.speed;
        sent.timeLimitChoice = c.timeLimit;
        sent.autoPauseInterval = c.interval;
        sent.smokeDelay = c.delay;
        sent.localSide = c.side;
        // These two values show through when a setting has no match: speed 9 leaves the turn
        // length at 12, and choice 7 leaves the limit at 12345 although the stored choice is held
        // to 3.
        machine_.manager.SetTurnLength(12);
        machine_.manager.SetTimeLimit(12345);
        Arrive(new ScenarioData(sent));
        EXPECT_EQ(machine_.manager.turnLength, c.turnLength) << c.speed;
        EXPECT_EQ(machine_.manager.timeLimit, c.timeLimitMs) << c.timeLimit;
        EXPECT_EQ(options_->timeLimitChoice, c.choice);
        EXPECT_EQ(options_->autoPauseInterval, c.intervalKept);
        EXPECT_EQ(options_->smokeDelay, c.delayKept);
        const nettest::KeptRoles& roles = machine_.roles;
        // IsClient doubles as the machine's own slot, 0 on a host and 1 on a client, so 1 minus it
        // is the other player.
        EXPECT_EQ(roles.GetPlayerSide(roles.IsClient()), c.localSide) << "the player manager's local side";
        EXPECT_EQ(roles.GetPlayerSide(1 - roles.IsClient()), 1 - c.localSide);
        EXPECT_EQ(options_->localSide, c.localSide);
    }
}

TEST_F(MissionExchangeTest, OnlyRelativeMissionFileNamesOfTheMissionFoldersAreTaken) {
    struct Case {
        const char* name;
        bool taken;
    };
    // A name is taken when it starts in one of the mission folders, in any letter case, and ends
    // in a mission extension with something before the dot. Forward slashes, colons, a leading
    // backslash, empty parts and the parts . and .. are refused, even where the path would resolve
    // to a proper place.
    const Case cases[] = {
        {"game\\battles\\Mine.btl", true},
        {"GAME\\Battles\\Mine.BTL", true},
        {"game\\operations\\Advance.op", true},
        {"game\\campaigns\\Normandy.cpn", true},
        {"game\\save\\custombattles\\deep\\Mine.btl", true},
        {"game\\battles\\..\\..\\options.sav", false},
        {"..\\game\\battles\\Mine.btl", false},
        {"game\\battles\\.\\Mine.btl", false},
        {"game\\battles\\\\Mine.btl", false},
        {"game/battles/Mine.btl", false},
        {"\\game\\battles\\Mine.btl", false},
        {"C:\\game\\battles\\Mine.btl", false},
        {"game\\battles\\Mine.btl:stream", false},
        {"game\\battles\\Mine.txt", false},
        {"game\\battles\\.btl", false},
        {"game\\battles", false},
        {"data\\base\\Mine.btl", false},
        {"game\\save\\Mine.btl", false},
        {"models\\world\\Hill 108.wld", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMissionFileName(c.name), c.taken) << c.name;
    }
    // Folder and ending are fine here; the 267 characters of the name are too many.
    EXPECT_FALSE(IsMissionFileName(QN_Util::String(("game\\battles\\" + std::string(250, 'a') + ".btl").c_str())));
}

TEST_F(MissionExchangeTest, AClientMissingTheMissionAsksGetsTheFilesThreeFoldersDeepAndLoadsIt) {
    HostHasBattle();
    // Both messages are made while the file still exists, because the transfer takes its bytes
    // from disk when it is constructed.
    const QN_Util::RefPtr<ScenarioData> announced(new ScenarioData(*options_));
    const QN_Util::RefPtr<FileXfer> transfer(new FileXfer(kDeepBattle));
    ASSERT_GT(transfer->size, 0);
    std::filesystem::remove_all(Here("game"));
    // The folder was deleted through std::filesystem, so what platform::fs remembers of it has to
    // be dropped before the client looks for the file.
    platform::fs::ForgetAllFolders();
    RV_GameSystem::CurrentCampaign.Reset();

    BeClient();
    // The first announcement finds no file and queues one request. The transfer then writes the
    // file and sets ScenarioReady, and the repeated announcement loads the campaign without asking
    // again.
    Arrive(new ScenarioData(*announced));
    EXPECT_EQ(CountQueued<EventFileMissing>(), 1);
    EXPECT_FALSE(Exchanges().ScenarioReady);
    Arrive(new FileXfer(*transfer));
    EXPECT_TRUE(Exchanges().ScenarioReady);
    EXPECT_TRUE(std::filesystem::is_regular_file(Here("game/save/custombattles/Mine.btl")));
    Arrive(new ScenarioData(*announced));
    EXPECT_TRUE(Exchanges().ScenarioReady);
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    EXPECT_EQ(RV_GameSystem::CurrentCampaign->GetChecksum(), announced->checksum);
    EXPECT_EQ(CountQueued<EventFileMissing>(), 1);
    EXPECT_FALSE(Disconnected());
}

TEST_F(MissionExchangeTest, AnOperationTravelsWithTheBattleItNamesWhenTheClientsCopyDiffersInAByte) {
    const std::string battle = datakit::BattleFile(datakit::SampleBattle("Ridge", 4));
    WriteScenario("game\\battles\\Ridge.btl", battle);
    WriteScenario("game\\operations\\Push.op", datakit::OperationFile({{"game\\battles\\Ridge.btl"}}));
    // Set before the announcement is built, because the client learns from the copied options that
    // this is an operation.
    options_->gameType = 1;
    RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignFile(1, "game\\operations\\Push.op");
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    const QN_Util::RefPtr<ScenarioData> announced(new ScenarioData(*options_));
    std::vector<QN_Util::RefPtr<FileXfer>> transfers;
    // The name list holds the operation and the battle it refers to, so at least two transfers are
    // needed. They are built before the battle file is altered below and so carry the host's
    // bytes.
    for (const QN_Util::String& name : RV_GameSystem::CurrentCampaign->GetNameList()) {
        transfers.emplace_back(new FileXfer(name));
    }
    ASSERT_GE(transfers.size(), 2u);
    std::string changed = battle;
    // One flipped bit in the middle leaves the length as it was, so only the contents can give the
    // difference away.
    changed[changed.size() / 2] ^= 0x01;
    WriteScenario("game\\battles\\Ridge.btl", changed);
    RV_GameSystem::CurrentCampaign.Reset();

    BeClient();
    Arrive(new ScenarioData(*announced));
    ASSERT_EQ(CountQueued<EventFileMissing>(), 1);
    for (const auto& transfer : transfers) {
        Arrive(new FileXfer(*transfer));
    }
    Arrive(new ScenarioData(*announced));
    EXPECT_TRUE(Exchanges().ScenarioReady);
    ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
    EXPECT_EQ(RV_GameSystem::CurrentCampaign->GetChecksum(), announced->checksum);
    // The client's altered copy has been replaced byte for byte, not merely accepted.
    EXPECT_EQ(QN_Util::ReadFileBytes("game\\battles\\Ridge.btl"),
              std::optional(std::vector<std::uint8_t>(battle.begin(), battle.end())));
}

TEST_F(MissionExchangeTest, TheHostAnswersARequestWithEveryFileOfTheMissionThenTheMissionAgain) {
    HostHasBattle();
    BeHost();
    const QN_Util::RefPtr<EventFileMissing> request(new EventFileMissing(0, -1, Event::kNobody));
    request->Execute();
    // One transfer is queued for each name in the list, plus a single new announcement, so that
    // the client can check the mission again.
    EXPECT_EQ(CountQueued<FileXfer>(), static_cast<int>(RV_GameSystem::CurrentCampaign->GetNameList().size()));
    EXPECT_EQ(CountQueued<ScenarioData>(), 1);
    for (const FileXfer* transfer : rig_.Queued<FileXfer>()) {
        EXPECT_GT(transfer->size, 0);
    }
}

TEST_F(MissionExchangeTest, AClientAsksTwiceThenGivesUpWithTheMismatch) {
    HostHasBattle();
    const QN_Util::RefPtr<ScenarioData> announced(new ScenarioData(*options_));
    // The client has a file of the right name whose contents never match, and no transfer arrives
    // to repair it.
    WriteScenario(kDeepBattle, "differs");
    BeClient();
    // Rounds one and two each queue a request; round three queues the mismatch instead, and the
    // mission stays not ready.
    for (int i = 0; i < 3; ++i) {
        Arrive(new ScenarioData(*announced));
    }
    EXPECT_EQ(CountQueued<EventFileMissing>(), 2);
    EXPECT_EQ(CountQueued<EventFileMismatch>(), 1);
    EXPECT_FALSE(Exchanges().ScenarioReady);
}

TEST_F(MissionExchangeTest, AHostNeverAnnouncesAMissionWhoseChecksumIsZero) {
    BeHost();
    // A campaign made by hand with checksum 0: posting returns false, queues nothing and makes one
    // screen call. The real battle loaded afterwards shows that the same host can still post.
    RV_GameSystem::CurrentCampaign = new RV_GameSystem::Campaign(kDeepBattle, 0);
    EXPECT_FALSE(PostScenarioData());
    EXPECT_EQ(CountQueued<ScenarioData>(), 0);
    EXPECT_EQ(machine_.screens.calls.size(), 1u);
    HostHasBattle();
    EXPECT_TRUE(PostScenarioData());
    EXPECT_EQ(CountQueued<ScenarioData>(), 1);
}

TEST_F(MissionExchangeTest, AHostileTransferIsRefusedAndWritesNothing) {
    // A sibling of the fixture's folder, named after it so that fixtures with different folders do
    // not share it. It must still be empty at the end.
    const std::filesystem::path outside = std::filesystem::path(fixture_.Path()).parent_path() /
                                          ("outside-" + std::filesystem::path(fixture_.Path()).filename().string());
    std::filesystem::create_directories(outside);
    const auto optionsBefore = QN_Util::ReadFileBytes("options.sav");
    struct Case {
        const char* name;
        bool requested;
    };
    // The first name would be acceptable but nothing was asked for; the others answer an open
    // request with a name that is not allowed.
    const Case cases[] = {
        {"game\\battles\\Fine.btl", false},           {"..\\evil.btl", true},
        {"game\\battles\\..\\..\\options.sav", true}, {"game\\battles\\Fine.exe", true},
        {"game/battles/../../evil.btl", true},
    };
    for (const Case& c : cases) {
        BeClient();
        machine_.manager.exchanges.MissionFileRequests.outstanding = c.requested;
        FileXfer* transfer = new FileXfer();
        // Filled in by hand because the constructor that takes a name would read a file. Size and
        // data agree, so the message parses and it is Execute that ends the session.
        transfer->file_name = c.name;
        transfer->data = {'x'};
        transfer->size = 1;
        Arrive(transfer);
        EXPECT_TRUE(Disconnected()) << c.name;
    }
    // A mission folder that is a link to elsewhere is never written through.
    std::filesystem::remove_all(Here("game/battles"));
    // The name passes the check on its text; only a look at the folder on disk shows that it leads
    // elsewhere.
    std::filesystem::create_directory_symlink(outside, Here("game/battles"));
    platform::fs::ForgetAllFolders();
    EXPECT_FALSE(WriteMissionFile("game\\battles\\Linked.btl", std::vector<std::uint8_t>{'x'}));
    // Nor is a file that is a link.
    std::filesystem::create_directories(Here("game/operations"));
    std::filesystem::create_symlink(outside / "target.op", Here("game/operations/Linked.op"));
    // Both the final name and the .part name beside it are links to files that do not exist.
    // Writing through either would create its target in the outside folder; instead the write
    // succeeds and leaves an ordinary file under the final name.
    std::filesystem::create_symlink(outside / "part.op", Here("game/operations/Linked.op.part"));
    platform::fs::ForgetAllFolders();
    EXPECT_TRUE(WriteMissionFile("game\\operations\\Linked.op", std::vector<std::uint8_t>{'x'}));
    EXPECT_FALSE(std::filesystem::is_symlink(Here("game/operations/Linked.op")));
    EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing was written outside the mission folders";
    EXPECT_EQ(QN_Util::ReadFileBytes("options.sav"), optionsBefore);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fixture_.Path()).parent_path() / "evil.btl"));
    // The folder lies beside the fixture's own, so the test clears it away itself.
    std::filesystem::remove_all(outside);
}

// Each player's purchase starts from the current battle's offer to its side (slot 0 plays side 0) and its points,
// holding nothing.
void StartPurchases(nettest::KeptRoles& roles) {
    for (std::int32_t slot : {0, 1}) {
        QN_Net::PurchaseStart& start = roles.purchases[slot];
        // Assign fills the slot's own list, so a test can alter a purchase without touching the
        // campaign.
        start.offered.Assign(RV_GameSystem::CurrentCampaign->GetGroupList(slot));
        start.points = RV_GameSystem::CurrentCampaign->GetPurchasePoints(slot);
    }
}

// The deep battle of the data set's groups as the current campaign: its offer to side 0 and the machine a host.
class ForceExchangeTest : public MissionExchangeTest {
protected:
    // The order matters: the offer, the points and both purchases are taken from the current
    // campaign, so the battle has to be loaded first.
    void SetUp() override {
        datakit::BattleSample battle = datakit::SampleBattle("Mine", 25);
        HostHasBattle(battle);
        offer_.Assign(RV_GameSystem::CurrentCampaign->GetGroupList(0));
        points_ = RV_GameSystem::CurrentCampaign->GetPurchasePoints(0);
        ASSERT_GT(offer_.GetCount(), 1);
        firstType_ = offer_.GetEntry(0).groupType;
        StartPurchases(machine_.roles);
        BeHost();
    }
    // The points are those left after buying, so an honest force passes points_ less the cost of
    // what it chose. Nothing is checked here, which lets a test build a force the side could not
    // have.
    TaskForceData* Force(const RVI::GroupList& chosen, std::int32_t points, std::int32_t slot) {
        return new TaskForceData(offer_, chosen, points, slot);
    }

    RVI::GroupList offer_;
    std::int32_t points_ = 0;
    // A type that side 0 is offered, for purchases that should be possible.
    std::int32_t firstType_ = -1;
};

TEST_F(ForceExchangeTest, EitherHalfMayComeFirstAndTheSecondLetsTheScreenGoOn) {
    // The host plays side 0, the client side 1: each half is bought from its own side's offer.
    const RVI::GroupList& remoteOffer = RV_GameSystem::CurrentCampaign->GetGroupList(1);
    const std::int32_t remoteType = remoteOffer.GetEntry(0).groupType;
    RVI::GroupList local;
    local.AddGroup(firstType_);
    RVI::GroupList remote;
    remote.AddGroup(remoteType);
    remote.AddReserveGroup(remoteType);
    const std::int32_t remotePoints = RV_GameSystem::CurrentCampaign->GetPurchasePoints(1) - remote.GetCost();
    for (const bool localFirst : {true, false}) {
        // Cleared so that the counts below belong to this round alone.
        machine_.screens.calls.clear();
        // Yields the local half and then the remote one when localFirst is true, and the reverse
        // when it is false.
        for (const bool isLocal : {localFirst, !localFirst}) {
            if (isLocal) {
                Arrive(Force(local, points_ - local.GetCost(), 0));
            } else {
                Arrive(new TaskForceData(remoteOffer, remote, remotePoints, 1));
            }
        }
        // Both flags fall back once the pair is complete; the second round depends on this to
        // start as a new exchange.
        EXPECT_FALSE(Exchanges().LocalForcesSent);
        EXPECT_FALSE(Exchanges().RemoteForcesReceived);
        EXPECT_EQ(machine_.screens.Count("forces known"), 1);
        EXPECT_EQ(machine_.screens.Count("remote force " + std::to_string(remotePoints)), 1);
        EXPECT_EQ(machine_.screens.remoteChosen.GetCountOf(remoteType), 1);
        EXPECT_EQ(machine_.screens.remoteChosen.GetReserveCountOf(remoteType), 0) << "reserves arrive as 0";
    }
    EXPECT_FALSE(Disconnected());
}

TEST_F(ForceExchangeTest, AForceTheSideCouldNotBuyEndsTheSession) {
    // Builds a list with the same type added count times.
    const auto one = [&](std::int32_t type, int count) {
        RVI::GroupList list;
        for (int i = 0; i < count; ++i) {
            list.AddGroup(type);
        }
        return list;
    };
    RVI::GroupList everything;
    everything.Assign(offer_);
    // Without more than kMaxGroups on offer, the case that takes everything would not reach the
    // limit it is meant to test.
    ASSERT_GT(everything.GetTotal(), TaskForceData::kMaxGroups);
    const std::int32_t otherSideType = RV_GameSystem::CurrentCampaign->GetGroupList(1).GetEntry(0).groupType;
    struct Case {
        const char* what;
        RVI::GroupList chosen;
        std::int32_t points;
        std::int32_t slot;
    };
    const Case cases[] = {
        {"a type not offered", one(otherSideType, 1), 0, 0},
        {"more than offered", one(firstType_, offer_.GetCountOf(firstType_) + 1), 0, 0},
        {"more than twenty groups", everything, 0, 0},
        {"points beyond the side's", one(firstType_, 1), points_ + 1, 0},
        {"negative points", one(firstType_, 1), -1, 0},
        {"no player", one(firstType_, 1), 0, 7},
    };
    for (const Case& c : cases) {
        BeHost();
        Arrive(Force(c.chosen, c.points, c.slot));
        EXPECT_TRUE(Disconnected()) << c.what;
        // A refused force must not count as a half, or the screen would go on with it.
        EXPECT_EQ(machine_.screens.Count("forces known"), 0) << c.what;
    }
}

// In an operation's next battle a purchase starts from the groups and points carried over from the battle before: the
// groups held are the force's own, free, beyond the offer, and one given back waits among those left to buy; what the
// force has beyond them was bought from the offer with the points, the ones left over added.
TEST_F(ForceExchangeTest, WhatTheBattleBeforeLeftIsTheForcesOwn) {
    const std::int32_t carriedType = RV_GameSystem::CurrentCampaign->GetGroupList(1).GetEntry(0).groupType;
    // With none on offer, only the groups held from before can justify this type in the force.
    ASSERT_EQ(offer_.GetCountOf(carriedType), 0) << "a type this battle does not offer";
    const std::int32_t offered = offer_.GetCountOf(firstType_);
    const std::int32_t cost = RVI::GetGroupTypeCost(firstType_);
    QN_Net::PurchaseStart& start = machine_.roles.purchases[0];
    start.held.AddGroup(carriedType);
    start.held.AddGroup(carriedType);
    start.held.AddGroup(firstType_);
    // One more group's price than the battle itself grants, so a check against the battle's points
    // instead of the purchase's would show.
    start.points = points_ + cost;
    // Limited by the offer and by the points, with the division rounding down: at a cost of 30,
    // 100 points pay for 3 groups, and an offer of 2 would make it 2.
    const std::int32_t affordable = std::min(offered, start.points / cost);
    ASSERT_GT(affordable, 0);
    // Keeps the largest case within the group limit, so that buying one more than offered is
    // refused for the offer and not for the size.
    ASSERT_LE(start.held.GetTotal() + offered + 1, TaskForceData::kMaxGroups);
    const auto force = [&](std::int32_t bought, std::int32_t moreCarried, std::int32_t givenBack) {
        RVI::GroupList chosen = start.held;
        RVI::GroupList available = offer_;
        for (std::int32_t i = 0; i < bought; ++i) {
            chosen.AddGroup(firstType_);
            available.RemoveGroup(firstType_);
        }
        for (std::int32_t i = 0; i < moreCarried; ++i) {
            chosen.AddGroup(carriedType);
        }
        for (std::int32_t i = 0; i < givenBack; ++i) {
            chosen.RemoveGroup(carriedType);
            // A group given back moves from the force to the reserves of the list left to buy; it
            // does not vanish.
            available.AddReserveGroup(carriedType);
        }
        // Held at zero because negative points are a reason for refusal of their own and would
        // hide the one being tested.
        return new TaskForceData(available, chosen, std::max(0, start.points - bought * cost), 0);
    };
    struct Case {
        const char* what;
        std::int32_t bought;
        std::int32_t moreCarried;
        std::int32_t givenBack;
        bool taken;
    };
    const Case cases[] = {
        {"the carried-over force with every point left", 0, 0, 0, true},
        {"as much bought on top as the points allow", affordable, 0, 0, true},
        {"a carried-over group given back", 0, 0, 1, true},
        {"more than offered bought on top", offered + 1, 0, 0, false},
        {"more of a type not offered than carried over", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        BeHost();
        Arrive(force(c.bought, c.moreCarried, c.givenBack));
        EXPECT_EQ(Disconnected(), !c.taken) << c.what;
    }
}

TEST_F(ForceExchangeTest, TheHostTakesAClientsForceAsTheClientsWhateverSlotItNames) {
    // The client names slot 0, the host's. CheckClientEvent accepts the event but rewrites slot
    // and player to 1 in place, so a client cannot act as the host.
    const QN_Util::RefPtr<TaskForceData> forged(Force(RVI::GroupList(), 0, 0));
    EXPECT_EQ(CheckClientEvent(*forged, machine_.roles, machine_.battle), ClientEventVerdict::Accept);
    EXPECT_EQ(forged->sender_slot, 1);
    EXPECT_EQ(forged->player, 1);
}

TEST_F(ForceExchangeTest, AMedalIsRepeatedOnlyOnTheOtherMachineWhileMedalsAreLeft) {
    // Soldier 5 belongs to player 1 and soldier 6 to player 0; player 1 has a single medal of kind
    // 2 left.
    machine_.battle.soldiers[5] = {1, {}};
    machine_.battle.soldiers[6] = {0, {}};
    machine_.battle.medalsLeft[{1, 2}] = 1;
    Arrive(new MedalData(0, 6, 2));
    EXPECT_TRUE(machine_.battle.awards.empty()) << "the sender made the award already";
    Arrive(new MedalData(1, 5, 2));
    // Running out of medals is an ordinary outcome: the second message is ignored and the session
    // goes on.
    Arrive(new MedalData(1, 5, 2));
    EXPECT_EQ(machine_.battle.awards, (std::vector<std::string>{"1 5 2"})) << "the second finds none left";
    EXPECT_FALSE(Disconnected());

    struct Case {
        std::int32_t player;
        std::int32_t soldier;
        std::int32_t medal;
    };
    // In turn: a soldier of the other player, a soldier that does not exist, two medal numbers out
    // of range and a player that does not exist. Each ends the session and none adds an award.
    for (const Case& c : {Case{1, 6, 2}, Case{1, 99, 2}, Case{1, 5, 5}, Case{1, 5, -1}, Case{3, 5, 2}}) {
        BeHost();
        Arrive(new MedalData(c.player, c.soldier, c.medal));
        EXPECT_TRUE(Disconnected()) << c.player << " " << c.soldier << " " << c.medal;
    }
    EXPECT_EQ(machine_.battle.awards.size(), 1u);
}

// Without a session no medal came from another machine: one for no soldier of its player does nothing at all, in any
// game type, as a refused medal does.
TEST_F(ForceExchangeTest, AMedalRefusedWithoutASessionDoesNothing) {
    rig_.BeAlone();
    options_->gameType = 1;
    machine_.battle.soldiers[5] = {1, {}};
    machine_.battle.medalsLeft[{0, 2}] = 1;
    // Soldier 5 is player 1's, so player 0 cannot decorate him even though a medal is left. With a
    // session this would disconnect; alone it does not even make a screen call.
    Arrive(new MedalData(0, 5, 2));
    Arrive(new MedalData(0, 5, 9));
    EXPECT_TRUE(machine_.screens.calls.empty());
    EXPECT_TRUE(machine_.battle.awards.empty());
}

// A host and a client in one process, joined in memory and in the lobby, with the deep battle as the current campaign.
class TwoMachinesForceExchangeTest : public gamedatatest::ScenarioFolderTest {
protected:
    // Bounds the waiting, so an exchange that never completes fails the test instead of hanging
    // it.
    static constexpr int kStepLimit = 2000;

    void SetUp() override {
        WriteScenario(kDeepBattle, datakit::BattleFile(datakit::SampleBattle("Mine", 25)));
        RV_GameSystem::CurrentCampaign = RV_GameSystem::LoadCampaignFile(0, kDeepBattle);
        ASSERT_TRUE(RV_GameSystem::CurrentCampaign);
        StartPurchases(host_.roles);
        StartPurchases(client_.roles);
        // The host opens its session and takes a step before the client joins. The tests start
        // only once both machines have reached the lobby phase.
        ASSERT_TRUE(host_.manager.HostSession());
        host_.Step();
        ASSERT_TRUE(client_.manager.JoinSession("127.0.0.1"));
        ASSERT_TRUE(StepUntil(
            [&] { return host_.manager.phase == Event::kLobbyPhase && client_.manager.phase == Event::kLobbyPhase; }));
    }
    ~TwoMachinesForceExchangeTest() override { RV_GameSystem::CurrentCampaign.Reset(); }

    template <class Done>
    bool StepUntil(Done done) {
        // The condition is tested before each step, so nothing runs once it holds. The final call
        // tells success from running out of steps.
        for (int i = 0; i < kStepLimit && !done(); ++i) {
            host_.Step();
            client_.Step();
        }
        return done();
    }
    // One group of the first type the side is offered, the rest of its points kept.
    static TaskForceData* ForceOf(std::int32_t side) {
        const RVI::GroupList& offer = RV_GameSystem::CurrentCampaign->GetGroupList(side);
        RVI::GroupList chosen;
        chosen.AddGroup(offer.GetEntry(0).groupType);
        return new TaskForceData(offer, chosen,
                                 RV_GameSystem::CurrentCampaign->GetPurchasePoints(side) - chosen.GetCost(), side);
    }

    // Declared ahead of the machines because each holds a pointer to its end of the line; it is
    // also destroyed after them.
    nettest::LoopbackLine line_;
    nettest::NetMachine host_{&line_.host, 1111};
    nettest::NetMachine client_{&line_.client, 2222};
};

// The host's force executes frames before the client's: the client has then seen only the other half, whatever the
// host has seen, and neither screen goes on until its own machine has seen both.
TEST_F(TwoMachinesForceExchangeTest, EachMachinePairsTheHalvesItHasSeen) {
    host_.Post(ForceOf(0));
    // The client's first screen call is the sign that the host's force has reached it.
    ASSERT_TRUE(StepUntil([&] { return !client_.screens.calls.empty(); }));
    // Two more frame lengths give either machine time to go on too early, which the zero counts
    // then rule out.
    for (int i = 0; i < 2 * NetManager::kFrameLength; ++i) {
        host_.Step();
        client_.Step();
    }
    EXPECT_EQ(host_.screens.Count("forces known"), 0);
    EXPECT_EQ(client_.screens.Count("forces known"), 0);

    client_.Post(ForceOf(1));
    ASSERT_TRUE(StepUntil(
        [&] { return host_.screens.Count("forces known") == 1 && client_.screens.Count("forces known") == 1; }));
    for (const nettest::NetMachine* machine : {&host_, &client_}) {
        // Exactly two calls on each machine also rule out a force shown twice.
        EXPECT_EQ(machine->screens.calls.size(), 2u) << "the other's force, then the screen goes on";
        EXPECT_TRUE(machine->manager.sessionConnected) << "no force was refused";
    }
}

} // namespace
