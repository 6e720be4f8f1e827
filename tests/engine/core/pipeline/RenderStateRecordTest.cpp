/*
 * Checks render state records: the default one that exists while the engine runs, copies of it,
 * and records read back from the device. Each test begins with the engine stopped. The tests that
 * need a device start the engine on a scripted one whose answers are predictable, while the
 * refusal test relies on it not being started.
 */
#include "engine/core/pipeline/RenderStateRecord.h"

#include "engine/core/base/RenderStateIds.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace engine;

class RenderStateRecordTest : public EngineTest {};

TEST_F(RenderStateRecordTest, ThePipelineModuleStartsWithTheEngineWithItsHeapLimitAndDefaults) {
    ASSERT_TRUE(StartEngineOnScriptedDevice());
    ASSERT_NE(PipelineModuleGetHeap(), nullptr);
    EXPECT_EQ(PipelineHeapTotalSize(PipelineModuleGetHeap()), 4096u);
    EXPECT_EQ(PipelineModuleGetState()->maxNodesPerPipeline, 64u);
    const RenderStateRecord* defaults = RenderStateRecordGetDefault();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->flags, RenderStateRecordPerspective | RenderStateRecordZTest | RenderStateRecordZWrite);
    EXPECT_EQ(defaults->shadeMode, static_cast<std::uint32_t>(ShadeModeGouraud));
    EXPECT_EQ(defaults->srcBlend, static_cast<std::uint32_t>(BlendSrcAlpha));
    EXPECT_EQ(defaults->destBlend, static_cast<std::uint32_t>(BlendInvSrcAlpha));
    EXPECT_EQ(defaults->textureRaster, nullptr);
    EXPECT_EQ(defaults->addressU, static_cast<std::uint32_t>(TextureAddressWrap));
    EXPECT_EQ(defaults->addressV, static_cast<std::uint32_t>(TextureAddressWrap));
    EXPECT_EQ(defaults->textureFilter, static_cast<std::uint32_t>(TextureFilterLinear));
    EXPECT_EQ(defaults->borderColor, 0xFFFFFFFFu);
    EXPECT_EQ(defaults->fogType, 0u);
    EXPECT_EQ(defaults->fogColor, 0xFFFFFFFFu);
    EXPECT_EQ(defaults->fogTable, nullptr);
    ShutDownEngine();
    // The heap belongs to the running engine, so after shutdown the module has to answer null and
    // not the old pointer.
    EXPECT_EQ(PipelineModuleGetHeap(), nullptr);
}

// PendingError is read after each call, so each refusal is matched with its own error and not with
// one left from the call before.
TEST_F(RenderStateRecordTest, RecordsAreRefusedBeforeTheEngineStartsAndWithoutARecord) {
    RenderStateRecord record{};
    EXPECT_EQ(RenderStateRecordCreate(0), nullptr);
    EXPECT_EQ(PendingError(), ErrorEngineNotStarted);
    EXPECT_EQ(RenderStateRecordGetDefault(), nullptr);
    EXPECT_EQ(PendingError(), ErrorEngineNotStarted);
    EXPECT_EQ(RenderStateRecordSetDefault(&record), nullptr);
    EXPECT_EQ(PendingError(), ErrorEngineNotStarted);
    // The engine is still stopped here, yet the missing record is what gets reported: the argument
    // is checked before the engine's state.
    EXPECT_EQ(RenderStateRecordSetDefault(nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_EQ(RenderStateRecordReadDevice(nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    RenderStateRecordDestroy(nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
}

// The argument of RenderStateRecordCreate picks the source: 0 copies the default record, 1 asks
// the device.
TEST_F(RenderStateRecordTest, ANewRecordIsTheDefaultOrWhatTheDeviceAnswers) {
    ASSERT_TRUE(StartEngineOnScriptedDevice());
    RenderStateRecord* copy = RenderStateRecordCreate(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->flags, RenderStateRecordGetDefault()->flags);
    EXPECT_EQ(copy->fogColor, RenderStateRecordGetDefault()->fogColor);
    RenderStateRecordDestroy(copy);
    // The scripted device answers every state with ten times its number.
    RenderStateRecord* read = RenderStateRecordCreate(1);
    ASSERT_NE(read, nullptr);
    // Ten times a state number is not zero, so each switch the device is asked about reads as on.
    // That sets vertex alpha and deferred translucency in addition to the three default flags.
    EXPECT_EQ(read->flags, RenderStateRecordPerspective | RenderStateRecordZTest | RenderStateRecordZWrite |
                               RenderStateRecordVertexAlpha | RenderStateRecordDeferTranslucent);
    // Each value tells which state was asked for: 70 means state 7, 100 state 10 and 110 state 11.
    // A field filled from the wrong state would show at once.
    EXPECT_EQ(read->shadeMode, 70u);
    EXPECT_EQ(read->srcBlend, 100u);
    EXPECT_EQ(read->destBlend, 110u);
    // The device's answer is a plain number stored as a pointer, so it is compared as an integer
    // and must not be followed.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read->textureRaster), 10u);
    EXPECT_EQ(read->addressU, 20u) << "state 2 answered for both";
    EXPECT_EQ(read->addressV, 20u);
    EXPECT_EQ(read->textureFilter, 90u);
    EXPECT_EQ(read->borderColor, 130u);
    EXPECT_EQ(read->fogType, 160u);
    EXPECT_EQ(read->fogColor, 150u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(read->fogTable), 180u);
    RenderStateRecordDestroy(read);
    EXPECT_EQ(PendingError(), ErrorNone);
}

} // namespace
} // namespace enginetest
