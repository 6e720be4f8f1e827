/*
 * Checks lights as objects: their defaults and setters, their stream format, the attenuation kept
 * for device lights, and their destruction. Stream tests either write a light with the engine or
 * assemble a chunk by hand, then read it back through ReadBack, which finds the light chunk before
 * reading its body. The main fixture destroys the lights it recorded at teardown. The last test
 * uses its own fixture, because it has to register a plugin at engine start and shut the engine
 * down itself.
 */
#include "engine/world/lights/Light.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/lights/LightAttenuation.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <cmath>
#include <string>

namespace enginetest {
namespace {

using engine::Light;
using engine::LightColor;

constexpr float kConeTolerance = 1e-5f;
// Chunks stamped with this version hold the cone as a tangent, while current ones hold the value
// as the light keeps it.
constexpr std::uint32_t kOldVersion = 0x302FF;
constexpr std::uint32_t kBuild = 0xFFFF;

class LightTest : public WorldTest {
protected:
    void TearDown() override {
        for (Light* light : lights_) {
            engine::LightDestroy(light);
        }
    }

    Light* Make(std::uint8_t type) {
        Light* light = engine::LightCreate(type);
        // A failure is only reported, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(light, nullptr);
        lights_.push_back(light);
        return light;
    }

    // Reads a light chunk, positioned before its header.
    Light* ReadBack(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        Light* light = nullptr;
        // Finding the chunk consumes the light's header, so the read starts at the struct header
        // inside it.
        if (engine::StreamFindChunk(stream, engine::ChunkTypeLight, nullptr, nullptr) != 0) {
            light = engine::LightStreamRead(stream);
        }
        engine::StreamClose(stream, nullptr);
        // Null is an expected answer for broken chunks, so it is passed on without a failure and
        // kept out of the list that teardown destroys.
        if (light != nullptr) {
            lights_.push_back(light);
        }
        return light;
    }

    // A light chunk written by hand: its struct of `structSize` bytes stamped with `version`.
    static std::string HandWritten(std::uint32_t version, float cone,
                                   std::uint32_t structSize = engine::kLightStructSize) {
        return WrittenBytes([&](engine::Stream* stream) {
            // The light's body is the struct with its header plus the header of an empty
            // extension. The light's own header is not counted.
            const std::uint32_t body = 2 * engine::kChunkHeaderSize + structSize;
            engine::StreamWriteChunkHeader(stream, engine::ChunkTypeLight, body, version, kBuild);
            engine::StreamWriteChunkHeader(stream, engine::ChunkTypeStruct, structSize, version, kBuild);
            const float reals[5] = {10.0f, 1.0f, 0.5f, 0.25f, cone};
            engine::StreamWriteReals(stream, reals, sizeof reals);
            // The word holds the type in its upper half and the flags in the lower: 0x81 reads
            // back as a spot light and 0x02 as lighting the world only.
            const std::int32_t words[2] = {static_cast<std::int32_t>((0x81u << 16) | 0x02u), 0};
            // The five floats take 20 bytes and these words fill the rest. The normal struct size
            // leaves room for one word, and a struct 4 bytes longer also takes the zero.
            engine::StreamWriteInt32s(stream, words, static_cast<std::uint32_t>(structSize - sizeof reals));
            engine::StreamWriteChunkHeader(stream, engine::ChunkTypeExtension, 0, version, kBuild);
        });
    }

    std::vector<Light*> lights_;
};

TEST_F(LightTest, ANewLightIsWhiteGreyUnreachingAndLightsEverything) {
    Light* light = Make(engine::LightPoint);
    EXPECT_EQ(light->object.type, engine::FramedObjectLight);
    EXPECT_EQ(engine::LightGetType(light), engine::LightPoint);
    EXPECT_EQ(light->object.flags, engine::LightLightsAtomics | engine::LightLightsWorld);
    EXPECT_EQ(light->object.privateFlags & engine::LightGrey, engine::LightGrey);
    EXPECT_EQ(light->radius, 0.0f);
    // The cone is stored as minus its cosine, so 1 stands for an angle of 180 degrees.
    EXPECT_EQ(light->coneValue, 1.0f);
    const LightColor& c = light->color;
    EXPECT_EQ(c.red + c.green + c.blue + c.alpha, 4.0f);
    // The cast keeps the subtraction in 16 bits: a counter of 0 gives a mark of 65535, not -1.
    EXPECT_EQ(light->frameMark, static_cast<std::uint16_t>(engine::engineInstance->lightFrameCounter - 1))
        << "a new light counts as not yet listed";
}

TEST_F(LightTest, TheGreyBitFollowsRedGreenAndBlueOnly) {
    Light* light = Make(engine::LightDirectional);
    // Alpha differs from the other channels, yet the bit must stay set. The next colour differs in
    // green, which clears it.
    const LightColor greyHalfAlpha{1.0f, 1.0f, 1.0f, 0.5f};
    engine::LightSetColor(light, &greyHalfAlpha);
    EXPECT_NE(light->object.privateFlags & engine::LightGrey, 0);
    const LightColor purple{1.0f, 0.5f, 1.0f, 1.0f};
    engine::LightSetColor(light, &purple);
    EXPECT_EQ(light->object.privateFlags & engine::LightGrey, 0);
    EXPECT_EQ(light->color.green, 0.5f);
}

TEST_F(LightTest, TheConeIsKeptAsMinusItsCosine) {
    Light* light = Make(engine::LightSpot);
    engine::LightSetConeAngle(light, 0.5f);
    EXPECT_NEAR(light->coneValue, -0.87758f, kConeTolerance);
    EXPECT_NEAR(engine::LightGetConeAngle(light), 0.5f, kConeTolerance);
}

TEST_F(LightTest, SettingTheRadiusMovesTheTiesAtTheNextSynchronisation) {
    Light* light = Make(engine::LightPoint);
    engine::EngineFrame* frame = engine::FrameCreate();
    engine::LightSetFrame(light, frame);
    // Attaching the light may leave the frame dirty, so it is synchronised first. Otherwise the
    // later check could not show that the radius caused the change.
    engine::FrameSyncDirty();
    EXPECT_EQ(engine::FrameGetDirtyFlags(frame), 0u);
    engine::LightSetRadius(light, 4.0f);
    EXPECT_EQ(light->radius, 4.0f);
    EXPECT_NE(engine::FrameGetDirtyFlags(frame), 0u);
    // The flags are cleared again so that the following check sees the effect of the cone alone.
    engine::FrameSyncDirty();
    engine::LightSetConeAngle(light, 0.25f);
    EXPECT_EQ(engine::FrameGetDirtyFlags(frame), 0u) << "the cone does not change what the light reaches";
    engine::FrameDestroy(frame);
}

TEST_F(LightTest, ALocalLightReadsBackWithItsCodeFlagsAndColour) {
    Light* light = Make(engine::LightPoint);
    // A new light has both flags set, so keeping just one shows that the flags come from the
    // stream and not from the defaults.
    light->object.flags = engine::LightLightsWorld;
    engine::LightSetRadius(light, 12.5f);
    const LightColor orange{1.0f, 0.5f, 0.0f, 0.25f};
    engine::LightSetColor(light, &orange);
    engine::LightSetConeAngle(light, 0.75f);
    const std::string bytes =
        WrittenBytes([light](engine::Stream* stream) { engine::LightStreamWrite(light, stream); });
    // The reported size leaves out the light's own header, which is why one header is added to
    // match the bytes written.
    EXPECT_EQ(bytes.size(), engine::kChunkHeaderSize + static_cast<std::size_t>(engine::LightStreamGetSize(light)));
    EXPECT_EQ(engine::LightStreamGetSize(light), 48);

    Light* read = ReadBack(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(engine::LightGetType(read), engine::LightPoint);
    EXPECT_EQ(read->object.flags, engine::LightLightsWorld);
    EXPECT_EQ(read->radius, 12.5f);
    EXPECT_EQ(read->color.red, 1.0f);
    EXPECT_EQ(read->color.green, 0.5f);
    EXPECT_EQ(read->color.blue, 0.0f);
    EXPECT_EQ(read->color.alpha, 1.0f) << "alpha is not stored";
    EXPECT_EQ(read->object.privateFlags & engine::LightGrey, 0);
    // Exact equality holds because the current format stores the cone value itself, with no trip
    // through an angle.
    EXPECT_EQ(read->coneValue, light->coneValue);
}

TEST_F(LightTest, OlderChunksKeepTheConeAsATangent) {
    Light* light = ReadBack(HandWritten(kOldVersion, 1.0f));
    ASSERT_NE(light, nullptr);
    EXPECT_NEAR(light->coneValue, -0.70711f, kConeTolerance) << "a tangent of 1 is 45 degrees";
    EXPECT_EQ(engine::LightGetType(light), engine::LightSpot);
    EXPECT_EQ(light->object.flags, engine::LightLightsWorld);

    // With the current version the value is taken over as it stands. Treated as a tangent, -0.5
    // would come out as something else.
    Light* current = ReadBack(HandWritten(engine::kLibraryVersion, -0.5f));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->coneValue, -0.5f);
}

TEST_F(LightTest, BrokenChunksReadAsNothing) {
    EXPECT_EQ(ReadBack(HandWritten(engine::kLibraryVersion, 0.0f, engine::kLightStructSize + 4)), nullptr)
        << "a longer struct is a format this reader does not know";
    // Asking for the error also clears it, so the checks in the loop see only what their own read
    // raised.
    PendingError();
    const std::string whole = HandWritten(engine::kLibraryVersion, 0.0f);
    // The first cut falls 4 bytes into the struct's header. The second drops the extension header
    // and the last 2 bytes of the struct, so the final word is incomplete.
    for (const std::size_t cut :
         {std::size_t{engine::kChunkHeaderSize} + 4, whole.size() - engine::kChunkHeaderSize - 2}) {
        EXPECT_EQ(ReadBack(whole.substr(0, cut)), nullptr) << "cut at " << cut;
        EXPECT_NE(PendingError(), engine::ErrorNone);
    }
    EXPECT_EQ(ReadBack(HandWritten(0x30000, 0.0f)), nullptr) << "a version before the oldest read";
    EXPECT_EQ(PendingError(), engine::ErrorBadVersion);
}

TEST_F(LightTest, TheStructAloneReadsIntoTheCallersRecord) {
    const std::string bytes = HandWritten(engine::kLibraryVersion, 0.5f);
    engine::Stream* stream = ReadingStream(bytes);
    ASSERT_NE(engine::StreamFindChunk(stream, engine::ChunkTypeLight, nullptr, nullptr), 0);
    engine::LightStruct record{};
    std::int32_t size = 0;
    EXPECT_EQ(engine::LightStreamReadStruct(stream, &record, &size), stream);
    engine::StreamClose(stream, nullptr);
    // The size covers the struct's header as well as its body, so it is the full number of bytes
    // taken from the stream.
    EXPECT_EQ(size, static_cast<std::int32_t>(engine::kChunkHeaderSize + engine::kLightStructSize));
    EXPECT_EQ(record.radius, 10.0f);
    EXPECT_EQ(record.coneValue, 0.5f);
    // The record keeps type and flags packed as stored; splitting them is left to the code that
    // builds a light.
    EXPECT_EQ(record.flagsAndType, (0x81u << 16) | 0x02u);
}

TEST_F(LightTest, DeviceLightsCarryAttenuationAndSoftSpotsAFalloff) {
    Light* point = Make(engine::LightDevicePoint);
    const float* coefficients = engine::LightGetAttenuation(point);
    ASSERT_NE(coefficients, nullptr);
    EXPECT_EQ(coefficients[0], 1.0f);
    EXPECT_EQ(coefficients[1], 0.0f);
    EXPECT_EQ(coefficients[2], 0.0f);
    const float set[3] = {0.5f, 0.25f, 0.125f};
    EXPECT_EQ(engine::LightSetAttenuation(point, set), point);
    EXPECT_EQ(engine::LightGetAttenuation(point)[2], 0.125f);

    Light* directional = Make(engine::LightDirectional);
    // A type without attenuation is refused by a null result alone, while the null arguments
    // further down also set an error.
    EXPECT_EQ(engine::LightSetAttenuation(directional, set), nullptr);
    EXPECT_EQ(engine::LightGetAttenuation(directional), nullptr);
    EXPECT_EQ(PendingError(), engine::ErrorNone) << "another type is no error";

    // Minus one means that the light has no falloff. A null light gives the same answer, so only
    // the pending error tells the two apart.
    EXPECT_EQ(engine::LightGetFalloff(Make(engine::LightDeviceSpot)), -1.0f);
    Light* soft = Make(engine::LightDeviceSoftSpot);
    EXPECT_EQ(engine::LightGetFalloff(soft), 1.0f);
    EXPECT_EQ(engine::LightSetFalloff(soft, 2.0f), soft);
    EXPECT_EQ(engine::LightGetFalloff(soft), 2.0f);

    EXPECT_EQ(engine::LightSetAttenuation(point, nullptr), nullptr);
    EXPECT_EQ(PendingError(), engine::ErrorMissingArgument);
    EXPECT_EQ(engine::LightGetFalloff(nullptr), -1.0f);
    EXPECT_EQ(PendingError(), engine::ErrorMissingArgument);
}

TEST_F(LightTest, CopyingALightCopiesItsAttenuation) {
    Light* source = Make(engine::LightDeviceSoftSpot);
    const float set[3] = {2.0f, 3.0f, 4.0f};
    engine::LightSetAttenuation(source, set);
    engine::LightSetFalloff(source, 5.0f);
    Light* copy = Make(engine::LightDeviceSoftSpot);
    // The copy goes through the registry's plugin callbacks, so attenuation and falloff must
    // follow as plugin data of the light.
    engine::PluginRegistryCopyObject(engine::LightRegistry(), copy, source);
    EXPECT_EQ(engine::LightGetAttenuation(copy)[0], 2.0f);
    EXPECT_EQ(engine::LightGetAttenuation(copy)[1], 3.0f);
    EXPECT_EQ(engine::LightGetAttenuation(copy)[2], 4.0f);
    EXPECT_EQ(engine::LightGetFalloff(copy), 5.0f);
}

// A light plugin that counts the lights alive: its destructor runs only when a light is really destroyed.
constexpr std::uint32_t kCountingPlugin = 0x7201;
// The callbacks receive no context of their own, so the count has to live outside the fixture, and
// SetUp must zero it before each run.
std::int32_t lightsAlive = 0;

// Runs as each light is constructed. Returning the light reports success.
void* CountUp(void* light, std::int32_t, std::int32_t) {
    ++lightsAlive;
    return light;
}

void* CountDown(void* light, std::int32_t, std::int32_t) {
    --lightsAlive;
    return light;
}

// Starts the engine itself, because a light plugin has to be registered while the engine is being
// set up.
class LightLifeTest : public EngineTest {
protected:
    void SetUp() override {
        lightsAlive = 0;
        ASSERT_TRUE(StartEngineOnScriptedDevice([] {
            // The world plugin is attached first, and the counter is then registered with it in
            // place. It asks for 0 bytes per light, since it stores nothing there; a negative
            // result would mean the registration failed.
            return engine::WorldPluginAttach() != 0 &&
                   engine::LightRegisterPlugin(0, kCountingPlugin, CountUp, CountDown, nullptr) >= 0;
        }));
    }
};

TEST_F(LightLifeTest, ClosingTheEngineDestroysLightsLeftBehind) {
    engine::LightCreate(engine::LightAmbient);
    // This light is attached to a frame and the first one is not, so the shutdown has to clear up
    // both kinds. The third is destroyed at once, leaving 3 - 1 = 2 alive.
    engine::LightSetFrame(engine::LightCreate(engine::LightPoint), engine::FrameCreate());
    engine::LightDestroy(engine::LightCreate(engine::LightDirectional));
    ASSERT_EQ(lightsAlive, 2);
    // The shutdown happens inside the test so that the count can be read after it.
    ShutDownEngine();
    EXPECT_EQ(lightsAlive, 0);
}

} // namespace
} // namespace enginetest
