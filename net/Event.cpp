/*
 * Gives events their common header of phase, turn and player, read back in the order it is
 * written. The 64-bit turn crosses the stream as two 32-bit halves. Frame, for one, calls these
 * methods first and adds its own data after, so a change to the header shifts the bytes behind it.
 */
#include "net/Event.h"

#include "util/ClassRegistry.h"

namespace QN_Net {
namespace {

// Phase takes 4 bytes, turn 8 and player 4.
constexpr int kHeaderBytes = 16;
constexpr int kHeaderMemory = 24;
constexpr int kHalfBits = 32;

// The initialiser performs the registration; the value itself is not used.
[[maybe_unused]] const int registered = RegisterClass_Event();

} // namespace

int RegisterClass_Event() {
    QN_Util::ClassRegistry::Register(Event::classInfo.name, QN_Util::CreateNothing);
    return 0;
}

Event::~Event() = default;

Event::Event(std::int32_t phase, std::int64_t turn, std::int32_t player) : phase(phase), turn(turn), player(player) {}

// Joins the halves bit for bit: turnHigh -1 with turnLow 0xFFFFFFFE gives turn -2.
Event::Event(std::int32_t phase, std::uint32_t turnLow, std::int32_t turnHigh, std::int32_t player)
    : Event(phase,
            static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(turnHigh)) << kHalfBits) |
                                      turnLow),
            player) {}

void ReadTurn(QN_Util::ObjectStream& stream, std::int64_t& turn) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    stream.ReadDword(low);
    stream.ReadDword(high);
    turn = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << kHalfBits) | low);
}

void WriteTurn(QN_Util::ObjectStream& stream, std::int64_t turn) {
    // Unsigned, so the shift brings in zeros: turn -1 goes out as 0xFFFFFFFF twice.
    const auto bits = static_cast<std::uint64_t>(turn);
    stream.WriteDword(static_cast<std::uint32_t>(bits));
    stream.WriteDword(static_cast<std::uint32_t>(bits >> kHalfBits));
}

void Event::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(phase);
    ReadTurn(stream, turn);
    stream.ReadDword(player);
}

void Event::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(phase);
    WriteTurn(stream, turn);
    stream.WriteDword(player);
}

int Event::GetMemorySize() const {
    return Object::GetMemorySize() + kHeaderMemory;
}

int Event::GetSerializedSize() const {
    return Object::GetSerializedSize() + kHeaderBytes;
}

} // namespace QN_Net
