#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/String.h"

#include <cstdint>

namespace RV_GameSystem {

// One of the 41 battle maps, as a battle definition holds it: the map's path without its extension and the
// world number 0-40 that the path names (-1 when it names none).
class World : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "World"};
    static constexpr std::int32_t kWorldCount = 41;
    static constexpr std::int32_t kNoWorld = -1;

    World() = default;
    explicit World(const QN_Util::String& path);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // A number outside the 41 worlds read from a stream becomes -1.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    std::int32_t GetNumber() const { return number_; }
    // The name the player sees; for no world, the file-name part of the path.
    QN_Util::String GetDisplayName() const;
    QN_Util::String GetWorldFileName() const;
    QN_Util::String GetWorldFilePath() const;
    QN_Util::String GetCoverFileName() const;
    QN_Util::String GetCoverFilePath() const;

    // The first world whose file form occurs in the path's file-name part, letter case ignored; -1 for none.
    static std::int32_t NumberFromPath(const QN_Util::String& path);
    // The display name of a world number; for any other number the empty text, noted in the game system's log.
    static QN_Util::String DisplayNameOfNumber(std::int32_t number);

private:
    std::int32_t number_ = kNoWorld;
};

int RegisterClass_World();

} // namespace RV_GameSystem
