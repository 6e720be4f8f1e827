// write-util-fuzz-seeds <object stream folder> <keyed text folder>: the starting inputs of the two fuzz
// targets, made by the program's own writers.
#include "tests/util/SampleObjects.h"
#include "tools/datakit/formats/DataSetWriter.h"
#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/ObjectStream.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using datakit::KeyedTextWriter;
using datakit::ObjectStreamWriter;
using QN_Util::ObjectStream;
using testsupport::SampleGroup;
using testsupport::SampleUnit;

// Every field gets a value of its own, so the serialized unit carries a name, numbers, a flag, a
// text and a list of three marks. The caller receives a raw pointer and hands it straight to a
// stream or to a group's members.
SampleUnit* MakeUnit(const char* name) {
    auto* unit = new SampleUnit();
    unit->SetName(name);
    unit->strength = 12;
    unit->heading = 1.5f;
    unit->ready = true;
    unit->callsign = "Able";
    unit->marks = {1, 2, 3};
    return unit;
}

// Covers nesting as well as plain objects: the stream gets the unit Able, then the group Platoon,
// which holds Baker and an unnamed inner group with Charlie.
std::string SerializedSamples() {
    ObjectStream stream;
    stream.AddObject(MakeUnit("Able"));
    auto* group = new SampleGroup();
    group->SetName("Platoon");
    group->members.emplace_back(MakeUnit("Baker"));
    auto* inner = new SampleGroup();
    inner->members.emplace_back(MakeUnit("Charlie"));
    group->members.emplace_back(inner);
    stream.AddObject(group);
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    // Building the string from the iterator range keeps zero bytes; going through a C string would
    // end it at the first one.
    return {bytes.begin(), bytes.end()};
}

// A soldier's record: version, unit id, group index, name, 8 ratings, 5 action counts and 6 medals.
ObjectStreamWriter& Soldier(ObjectStreamWriter& writer, const std::string& name, int values) {
    writer.Record("soldier", "").Int(0).Int(1002).Int(3).Text(name);
    // A full record needs 8 + 5 + 6 = 19 values, written here as 0 to 18. With 7 the record ends
    // before its eighth rating, which is how the cut seed is made.
    for (int k = 0; k < values; ++k) {
        writer.Int(k);
    }
    return writer;
}

// Puts one group record and two complete soldier records one after the other in the same stream.
std::string BattleRecords() {
    ObjectStreamWriter writer;
    writer.Record("full_group", "").Int(0).Int(1).Int(0).Int(12);
    Soldier(writer, "Ames", 19);
    Soldier(writer, "Brody", 19);
    return writer.Bytes();
}

// A battle state and a selection of groups 7, 3 and 5 as the game writes them.
std::string BattleAndSelection() {
    ObjectStreamWriter writer;
    writer.Record("scenario", "").Int(0).Int(2);
    // The count 3 comes first, then the groups in ascending order, 3, 5 and 7, and then two
    // closing numbers, 7 and -1.
    writer.Record("SelectList", "").Int(3).Int(3).Int(5).Int(7).Int(7).Int(-1);
    return writer.Bytes();
}

// Has the same layout as the short selection: the count 281, the indices 0 to 280, and two closing
// numbers, here 0 and -1.
std::string SelectionOf281Groups() {
    ObjectStreamWriter writer;
    writer.Record("SelectList", "").Int(281);
    for (int group = 0; group < 281; ++group) {
        writer.Int(group);
    }
    return writer.Int(0).Int(-1).Bytes();
}

bool WriteObjectStreamSeeds(const datakit::DataSetWriter& out) {
    // Soldier takes its writer by non-const reference, which a temporary cannot bind to, so these
    // two seeds need named writers. Each has its own, as a shared one would carry the first
    // soldier's bytes into the second file.
    ObjectStreamWriter longName;
    ObjectStreamWriter cut;
    // The chain stops at the first file that cannot be written. The cut seeds end inside a record:
    // group-cut.bin has two of the four numbers BattleRecords writes, and selection-cut.bin
    // announces 3 groups but lists only 3 and 5.
    if (!out.WriteFile("battle-records.bin", BattleRecords()) ||
        !out.WriteFile("soldier-long-name.bin", Soldier(longName, std::string(300, 'n'), 19).Bytes()) ||
        !out.WriteFile("soldier-cut.bin", Soldier(cut, "Carver", 7).Bytes()) ||
        !out.WriteFile("group-cut.bin", ObjectStreamWriter().Record("full_group", "").Int(0).Int(1).Bytes()) ||
        !out.WriteFile("battle-and-selection.bin", BattleAndSelection()) ||
        !out.WriteFile("battle-281-groups.bin", ObjectStreamWriter().Record("scenario", "").Int(0).Int(281).Bytes()) ||
        !out.WriteFile("selection-281-groups.bin", SelectionOf281Groups()) ||
        !out.WriteFile("selection-cut.bin",
                       ObjectStreamWriter().Record("SelectList", "").Int(3).Int(3).Int(5).Bytes())) {
        return false;
    }
    // These seeds go through the object stream's own format. Beside the valid samples there is a
    // bare "Object" record, a count of -5 followed by just three bytes, and a group whose one
    // member has the type name "Tank".
    return out.WriteFile("samples.bin", SerializedSamples()) &&
           out.WriteFile("abstract.bin", ObjectStreamWriter().Record("Object", "").Bytes()) &&
           out.WriteFile("negative-count.bin", ObjectStreamWriter()
                                                   .Record("SampleUnit", "Able")
                                                   .Int(1)
                                                   .UInt(2)
                                                   .Float(3)
                                                   .Byte(1)
                                                   .Byte(0)
                                                   .Int(-5)
                                                   .Raw("abc")
                                                   .Bytes()) &&
           out.WriteFile("unregistered.bin",
                         ObjectStreamWriter().Record("SampleGroup", "").Int(1).Record("Tank", "").Bytes());
}

bool WriteKeyedTextSeeds(const datakit::DataSetWriter& out) {
    // The writer is passed by value and both files go through the same calls, so they differ only
    // by the line ending the writer was made with. The briefing text of 300 characters gives the
    // reader one long value.
    const auto battle = [](KeyedTextWriter writer) {
        return writer.Comment("Scenario file seed.btl")
            .Section("Environment")
            .Int("SIZE_X", 360)
            .Float("RATE", 0.5)
            .Vector("POS", 10.5, 0, -3)
            .Text("NAME", "Hill 112")
            .EmptyLine()
            .Section("Briefing")
            .Text("TEXT", std::string(300, 'b'))
            .Bytes();
    };
    // odd-lines.btl holds lines the normal calls do not produce: a key before any section, a
    // header without its closing bracket, a line without an equals sign, a vector without spaces,
    // an unclosed quote and an empty value.
    return out.WriteFile("battle.btl", battle(KeyedTextWriter())) &&
           out.WriteFile("battle-crlf.btl", battle(KeyedTextWriter(KeyedTextWriter::LineEnding::CrLf))) &&
           out.WriteFile("odd-lines.btl", KeyedTextWriter()
                                              .Line("EARLY = 1")
                                              .Line("[ Key ")
                                              .Line("NOEQUALS 360")
                                              .Line("PACKED = <1,2,3>")
                                              .Line("OPEN = \"unclosed")
                                              .Line("EMPTY =")
                                              .Bytes());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <object stream folder> <keyed text folder>\n", argv[0]);
        return 2;
    }
    // The first folder gets the object streams, the second the keyed texts. If the first half
    // fails, the second is not tried. The exit code is 1 for a failed write and 2 for a wrong
    // argument count.
    if (!WriteObjectStreamSeeds(datakit::DataSetWriter(argv[1])) ||
        !WriteKeyedTextSeeds(datakit::DataSetWriter(argv[2]))) {
        std::fprintf(stderr, "%s: cannot write the seeds\n", argv[0]);
        return 1;
    }
    return 0;
}
