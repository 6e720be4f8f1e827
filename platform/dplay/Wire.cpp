/*
 * Turns handshake, data and enumeration messages into bytes and back. Encoders append fields to a
 * Writer in a fixed order, and the matching decoder must read them in that same order through a
 * Reader, which checks the remaining length before it takes a field. Decoders also insist that
 * nothing is left over, so adding or reordering a field on one side alone makes the other end
 * refuse the message. Names pass through the same cleaning in both directions.
 */
#include "platform/dplay/Wire.h"

#include <algorithm>
#include <cstring>

namespace dplay::wire {
namespace {

constexpr std::uint8_t kQueryTag[4] = {'T', 'V', 'E', 'Q'};
constexpr std::uint8_t kAnswerTag[4] = {'T', 'V', 'E', 'A'};

class Writer {
public:
    void Byte(std::uint8_t value) { bytes.push_back(value); }
    void Raw(std::span<const std::uint8_t> raw) { bytes.insert(bytes.end(), raw.begin(), raw.end()); }
    template <typename T>
    void Number(T value) {
        // Lowest byte first, whatever the machine's own order: a two-byte 0x0102 goes out as 02
        // 01.
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        }
    }
    // The length takes one byte, so a name must not exceed 255 bytes or the count would wrap while
    // all its bytes still followed. Callers cut it with CleanName first.
    void Name(const std::string& name) {
        Byte(static_cast<std::uint8_t>(name.size()));
        Raw({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    }
    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Byte(std::uint8_t& value) {
        if (at_ >= bytes_.size()) {
            return false;
        }
        value = bytes_[at_++];
        return true;
    }
    bool Raw(std::span<std::uint8_t> out) {
        // at_ never passes the end, so this subtraction cannot wrap, whereas adding a large size
        // to at_ could.
        if (bytes_.size() - at_ < out.size()) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), out.size(), out.begin());
        at_ += out.size();
        return true;
    }
    template <typename T>
    bool Number(T& value) {
        std::uint64_t all = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            std::uint8_t byte = 0;
            if (!Byte(byte)) {
                return false;
            }
            all |= static_cast<std::uint64_t>(byte) << (8 * i);
        }
        // Assigned only once all bytes are in, so a short read leaves the caller's value
        // untouched, though the bytes it did read stay consumed.
        value = static_cast<T>(all);
        return true;
    }
    bool Name(std::string& name, std::size_t limit) {
        std::uint8_t length = 0;
        // The announced length is held to the limit before cleaning, so an overlong name is
        // refused rather than cut.
        if (!Byte(length) || length > limit || bytes_.size() - at_ < length) {
            return false;
        }
        name = CleanName({reinterpret_cast<const char*>(bytes_.data() + at_), length}, limit);
        // Advances by the length sent, not by that of the cleaned name, which is shorter when
        // control characters were dropped.
        at_ += length;
        return true;
    }
    bool Done() const { return at_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

bool Tagged(Reader& reader, const std::uint8_t (&tag)[4]) {
    std::uint8_t seen[4] = {};
    return reader.Raw(seen) && std::memcmp(seen, tag, 4) == 0;
}

} // namespace

std::string CleanName(std::string_view name, std::size_t limit) {
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The limit counts kept bytes only: with a limit of 2, a tab followed by "abc" gives "ab".
        // Bytes from 0x80 up pass, so a cut may split a multibyte character.
        if (byte >= 0x20 && byte != 0x7F && clean.size() < limit) {
            clean.push_back(c);
        }
    }
    return clean;
}

std::vector<std::uint8_t> EncodeHello(const JoinIdentity& identity) {
    Writer writer;
    writer.Byte(kHello);
    writer.Number(identity.protocol);
    writer.Number(identity.buildId);
    writer.Number(identity.filesHash);
    writer.Byte(identity.checksumsGood ? 1 : 0);
    writer.Name(CleanName(identity.name, kClientNameMax));
    return writer.bytes;
}

std::optional<JoinIdentity> DecodeHello(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    std::uint8_t kind = 0;
    std::uint8_t good = 0;
    JoinIdentity identity;
    // The flag must be exactly 0 or 1; any other value refuses the whole hello.
    if (!reader.Byte(kind) || kind != kHello || !reader.Number(identity.protocol) || !reader.Number(identity.buildId) ||
        !reader.Number(identity.filesHash) || !reader.Byte(good) || good > 1 ||
        !reader.Name(identity.name, kClientNameMax) || !reader.Done()) {
        return std::nullopt;
    }
    identity.checksumsGood = good == 1;
    return identity;
}

// For the host name "Bob" this gives five bytes: 2, 3, then the three letters.
std::vector<std::uint8_t> EncodeWelcome(const std::string& hostName) {
    Writer writer;
    writer.Byte(kWelcome);
    writer.Name(CleanName(hostName, kHostNameMax));
    return writer.bytes;
}

std::optional<std::string> DecodeWelcome(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    std::uint8_t kind = 0;
    std::string name;
    if (!reader.Byte(kind) || kind != kWelcome || !reader.Name(name, kHostNameMax) || !reader.Done()) {
        return std::nullopt;
    }
    return name;
}

// The payload carries no length of its own: it runs to the end of the message, and an empty one
// leaves just the kind byte.
std::vector<std::uint8_t> EncodeData(std::span<const std::uint8_t> payload) {
    Writer writer;
    writer.Byte(kData);
    writer.Raw(payload);
    return writer.bytes;
}

std::vector<std::uint8_t> EncodeEnumQuery(const Guid& application, std::uint32_t stamp) {
    Writer writer;
    writer.Raw(kQueryTag);
    writer.Raw(application);
    writer.Number(stamp);
    return writer.bytes;
}

std::optional<std::uint32_t> DecodeEnumQuery(std::span<const std::uint8_t> bytes, const Guid& application) {
    Reader reader(bytes);
    Guid asked{};
    std::uint32_t stamp = 0;
    // A query for another application gives none just like a malformed one, so the caller cannot
    // tell the two apart.
    if (!Tagged(reader, kQueryTag) || !reader.Raw(asked) || asked != application || !reader.Number(stamp) ||
        !reader.Done()) {
        return std::nullopt;
    }
    return stamp;
}

std::vector<std::uint8_t> EncodeEnumAnswer(const SessionInfo& session, std::uint32_t stamp) {
    Writer writer;
    writer.Raw(kAnswerTag);
    writer.Raw(session.application);
    writer.Raw(session.instance);
    writer.Number(session.maxPlayers);
    writer.Number(session.currentPlayers);
    writer.Number(stamp);
    // 255 is the most the length byte can express.
    writer.Name(CleanName(session.name, 255));
    return writer.bytes;
}

std::optional<std::pair<SessionInfo, std::uint32_t>> DecodeEnumAnswer(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    SessionInfo session;
    std::uint32_t stamp = 0;
    // The counts are signed, so a negative one can arrive in well-formed bytes and is refused
    // here. Nothing compares the current count with the maximum.
    if (!Tagged(reader, kAnswerTag) || !reader.Raw(session.application) || !reader.Raw(session.instance) ||
        !reader.Number(session.maxPlayers) || !reader.Number(session.currentPlayers) || !reader.Number(stamp) ||
        !reader.Name(session.name, 255) || !reader.Done() || session.maxPlayers < 0 || session.currentPlayers < 0) {
        return std::nullopt;
    }
    return std::make_pair(session, stamp);
}

} // namespace dplay::wire
