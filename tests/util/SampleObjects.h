#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

using QN_Util::ClassInfo;
using QN_Util::ObjectStream;
using QN_Util::RefPtr;
using QN_Util::String;

// A streamable class with a field of every kind the object stream encodes.
class SampleUnit : public QN_Util::Object {
public:
    static constexpr ClassInfo classInfo{&QN_Util::Object::classInfo, "SampleUnit"};

    const ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(ObjectStream& stream) override;
    void Write(ObjectStream& stream) const override;
    int GetSerializedSize() const override;

    std::int32_t strength = 0;
    std::uint32_t serial = 0;
    float heading = 0.0f;
    bool ready = false;
    std::uint8_t rank = 0;
    String callsign;
    std::array<std::uint8_t, 3> marks{};
};

// A container that writes its members inline after their count, as the game's containers do.
class SampleGroup : public QN_Util::Object {
public:
    static constexpr ClassInfo classInfo{&QN_Util::Object::classInfo, "SampleGroup"};

    const ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(ObjectStream& stream) override;
    void Write(ObjectStream& stream) const override;
    int GetSerializedSize() const override;

    std::vector<RefPtr<QN_Util::Object>> members;
};

// Registers both classes; registering again changes nothing.
void RegisterSampleClasses();

} // namespace testsupport
