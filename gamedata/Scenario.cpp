/*
 * Stores a definition's path and kind behind the object part of a stream, and checks both on the
 * way in. Read and Write must keep the same order, path then kind. The size methods repeat that
 * layout by hand, so a new field has to be added to all four.
 */
#include "gamedata/Scenario.h"

#include "util/ClassRegistry.h"
#include "util/DataFileChecksums.h"

namespace RV_GameSystem {
namespace {

constexpr int kKindBytes = 4;
constexpr int kStringCountBytes = 4;

[[maybe_unused]] const int registered = RegisterClass_Scenario();

bool IsKind(ScenarioKind kind) {
    return kind >= kBattleFile && kind <= kCampaignFile;
}

} // namespace

int RegisterClass_Scenario() {
    QN_Util::ClassRegistry::Register(Scenario::classInfo.name, QN_Util::CreateNothing);
    return 0;
}

// Pure virtual in the class, yet derived destructors call it, so it needs this body.
Scenario::~Scenario() = default;

DefinitionFile FileOfKind(ScenarioKind kind) {
    return kind == kOperationFile  ? DefinitionFile::Operation
           : kind == kCampaignFile ? DefinitionFile::Campaign
                                   : DefinitionFile::Battle;
}

void Scenario::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadString(fileName_);
    stream.ReadDword(kind_);
    // Kind -1 with a path, or kind 0 with an empty path, is no default object and fails below.
    const bool defaultObject = kind_ == kNoKind && fileName_.IsEmpty();
    if (!defaultObject && (!IsKind(kind_) || !IsDefinitionPath(fileName_, GetFileKind()))) {
        stream.Fail();
    }
}

void Scenario::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteString(fileName_);
    stream.WriteDword(kind_);
}

int Scenario::GetMemorySize() const {
    // Two bytes per character here, one in the stream form: a 10-character path adds 28 bytes here
    // and 18 there.
    return Object::GetMemorySize() + kStringCountBytes + fileName_.Length() * 2 + kKindBytes;
}

int Scenario::GetSerializedSize() const {
    return Object::GetSerializedSize() + kStringCountBytes + fileName_.Length() + kKindBytes;
}

std::uint8_t Scenario::GetFileChecksum() const {
    return QN_Util::ComputeFileXorChecksum(fileName_);
}

} // namespace RV_GameSystem
