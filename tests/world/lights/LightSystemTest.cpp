/*
 * Checks how a chunk of 64 light records becomes engine lights and device lights, and how these
 * stay in step with the records. FourLights and Payload build the chunk bytes, the fixture's Read
 * feeds them to a light system in a battle world, and the tests look at the records, the lights
 * behind them and the bytes from Written. A changed type, active flag or world membership reaches
 * the engine light at the next Update, so tests step between a change and its check. One test runs
 * with no world at all.
 */
#include "world/lights/LightSystemClass.h"

#include "engine/core/frame/Frame.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/sectors/World.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Neighbours.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace worldtest {
namespace {

using datakit::WldLight;

// The payload holds zero bytes, so it is copied by its iterators over its full length and not as a
// C string.
MemoryWorldStream StreamOf(const std::string& bytes) {
    return MemoryWorldStream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// A point lamp in the world, a spot kept out of it, a directional sun and an inactive record, then defaults.
std::vector<WldLight> FourLights() {
    WldLight lamp;
    lamp.inWorld = lamp.active = true;
    lamp.name = "Lamp";
    lamp.type = 1;
    lamp.range = 40.0f;
    lamp.diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
    lamp.attenuation = {1.0f, 0.05f, 0.0f};
    lamp.position = {100.0f, 10.0f, 200.0f};
    // A copy of the lamp: range, colour, attenuation, position and the active flag carry over, and
    // just the fields set below differ.
    WldLight spot = lamp;
    spot.inWorld = false;
    spot.name = "Spot";
    spot.type = 2;
    spot.direction = {0.0f, 0.0f, 1.0f};
    WldLight sun;
    sun.inWorld = sun.active = true;
    sun.name = "Sun";
    sun.type = 7;
    sun.diffuse = {0.9f, 0.9f, 0.8f, 1.0f};
    sun.direction = {0.0f, -1.0f, 0.0f};
    // Still marked as in the world, so being inactive is the one reason this record gets no engine
    // light.
    WldLight off = lamp;
    off.active = false;
    off.name = "Off";
    return {lamp, spot, sun, off};
}

// The three ambient channels differ so that a swapped channel shows, and the stored value 7
// differs from the 0 that Reset leaves.
std::string Payload(const std::vector<WldLight>& lights, std::int32_t storedValue = 7) {
    return datakit::WldLightsPayload(storedValue, {0.2f, 0.3f, 0.4f, 1.0f}, lights);
}

// The engine on the scripted device with the game's plugins, a battle world and the light system in it.
class LightSystemTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The plugins attach in a callback while the engine starts, before the world is created. A
        // fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice([] { return shell::AttachEnginePlugins() != 0; }));
        world_ = CreateBattleWorld();
        ASSERT_NE(world_, nullptr);
        lights_ = std::make_unique<LightSystemClass>(world_);
    }
    void TearDown() override {
        // The light system holds lights that sit in this world, so it goes while the world still
        // exists.
        lights_.reset();
        engine::WorldDestroy(world_);
    }

    bool Read(const std::string& payload) {
        MemoryWorldStream stream = StreamOf(payload);
        return lights_->Read(&stream);
    }

    // Building the string from two iterators keeps embedded zero bytes, so comparing it with a
    // payload covers the full length.
    std::string Written() const {
        MemoryWorldStream stream;
        lights_->Write(stream);
        return {stream.Bytes().begin(), stream.Bytes().end()};
    }

    // GetRecord gives null outside 0 to 63 and the result is dereferenced unchecked, so the index
    // has to stay in that range.
    const LightRecord& Record(std::int32_t index) { return *lights_->GetRecord(index); }

    engine::EngineWorld* world_ = nullptr;
    std::unique_ptr<LightSystemClass> lights_;
};

TEST_F(LightSystemTest, AChunkGivesEachActiveRecordItsEngineAndDeviceLight) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    EXPECT_EQ(lights_->StoredValue(), 7);
    EXPECT_EQ(lights_->Ambient()[2], 0.4f);
    ASSERT_NE(lights_->AmbientLight(), nullptr);
    EXPECT_EQ(lights_->AmbientLight()->color.green, 0.3f);
    EXPECT_EQ(engine::LightGetWorld(lights_->AmbientLight()), world_);

    struct Case {
        const char* what;
        std::uint8_t engineType;
        std::uint32_t deviceType;
        bool inWorld;
    };
    const Case cases[] = {
        {"point lamp", engine::LightPoint, platform::d3d::LightType::Point, true},
        {"spot outside the world", engine::LightSpot, platform::d3d::LightType::Spot, false},
        {"type 7 is directional", engine::LightDirectional, platform::d3d::LightType::Directional, true},
    };
    // Case k belongs to record k, in the order FourLights returns them: lamp, spot, sun.
    for (std::int32_t k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        const LightRecord& record = Record(k);
        ASSERT_NE(record.engineLight, nullptr) << c.what;
        EXPECT_EQ(engine::LightGetType(record.engineLight), c.engineType) << c.what;
        EXPECT_EQ(engine::LightGetWorld(record.engineLight) == world_, c.inWorld) << c.what;
        EXPECT_EQ(record.deviceLight.type, c.deviceType) << c.what;
        EXPECT_TRUE(record.dirty) << c.what;
    }
    const LightRecord& lamp = Record(0);
    EXPECT_EQ(lamp.engineLight->radius, 40.0f);
    EXPECT_EQ(lamp.engineLight->color.blue, 0.25f);
    // 0.2617994 radians is pi / 12, or 15 degrees. FourLights sets no cone angle for the lamp.
    EXPECT_NEAR(engine::LightGetConeAngle(lamp.engineLight), 0.2617994f, 1e-5f);
    const engine::Matrix* placed = engine::FrameGetWorldMatrix(engine::LightGetFrame(lamp.engineLight));
    EXPECT_EQ(placed->position.z, 200.0f);
    EXPECT_NEAR(placed->at.y, -1.0f, 1e-5f) << "the at axis is the direction";
    EXPECT_EQ(lamp.deviceLight.attenuation1, 0.05f);
    EXPECT_EQ(lamp.deviceLight.range, 40.0f);
    EXPECT_NEAR(engine::FrameGetWorldMatrix(engine::LightGetFrame(Record(1).engineLight))->at.z, 1.0f, 1e-5f);
    EXPECT_EQ(Record(3).engineLight, nullptr) << "an inactive record owns no light";
    // Record 4 is not among the four given, so it shows the defaults that fill the chunk up to 64
    // records.
    EXPECT_EQ(Record(4).engineLight, nullptr);
    EXPECT_EQ(std::string(Record(4).name.data()), "UnNamed");
}

TEST_F(LightSystemTest, WritingGivesBackTheBytesRead) {
    std::vector<WldLight> lights = FourLights();
    lights[0].name = "ExactlyTwentyCharsXY"; // no room for a terminator
    std::string payload = Payload(lights);
    // Reserved bytes of the last record carry values of their own.
    payload[payload.size() - 1] = '\x5A';
    // Both changed bytes lie within the last record's 182, so they come back only if the reader
    // keeps bytes marked reserved.
    payload[payload.size() - 40] = '\x11';
    ASSERT_EQ(payload.size(), static_cast<std::size_t>(LightSystemClass::kPayloadSize));
    ASSERT_TRUE(Read(payload));
    // 20 bytes of stored value and ambient colour, then 64 records of 182 bytes: 20 + 11648 =
    // 11668.
    EXPECT_EQ(lights_->GetSerializedSize(), 11668);
    EXPECT_EQ(Written(), payload);
    // A step carries frame positions back into the records, so a light that stands still must
    // return the very same float bits, with no rounding drift.
    lights_->Update(0.035f);
    EXPECT_EQ(Written(), payload) << "a step moves nothing that stands still";
}

TEST_F(LightSystemTest, ABrokenChunkIsRefusedAndLosesNothing) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    const std::string before = Written();
    const engine::Light* lamp = Record(0).engineLight;
    // The second chunk differs in stored value, ambient colour, record 0's type and record 1's
    // active flag, so even a partly applied read would show in the checks below.
    std::vector<WldLight> other = FourLights();
    other[0].type = 2;
    other[1].active = false;
    const std::string next = datakit::WldLightsPayload(9, {1.0f, 1.0f, 1.0f, 1.0f}, other);
    // The cuts fall at no bytes, inside the first four, one byte short of the 20-byte head, 100
    // bytes into record 0, exactly after ten whole records and one byte before the end. A cut on a
    // record boundary must be refused too.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{19}, std::size_t{20 + 100},
                                  std::size_t{20 + 182 * 10}, next.size() - 1}) {
        EXPECT_FALSE(Read(next.substr(0, cut))) << cut;
        EXPECT_EQ(Written(), before) << cut;
        // The same pointer means the light was not destroyed and rebuilt on the way to the
        // refusal.
        EXPECT_EQ(Record(0).engineLight, lamp) << cut;
        EXPECT_EQ(lights_->AmbientLight()->color.red, 0.2f) << cut;
    }
    EXPECT_FALSE(lights_->Read(nullptr));
    EXPECT_EQ(Written(), before);
}

TEST_F(LightSystemTest, StepsFollowTheFramesUnlessTheNetworkHolds) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    // This step clears the dirty flag left by the read, so the position changes below come from
    // the frame alone.
    lights_->Update(0.035f);
    EXPECT_FALSE(Record(0).dirty);
    const engine::Vector3 moved{50.0f, 20.0f, 60.0f};
    engine::FrameTranslate(engine::LightGetFrame(Record(0).engineLight), &moved, engine::MatrixCombinePostConcat);
    // The bool picks between two ways the network can hold. Both are installed for a single
    // Update, and in both the frame's move must stay out of the record.
    for (const bool stalled : {false, true}) {
        FrozenNet frozen(stalled);
        shell::netServices.Install(frozen);
        lights_->Update(0.035f);
        shell::netServices.Remove(frozen);
        EXPECT_EQ(Record(0).position.x, 100.0f) << stalled;
    }
    // The move was held back and not lost: 100 + 50 = 150 in x, 200 + 60 = 260 in z, and 10 + 20 =
    // 30 in y.
    lights_->Update(0.035f);
    EXPECT_EQ(Record(0).position.x, 150.0f);
    EXPECT_EQ(Record(0).position.z, 260.0f);
    EXPECT_EQ(Record(0).deviceLight.position.y, 30.0f) << "the device light follows too";
}

TEST_F(LightSystemTest, ChangesReachTheEngineLightAtTheNextStep) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    lights_->Update(0.035f);
    struct Case {
        const char* what;
        std::int32_t record;
        void (*change)(LightSystemClass&, std::int32_t);
        bool light;
        std::uint8_t type;
        bool inWorld;
    };
    // The order matters: the third case expects its light in the world because the second one put
    // record 1 there.
    const Case cases[] = {
        {"out of the world", 0, [](LightSystemClass& s, std::int32_t i) { s.SetInWorld(i, false); }, true,
         engine::LightPoint, false},
        {"into the world", 1, [](LightSystemClass& s, std::int32_t i) { s.SetInWorld(i, true); }, true,
         engine::LightSpot, true},
        {"a spot becomes a point", 1,
         [](LightSystemClass& s, std::int32_t i) {
             // Writing a field directly does not mark the record, so the dirty flag is set by
             // hand; SetInWorld marks it itself.
             s.GetRecord(i)->type = 1;
             s.GetRecord(i)->dirty = true;
         },
         true, engine::LightPoint, true},
        {"made inactive", 2,
         [](LightSystemClass& s, std::int32_t i) {
             s.GetRecord(i)->active = false;
             s.GetRecord(i)->dirty = true;
         },
         false, 0, false},
    };
    for (const Case& c : cases) {
        c.change(*lights_, c.record);
        EXPECT_TRUE(Record(c.record).dirty) << c.what;
        lights_->Update(0.035f);
        const engine::Light* light = Record(c.record).engineLight;
        ASSERT_EQ(light != nullptr, c.light) << c.what;
        if (light != nullptr) {
            EXPECT_EQ(engine::LightGetType(light), c.type) << c.what;
            EXPECT_EQ(engine::LightGetWorld(light) == world_, c.inWorld) << c.what;
        }
    }
}

TEST_F(LightSystemTest, ResetTurnsOffTheLightsInTheWorldOnly) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    // No Update follows: the lamp and the sun must lose both their active flag and their engine
    // light within Reset itself.
    lights_->Reset();
    EXPECT_EQ(lights_->StoredValue(), 0);
    EXPECT_FALSE(Record(0).active);
    EXPECT_EQ(Record(0).engineLight, nullptr);
    EXPECT_FALSE(Record(2).active);
    EXPECT_TRUE(Record(1).active) << "outside the world: kept";
    EXPECT_NE(Record(1).engineLight, nullptr);
    EXPECT_EQ(engine::LightGetWorld(lights_->AmbientLight()), world_) << "the ambient light stays";
}

TEST_F(LightSystemTest, TheRecordOperationsNothingCallsInPlay) {
    ASSERT_TRUE(Read(Payload(FourLights())));
    EXPECT_EQ(lights_->GetRecord(-1), nullptr);
    EXPECT_EQ(lights_->GetRecord(64), nullptr);
    EXPECT_NE(lights_->GetRecord(63), nullptr);
    EXPECT_EQ(lights_->AddLight(), 3) << "the first inactive record from 1 on";
    EXPECT_TRUE(Record(3).active);
    EXPECT_TRUE(Record(3).dirty);
    // Records 4 to 63 are handed out in order. After these 60 all 64 are active, and the next call
    // answers -1.
    for (std::int32_t k = 4; k < 64; ++k) {
        EXPECT_EQ(lights_->AddLight(), k);
    }
    EXPECT_EQ(lights_->AddLight(), -1);
    lights_->SetInWorld(99, true);

    // A light hung on someone else's frame leaves that frame alone when it goes.
    lights_->Update(0.035f);
    engine::EngineFrame* carrier = engine::FrameCreate();
    engine::FrameSetIdentity(carrier);
    lights_->AttachToFrame(0, carrier);
    EXPECT_TRUE(Record(0).dirty);
    EXPECT_EQ(engine::LightGetFrame(Record(0).engineLight), carrier);
    // Destroying the light system early lets the test look at the carrier afterwards; the reset in
    // TearDown then finds an empty pointer. An empty object list is one whose next link points
    // back at itself.
    lights_.reset();
    EXPECT_EQ(carrier->objects.next, &carrier->objects) << "the light is off the carrier";
    engine::FrameDestroy(carrier);
}

TEST(LightSystemWithoutEngineTest, ActiveRecordsStayActiveInTheFileWithoutEngineLights) {
    // With a null world no engine light and no ambient light are made, yet the records keep their
    // data and write back the same bytes.
    LightSystemClass lights(nullptr);
    const std::string payload = Payload(FourLights());
    MemoryWorldStream in = StreamOf(payload);
    ASSERT_TRUE(lights.Read(&in));
    EXPECT_EQ(lights.GetRecord(0)->engineLight, nullptr);
    EXPECT_EQ(lights.AmbientLight(), nullptr);
    MemoryWorldStream out;
    lights.Write(out);
    EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), payload);
    lights.Update(0.0f);
    lights.Reset();
    EXPECT_TRUE(lights.GetRecord(0)->active) << "no light of it is in a world";
}

} // namespace
} // namespace worldtest
