/*
 * Streams the game choice through one field list, StreamFields, which Read runs with a FieldReader
 * and Write with a FieldWriter. Both handle the object part first, so the fields follow it. The
 * byte counts are kept by hand and must change together with the list.
 */
#include "gamedata/ScenarioOptionsStreamer.h"

#include "gamedata/StreamFields.h"
#include "util/ClassRegistry.h"

namespace QN_AI {
namespace {

// Bytes of the stream form besides the object part and the strings' text: seven int32 values, four flag bytes,
// three string lengths and three delays.
constexpr int kStreamedBytes = 56;
constexpr int kMemoryBytes = 128;

[[maybe_unused]] const int registered = RegisterClass_ScenarioOptionsStreamer();

} // namespace

int RegisterClass_ScenarioOptionsStreamer() {
    QN_Util::ClassRegistry::Register(ScenarioOptionsStreamer::classInfo.name,
                                     QN_Util::CreateObject<ScenarioOptionsStreamer>);
    return 0;
}

// This template's body is visible only in this source file, so the calls that instantiate it, Read
// and Write, have to stay here. Reordering the fields makes existing saves unreadable.
template <class Fields, class Record>
void ScenarioOptionsStreamer::StreamFields(Fields& fields, Record& record) {
    StreamSideAndRules(fields, record);
    fields.Dword(record.gameType);
    fields.Dword(record.accuracyLevel);
    fields.Dword(record.gameSpeed);
    fields.Name(record.scenarioName);
    fields.Name(record.selectedFileName);
    fields.Name(record.saveName);
    StreamDelays(fields, record);
}

void ScenarioOptionsStreamer::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    ReadFields(stream, *this);
}

void ScenarioOptionsStreamer::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    WriteFields(stream, *this);
}

int ScenarioOptionsStreamer::GetMemorySize() const {
    return Object::GetMemorySize() + kMemoryBytes + scenarioName.Length() + selectedFileName.Length() +
           saveName.Length();
}

int ScenarioOptionsStreamer::GetSerializedSize() const {
    // The 56 fixed bytes are 7 x 4 + 4 + 3 x 4 + 3 x 4; names of 3, 5 and 0 characters give 64
    // beyond the object part.
    return Object::GetSerializedSize() + kStreamedBytes + scenarioName.Length() + selectedFileName.Length() +
           saveName.Length();
}

} // namespace QN_AI
