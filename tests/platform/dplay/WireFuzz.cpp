// Reads arbitrary bytes as each message of the join handshake and of enumeration (the first byte chooses which).
// Nothing may crash; whatever decodes encodes back into bytes that decode alike.
#include "platform/dplay/Wire.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace dplay;

constexpr Guid kApplication = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

bool SameSession(const SessionInfo& a, const SessionInfo& b) {
    return a.application == b.application && a.instance == b.instance && a.maxPlayers == b.maxPlayers &&
           a.currentPlayers == b.currentPlayers && a.name == b.name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no message to choose. One byte is enough: the message is then
    // empty.
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    bool same = true;
    // The remainder keeps any first byte in range: 6 reads an enumeration query, 7 falls to the
    // default and reads an answer.
    switch (data[0] % 4) {
        case 0:
            if (const auto hello = wire::DecodeHello(bytes)) {
                // The decoded values are compared, not the bytes, so two encodings of one value
                // pass as alike. If the second decode gives nothing, the result is false before a
                // field is read.
                const auto again = wire::DecodeHello(wire::EncodeHello(*hello));
                same = again && again->name == hello->name && again->filesHash == hello->filesHash &&
                       again->buildId == hello->buildId && again->protocol == hello->protocol &&
                       again->checksumsGood == hello->checksumsGood;
            }
            break;
        case 1:
            if (const auto name = wire::DecodeWelcome(bytes)) {
                // Both sides are optionals, so an empty second decode is unequal to the filled
                // name.
                same = wire::DecodeWelcome(wire::EncodeWelcome(*name)) == name;
            }
            break;
        case 2:
            if (const auto stamp = wire::DecodeEnumQuery(bytes, kApplication)) {
                same = wire::DecodeEnumQuery(wire::EncodeEnumQuery(kApplication, *stamp), kApplication) == stamp;
            }
            break;
        default:
            if (const auto answer = wire::DecodeEnumAnswer(bytes)) {
                const auto again = wire::DecodeEnumAnswer(wire::EncodeEnumAnswer(answer->first, answer->second));
                same = again && SameSession(again->first, answer->first) && again->second == answer->second;
            }
            break;
    }
    if (!same) {
        // Ending the process is how the fuzzer learns of a failure; unlike assert, abort also
        // works in builds with NDEBUG.
        std::abort();
    }
    return 0;
}
