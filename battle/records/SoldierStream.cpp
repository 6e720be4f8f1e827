#include "battle/records/Soldier.h"

#include "battle/records/StreamChecksum.h"
#include "util/ObjectStream.h"

namespace battle {
namespace {

constexpr std::int32_t kFormatVersion = 0;
// Version, unit id, group index, the name's length, 8 ratings, 5 action counts and 6 medals.
constexpr int kFixedDwords = 23;
constexpr int kOwnStorage = static_cast<int>(sizeof(soldier));

} // namespace

void soldier::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(stream_version);
    stream.ReadDword(facts.unit_id);
    stream.ReadDword(identity.group_index);
    QN_Util::String text;
    stream.ReadString(text);
    // A name longer than the record holds is cut: saves and peers' messages are outside input.
    set_name(text.ToChars());
    for (std::int32_t& rating : facts.ratings) {
        stream.ReadDword(rating);
    }
    for (std::int32_t& count : facts.action_counts) {
        stream.ReadDword(count);
    }
    for (std::int32_t& medal : facts.medals) {
        stream.ReadDword(medal);
    }
    owns_world_model = 0;
}

void soldier::Write(QN_Util::ObjectStream& stream) const {
    if (is_vehicle()) {
        return;
    }
    Object::Write(stream);
    stream.WriteDword(kFormatVersion);
    stream.WriteDword(facts.unit_id);
    stream.WriteDword(identity.group_index);
    stream.WriteString(QN_Util::String(name().c_str()));
    for (const std::int32_t rating : facts.ratings) {
        stream.WriteDword(rating);
    }
    for (const std::int32_t count : facts.action_counts) {
        stream.WriteDword(count);
    }
    for (const std::int32_t medal : facts.medals) {
        stream.WriteDword(medal);
    }
}

int soldier::GetMemorySize() const {
    return Object::GetMemorySize() + static_cast<int>(name().size()) + kOwnStorage;
}

int soldier::GetSerializedSize() const {
    if (is_vehicle()) {
        return 0;
    }
    return Object::GetSerializedSize() + static_cast<int>(name().size()) +
           kFixedDwords * QN_Util::ObjectStream::kDwordSize;
}

std::uint8_t soldier::GetChecksum() const {
    // A copy carries every streamed field, and the stream may free it.
    return StreamChecksumOf(new soldier(*this));
}

} // namespace battle
