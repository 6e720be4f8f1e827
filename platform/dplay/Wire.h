#pragma once

#include "platform/dplay/DirectPlay8.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The bytes the two ends exchange besides the game's own messages: the join handshake on the connection, and the
// enumeration query and answer as plain datagrams on the host's socket. Every decoder takes hostile input: a
// wrong length, kind or count gives none.
namespace dplay::wire {

enum Kind : std::uint8_t { kHello = 1, kWelcome = 2, kData = 3 };

constexpr std::size_t kClientNameMax = 31;
constexpr std::size_t kHostNameMax = 63;

// Cuts a name to `limit` bytes after dropping control characters, so that a peer's name never steers a log line.
std::string CleanName(std::string_view name, std::size_t limit);

std::vector<std::uint8_t> EncodeHello(const JoinIdentity& identity);
std::optional<JoinIdentity> DecodeHello(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeWelcome(const std::string& hostName);
std::optional<std::string> DecodeWelcome(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeData(std::span<const std::uint8_t> payload);
// What EncodeData adds to a payload.
constexpr std::size_t kDataHeaderBytes = 1;

std::vector<std::uint8_t> EncodeEnumQuery(const Guid& application, std::uint32_t stamp);
std::optional<std::uint32_t> DecodeEnumQuery(std::span<const std::uint8_t> bytes, const Guid& application);
std::vector<std::uint8_t> EncodeEnumAnswer(const SessionInfo& session, std::uint32_t stamp);
// The answer's session and the query stamp it echoes.
std::optional<std::pair<SessionInfo, std::uint32_t>> DecodeEnumAnswer(std::span<const std::uint8_t> bytes);

} // namespace dplay::wire
