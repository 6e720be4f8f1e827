/*
 * Checks chat lines, the client's welcome and the data checksum table, both as bytes on the wire
 * and as executed events. The wire tests write the expected message by hand, compare it with what
 * the class itself writes, then parse the bytes and read the fields back; a null event after
 * parsing means the message was refused. The later tests execute events directly on one machine
 * and look at its chat log, its roles or its event queues.
 */
#include "net/Chat.h"
#include "net/ClientWelcome.h"
#include "net/ControlEvents.h"
#include "net/DataChecksum.h"
#include "net/Packet.h"
#include "tests/net/support/NetMachine.h"
#include "tests/net/support/WireBytes.h"
#include "util/DataFileChecksums.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datakit::ObjectStreamWriter;
using nettest::As;
using nettest::EventHead;
using nettest::MessageOf;
using nettest::Parse;
using namespace QN_Net;

std::string Chars(const QN_Util::String& text) {
    return text.ToChars();
}

TEST(PeerMessagesTest, ChatAndWelcomeKeepTheirWireLayoutAndReadBackEqual) {
    const std::string chat = MessageOf(new Chat(1, "hi", Chat::kEveryone));
    ObjectStreamWriter expectedChat;
    EventHead(expectedChat, "Chat", 0, -1, 1).Text("hi").Int(-2);
    // The sizes pin the layout as plain numbers too. The welcome is 10 bytes longer than the chat,
    // 48 against 38: its class name has nine more letters and "Ike" has one more than "hi".
    EXPECT_EQ(chat.size(), 38u);
    EXPECT_EQ(chat, expectedChat.Bytes());
    const Packet chatPacket = Parse(chat);
    const Chat* readChat = As<Chat>(chatPacket);
    ASSERT_NE(readChat, nullptr);
    EXPECT_EQ(Chars(readChat->GetText()), "hi");
    EXPECT_EQ(readChat->recipient, Chat::kEveryone);
    EXPECT_EQ(readChat->GetTime(), Chat::kNotFiled) << "the filing time is each machine's own";

    const std::string welcome = MessageOf(new ClientWelcome("Ike", 1));
    ObjectStreamWriter expectedWelcome;
    EventHead(expectedWelcome, "ClientWelcome", 1, -1, -1).Text("Ike").Int(1);
    EXPECT_EQ(welcome.size(), 48u);
    EXPECT_EQ(welcome, expectedWelcome.Bytes());
    const Packet welcomePacket = Parse(welcome);
    const ClientWelcome* readWelcome = As<ClientWelcome>(welcomePacket);
    ASSERT_NE(readWelcome, nullptr);
    EXPECT_EQ(Chars(readWelcome->GetHostName()), "Ike");
    EXPECT_EQ(readWelcome->GetSide(), 1);
}

TEST(PeerMessagesTest, PeerTextLosesControlCharactersAndIsCutToItsLimit) {
    const std::string longChat(600, 'c');
    const std::string longName(300, 'n');
    struct Case {
        std::string sent;
        std::string chat;
        std::string name;
    };
    // Control characters are dropped, not replaced, and the cut comes after that: 512 characters
    // for a chat line, 255 for a host name. The last row proves the order, since cutting its 10
    // newlines and 300 letters to 255 first would leave only 245 letters of the name.
    const Case cases[] = {
        {"plain text", "plain text", "plain text"},
        {"bell\a tab\t line\r\n esc\x1b del\x7f end", "bell tab line esc del end", "bell tab line esc del end"},
        {"%s%n%x", "%s%n%x", "%s%n%x"},
        {longChat, std::string(512, 'c'), std::string(255, 'c')},
        {std::string(10, '\n') + longName, std::string(300, 'n'), std::string(255, 'n')},
    };
    for (const Case& c : cases) {
        ObjectStreamWriter chat;
        EventHead(chat, "Chat", 0, -1, 1).Text(c.sent).Int(-2);
        const Packet chatPacket = Parse(chat.Bytes());
        ASSERT_NE(As<Chat>(chatPacket), nullptr) << c.sent;
        EXPECT_EQ(Chars(As<Chat>(chatPacket)->GetText()), c.chat);
        const QN_Util::RefPtr<Chat> posted(new Chat(0, c.sent.c_str(), Chat::kEveryone));
        EXPECT_EQ(Chars(posted->GetText()), c.chat) << "the poster keeps what the receiver keeps";

        ObjectStreamWriter welcome;
        EventHead(welcome, "ClientWelcome", 1, -1, -1).Text(c.sent).Int(0);
        const Packet welcomePacket = Parse(welcome.Bytes());
        ASSERT_NE(As<ClientWelcome>(welcomePacket), nullptr) << c.sent;
        EXPECT_EQ(Chars(As<ClientWelcome>(welcomePacket)->GetHostName()), c.name);
    }
}

TEST(PeerMessagesTest, AWelcomeWithASideOtherThanAlliesOrAxisIsRefused) {
    // Sides 0 and 1 are accepted in the tests above. The smallest 32-bit value is written as a
    // subtraction because its magnitude does not fit an int literal.
    for (const std::int32_t side : {-2, 2, 5, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        ObjectStreamWriter welcome;
        EventHead(welcome, "ClientWelcome", 1, -1, -1).Text("Ike").Int(side);
        const Packet packet = Parse(welcome.Bytes());
        EXPECT_EQ(As<ClientWelcome>(packet), nullptr) << side;
    }
}

// Gives a fresh copy, so a test can alter its table without touching the one it is compared with.
std::vector<std::uint8_t> LocalTable() {
    return {QN_Util::DataFileChecksums.begin(), QN_Util::DataFileChecksums.end()};
}

TEST(PeerMessagesTest, AChecksumMessageCarriesExactlyThirteenBytes) {
    std::vector<std::uint8_t> table(13);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Distinct values, 0xA0 to 0xAC, make a shifted or reordered byte show up in the
        // comparison.
        table[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    const std::string bytes = MessageOf(new DataChecksum(0, -1, -1, table));
    ObjectStreamWriter expected;
    EventHead(expected, "DataChecksum", 0, -1, -1).Int(13).Raw(std::string(table.begin(), table.end()));
    EXPECT_EQ(bytes.size(), 53u);
    EXPECT_EQ(bytes, expected.Bytes());
    const Packet packet = Parse(bytes);
    ASSERT_NE(As<DataChecksum>(packet), nullptr);
    EXPECT_EQ(As<DataChecksum>(packet)->checksums, table);

    for (const std::int32_t count : {0, 12, 14, -1, 0x7FFFFFFF}) {
        ObjectStreamWriter wrong;
        // Twenty bytes follow whatever the count says, so 12 and 14 are refused for the number
        // itself and not because the data ran out.
        EventHead(wrong, "DataChecksum", 0, -1, -1).Int(count).Raw(std::string(20, '\x01'));
        EXPECT_EQ(As<DataChecksum>(Parse(wrong.Bytes())), nullptr) << count;
    }
}

// One machine whose manager runs the events, as host (or single play) or as client.
class ChatLogTest : public testing::Test {
protected:
    // The chat log functions take no machine and work on the active manager, so it is installed
    // before any test body runs. machine_ is declared before active_, so it is built first and
    // outlives it.
    ChatLogTest() : active_(machine_.manager) {}

    void File(const char* text, std::int32_t recipient = Chat::kEveryone) {
        const QN_Util::RefPtr<Chat> chat(new Chat(0, text, recipient));
        chat->Execute();
    }

    nettest::NetMachine machine_;
    ActiveManager active_;
};

TEST_F(ChatLogTest, TheLogKeepsTheNewestLinesUpToItsLimitAndNothingWhileTheLimitIsZero) {
    File("lost");
    EXPECT_EQ(GetChatLogSize(), 0);

    SetChatLogLimit(5);
    machine_.manager.sessionClock = 4200;
    for (const char* line : {"one", "two", "three", "four", "five", "six"}) {
        File(line);
    }
    // Six lines into a log of five push out the oldest, so index 0 is "two" and index 4 the
    // newest. An index equal to the size gives null.
    ASSERT_EQ(GetChatLogSize(), 5);
    EXPECT_EQ(Chars(GetChatLogEntry(0)->GetText()), "two");
    EXPECT_EQ(Chars(GetChatLogEntry(4)->GetText()), "six");
    EXPECT_EQ(GetChatLogEntry(4)->GetTime(), 4200);
    EXPECT_EQ(GetChatLogEntry(5), nullptr);

    SetChatLogLimit(2);
    EXPECT_EQ(GetChatLogSize(), 5) << "a lower limit trims at the next line only";
    // One new line can push out several: five and one make six, and four go to reach the limit of
    // 2.
    File("seven");
    EXPECT_EQ(GetChatLogSize(), 2);
    ClearChatLog();
    EXPECT_EQ(GetChatLogSize(), 0);
    EXPECT_EQ(GetChatLogEntry(0), nullptr);
}

TEST_F(ChatLogTest, AMachineFilesOnlyLinesForEveryoneOrForItsOwnSlot) {
    SetChatLogLimit(5);
    struct Case {
        bool client;
        std::int32_t recipient;
        bool filed;
    };
    // A host's own slot is 0 and a client's is 1; -2 is the value of Chat::kEveryone.
    const Case cases[] = {{false, -2, true}, {false, 0, true}, {false, 1, false},
                          {true, -2, true},  {true, 1, true},  {true, 0, false}};
    for (const Case& c : cases) {
        ClearChatLog();
        c.client ? machine_.roles.SetupClient() : machine_.roles.SetupHost();
        File("line", c.recipient);
        EXPECT_EQ(GetChatLogSize(), c.filed ? 1 : 0) << c.client << " " << c.recipient;
    }
}

TEST_F(ChatLogTest, AWelcomeChangesNothingOnAHost) {
    machine_.roles.SetupHost();
    const QN_Util::RefPtr<ClientWelcome> welcome(new ClientWelcome("Ike", 1));
    welcome->Execute();
    EXPECT_EQ(machine_.roles.GetPlayerSide(0), 0);
    EXPECT_EQ(Chars(machine_.roles.GetPlayerName(1)), "UNINITIALIZED");
}

TEST_F(ChatLogTest, TheHostPostsTheMismatchForAnyByteThatDiffersFromItsOwnTable) {
    // Counts over all the queues, so the test does not depend on which one the mismatch is posted
    // to.
    const auto mismatches = [&] {
        int found = 0;
        for (const EventQueue& queue : machine_.manager.queues) {
            for (const auto& event : queue.Events()) {
                found += event->GetClassInfo() == &EventFileMismatch::classInfo ? 1 : 0;
            }
        }
        return found;
    };
    std::vector<std::uint8_t> oneOff = LocalTable();
    oneOff[6] ^= 0x01;
    std::vector<std::uint8_t> shortTable = LocalTable();
    // A table of 12 bytes is refused when parsed, so only a message built directly lets Execute
    // meet one; a wrong length must count as a difference.
    shortTable.pop_back();
    const std::vector<std::uint8_t> tables[] = {LocalTable(), oneOff, shortTable};
    const int expected[] = {0, 1, 1};
    for (int i = 0; i < 3; ++i) {
        for (EventQueue& queue : machine_.manager.queues) {
            queue.Clear();
        }
        const QN_Util::RefPtr<DataChecksum> checksum(new DataChecksum(0, -1, -1, tables[i]));
        checksum->Execute();
        EXPECT_EQ(mismatches(), expected[i]) << i;
    }
}

} // namespace
