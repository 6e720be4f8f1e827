#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The DirectPlay 8 client/server objects the game's transport was written against, carried here over ENet. Only
// what the transport uses exists: result codes, message ids and the records its handlers read.
namespace dplay {

using Guid = std::array<std::uint8_t, 16>;
using PlayerId = std::int32_t;
using Result = std::int32_t;

constexpr Result DPN_OK = 0;
constexpr Result DPNERR_BUFFERTOOSMALL = static_cast<Result>(0x80158100u);
constexpr Result DPNERR_NOCONNECTION = static_cast<Result>(0x80158480u);
constexpr Result DPNERR_SESSIONFULL = static_cast<Result>(0x80158610u);
constexpr Result DPNSUCCESS_PENDING = 0x0015800E;
constexpr Result E_PENDING = static_cast<Result>(0x8000000Au);
// Failures of our own: a join whose program differs from the host's; one whose data differ, or whose checksums of
// them failed; a peer that broke the wire rules; a request the object cannot serve; a cancelled operation; no answer
// in time; a message larger than a link carries.
constexpr Result kVersionMismatch = static_cast<Result>(0x80158390u);
constexpr Result kDataMismatch = static_cast<Result>(0x80158391u);
constexpr Result kProtocolError = static_cast<Result>(0x80158110u);
constexpr Result kInvalidCall = static_cast<Result>(0x80158200u);
constexpr Result kCancelled = static_cast<Result>(0x80158700u);
constexpr Result kTimedOut = static_cast<Result>(0x80158720u);
constexpr Result kRefused = static_cast<Result>(0x80158730u);
constexpr Result kMessageTooLarge = static_cast<Result>(0x80158740u);

constexpr std::uint32_t DPN_MSGID_ASYNC_OP_COMPLETE = 0xFFFF0003;
constexpr std::uint32_t DPN_MSGID_CONNECT_COMPLETE = 0xFFFF0005;
constexpr std::uint32_t DPN_MSGID_CREATE_PLAYER = 0xFFFF0007;
constexpr std::uint32_t DPN_MSGID_DESTROY_PLAYER = 0xFFFF0009;
constexpr std::uint32_t DPN_MSGID_ENUM_HOSTS_RESPONSE = 0xFFFF000B;
constexpr std::uint32_t DPN_MSGID_INDICATE_CONNECT = 0xFFFF000E;
constexpr std::uint32_t DPN_MSGID_RECEIVE = 0xFFFF0011;
constexpr std::uint32_t DPN_MSGID_SEND_COMPLETE = 0xFFFF0014;
constexpr std::uint32_t DPN_MSGID_TERMINATE_SESSION = 0xFFFF0016;

constexpr std::uint16_t kDefaultPort = 1944;
constexpr std::uint32_t kMtu = 1372;
// The TCP/IP provider's default enumeration retry interval, in ms.
constexpr std::int32_t kEnumRetryMs = 500;

// What a host tells an enumerating client about its session.
struct SessionInfo {
    Guid application{};
    Guid instance{};
    std::int32_t maxPlayers = 0;
    std::int32_t currentPlayers = 0;
    std::string name{};
};

// What a joining machine presents: both ends must run one protocol and one build on the same simulation files,
// and a machine whose own data checks failed may not join at all.
struct JoinIdentity {
    std::uint32_t protocol = 0;
    std::uint64_t buildId = 0;
    std::uint64_t filesHash = 0;
    bool checksumsGood = true;
    std::string name{};
};

// One message a handler receives on the transport thread. Fields beyond the id hold what that message carries.
struct Message {
    std::uint32_t id = 0;
    PlayerId player = 0;
    Result result = DPN_OK;
    std::uint64_t context = 0;
    std::vector<std::uint8_t> data{};
    // Enumeration answers.
    SessionInfo session{};
    std::string senderHost{};
    std::uint16_t senderPort = 0;
    std::int32_t latencyMs = 0;
};

} // namespace dplay
