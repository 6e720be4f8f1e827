#pragma once

#include "gamedata/OptionsText.h"
#include "util/ObjectStream.h"
#include "util/String.h"

#include <cstdint>

namespace QN_AI {

// A record lists its stream fields once, in order, as a template over one of these two; reading and writing
// then cannot fall out of step.
class FieldReader {
public:
    explicit FieldReader(QN_Util::ObjectStream& stream) : stream_(stream) {}
    template <class T>
    void Dword(T& value) {
        stream_.ReadDword(value);
    }
    void Byte(bool& value) { stream_.ReadByte(value); }
    void Name(QN_Util::String& name) { ReadName(stream_, name); }
    // The format version: read as stored.
    void Version(std::int32_t& version) { stream_.ReadDword(version); }

private:
    QN_Util::ObjectStream& stream_;
};

class FieldWriter {
public:
    explicit FieldWriter(QN_Util::ObjectStream& stream) : stream_(stream) {}
    template <class T>
    void Dword(const T& value) {
        stream_.WriteDword(value);
    }
    void Byte(bool value) { stream_.WriteByte(value); }
    void Name(const QN_Util::String& name) { stream_.WriteString(name); }
    // The format version: always written as 0.
    void Version(std::int32_t /*version*/) { stream_.WriteDword(std::int32_t{0}); }

private:
    QN_Util::ObjectStream& stream_;
};

// The field runs that the options record and its companion share, under the same names.
template <class Fields, class Record>
void StreamSideAndRules(Fields& fields, Record& record) {
    fields.Dword(record.localSide);
    fields.Dword(record.scoreHandicap[0]);
    fields.Dword(record.scoreHandicap[1]);
    fields.Dword(record.timeLimitChoice);
    fields.Byte(record.fixedMorale);
    fields.Byte(record.noSoldierVariation);
    fields.Byte(record.allEnemiesVisible);
    fields.Byte(record.announceEndCountdown);
}

template <class Fields, class Record>
void StreamDelays(Fields& fields, Record& record) {
    fields.Dword(record.lineStrikeDelay);
    fields.Dword(record.barrageDelay);
    fields.Dword(record.smokeDelay);
}

// Read and Write of a record whose fields follow its object part.
template <class Record>
void ReadFields(QN_Util::ObjectStream& stream, Record& record) {
    FieldReader fields(stream);
    Record::StreamFields(fields, record);
}

template <class Record>
void WriteFields(QN_Util::ObjectStream& stream, const Record& record) {
    FieldWriter fields(stream);
    Record::StreamFields(fields, record);
}

} // namespace QN_AI
