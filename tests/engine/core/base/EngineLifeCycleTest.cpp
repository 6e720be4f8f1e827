/*
 * Drives the engine through init, open, start, stop, close and term against a scripted device, and
 * checks after each step the status, the requests the device received and the pending error. The
 * device logs each request and refuses those a test lists, which lets a test fail one step and see
 * what is undone. Engine plugins that write to a shared log show the order of their starts and
 * stops. Reading the pending error also clears it, so a check covers what happened since the last
 * read. The later tests use an engine that is open but not started, for device queries, render
 * states and drawing.
 */
#include "engine/core/base/Engine.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/plugin/RegistryCountModule.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

using Requests = std::vector<std::int32_t>;

// The requests each step of the life cycle sends, in their order.
const Requests kOpenRequests{DeviceRequestGetRecord, DeviceRequestOpen, DeviceRequestStandardFunctions};
// The second request follows once the plugins have started; if one of them refuses, the device
// gets a stop instead.
const Requests kStartRequests{DeviceRequestStart, DeviceRequestAfterStart};
const Requests kStopRequests{DeviceRequestBeforeStop, DeviceRequestStop};

// Takes the first list by value, so the shared constants stay unchanged. The device's log keeps
// growing over the life cycle, and nested calls build the whole history expected so far.
Requests Then(Requests first, const Requests& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// Engine plugins that log their starts and stops; the one with id kFailingPlugin refuses to start.
constexpr std::uint32_t kFailingPlugin = 0x7001;
// Global because the plugin callbacks receive only the instance, their offset and a number; the
// fixture empties it for each test.
std::vector<std::string> pluginLog;

// The offset names the plugin in the log, as it differs for each registered id. Returning the
// instance, which is not null, reports success.
void* LogStart(void* instance, std::int32_t offset, std::int32_t) {
    pluginLog.push_back("start " + std::to_string(offset));
    return instance;
}

void* LogStop(void* instance, std::int32_t offset, std::int32_t) {
    pluginLog.push_back("stop " + std::to_string(offset));
    return instance;
}

// A null result is how a plugin refuses, and it makes the whole engine start fail.
void* RefuseStart(void*, std::int32_t, std::int32_t) {
    return nullptr;
}

class EngineLifeCycleTest : public EngineTest {
protected:
    EngineLifeCycleTest() { pluginLog.clear(); }

    ScriptedDevice& Device() { return TheScriptedDevice(); }
    // Serves as the device parameter; the tests compare its address, not its value.
    int window_ = 7;
};

TEST_F(EngineLifeCycleTest, RunsInOrderAgainstTheDevice) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    EXPECT_EQ(engineInstance->status, EngineStatusInitialised);
    // Init alone sends the device nothing; the first request comes with the open.
    EXPECT_TRUE(Device().requests.empty());

    ASSERT_EQ(EngineOpen(&window_), 1);
    EXPECT_EQ(Device().requests, kOpenRequests);
    EXPECT_EQ(Device().openParameter, &window_);
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);
    EXPECT_EQ(engineInstance->device.farScreenZ, 0.9999f) << "the device's record was copied";

    ASSERT_EQ(EngineStart(), 1);
    EXPECT_EQ(Device().requests, Then(kOpenRequests, kStartRequests));
    EXPECT_EQ(engineInstance->status, EngineStatusStarted);

    EngineStop();
    EXPECT_EQ(Device().requests, Then(Then(kOpenRequests, kStartRequests), kStopRequests));
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);

    ASSERT_EQ(EngineClose(), 1);
    EXPECT_EQ(Device().requests, Then(Then(Then(kOpenRequests, kStartRequests), kStopRequests), {DeviceRequestClose}));
    EXPECT_EQ(engineInstance->status, EngineStatusInitialised);
    EXPECT_EQ(EngineTerm(), 1);
    EXPECT_EQ(engineInstance->status, EngineStatusNone);
    EXPECT_EQ(PendingError(), ErrorNone);
    EXPECT_EQ(EngineGetVersion(), kEngineVersion);
}

TEST_F(EngineLifeCycleTest, CallsOutOfOrderAreRefusedAndTheFirstErrorStays) {
    EXPECT_EQ(EngineOpen(&window_), 0) << "open before init";
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    EXPECT_EQ(EngineOpen(nullptr), 0) << "no device parameter";
    // Two opens have failed by now, and the error is that of the first, the one before init.
    // Reading it clears it, so the same open without a parameter can report its own error next.
    EXPECT_EQ(PendingError(), ErrorNotInitialised);

    EXPECT_EQ(EngineOpen(nullptr), 0);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_EQ(EngineStart(), 0) << "start before open";
    EXPECT_TRUE(Device().requests.empty());

    ASSERT_EQ(EngineOpen(&window_), 1);
    EXPECT_EQ(EngineOpen(&window_), 0) << "open twice";
    // No error was read between the refused start and the second open, so this is the first one
    // recorded by either of them.
    EXPECT_EQ(PendingError(), ErrorNotInitialised);
    EXPECT_EQ(EngineRegisterPlugin(4, 0x7002, nullptr, nullptr), -1) << "plugin after open";
    EXPECT_EQ(PendingError(), ErrorRegistryClosed);

    // A refused term must leave the open engine as it was, which the successful start below
    // confirms.
    EXPECT_EQ(EngineTerm(), 0) << "term while open";
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);
    EXPECT_EQ(EngineStart(), 1) << "the engine stayed open";
}

TEST_F(EngineLifeCycleTest, TheRegistryCountModuleCountsTheStartedEngine) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    const std::int32_t counter = EngineGetPluginOffset(CoreModuleRegistryCount);
    EXPECT_GT(counter, EngineGetPluginOffset(CoreModuleVectors));
    EXPECT_EQ(counter, EngineGetPluginOffset(CoreModuleMatrices)) << "no data: the next module's block begins there";
    // This plugin makes the start fail after the device has started, so a count raised on the way
    // has to be taken back.
    EngineRegisterPlugin(4, kFailingPlugin, RefuseStart, nullptr);
    ASSERT_EQ(EngineOpen(&window_), 1);
    EXPECT_EQ(RegistryCountStartedEngines(), 0);
    EXPECT_EQ(EngineStart(), 0);
    EXPECT_EQ(RegistryCountStartedEngines(), 0) << "a start that failed is undone";
    // The plugin that refuses goes with this engine. Otherwise the start below would fail too.
    ShutDownEngine();

    ASSERT_TRUE(StartEngineOnScriptedDevice());
    EXPECT_EQ(RegistryCountStartedEngines(), 1);
    EngineStop();
    EXPECT_EQ(RegistryCountStartedEngines(), 0);
    ASSERT_EQ(EngineStart(), 1);
    EXPECT_EQ(RegistryCountStartedEngines(), 1);

    // A stop the device refuses leaves the engine started; the next stop does not count it off again.
    Device().refused = {DeviceRequestStop};
    EngineStop();
    // The next stop has to get through to the device, or the engine would stay started.
    Device().refused.clear();
    EngineStop();
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);
    EXPECT_EQ(RegistryCountStartedEngines(), 0);
}

TEST_F(EngineLifeCycleTest, ASecondInitChangesNothing) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    // The flag differs from the first call on purpose: had it been taken over, the allocation
    // function checked next would be the one for the heap.
    EXPECT_EQ(EngineInit(nullptr, EngineInitHeapObjects), 0);
    EXPECT_EQ(engineInstance->freeListAlloc, &FreeListAlloc) << "objects keep coming from their free lists";

    ASSERT_EQ(EngineOpen(&window_), 1);
    // Kept after the open, to show that a further init does not replace the instance in use.
    EngineInstance* open = engineInstance;
    EXPECT_EQ(EngineInit(nullptr, EngineInitHeapObjects), 0);
    EXPECT_EQ(engineInstance, open) << "the open instance stays current";
    EXPECT_EQ(engineInstance->freeListFree, &FreeListFree);
    // A repeated init returns 0 but records no error, unlike the calls out of order above.
    EXPECT_EQ(PendingError(), ErrorNone);
}

TEST_F(EngineLifeCycleTest, HeapObjectsComeFromTheMemoryFunctions) {
    ASSERT_EQ(EngineInit(nullptr, EngineInitHeapObjects), 1);
    EXPECT_EQ(engineInstance->freeListAlloc, &FreeListAllocFromHeap);
    EXPECT_EQ(engineInstance->freeListFree, &FreeListFreeToHeap);
}

TEST_F(EngineLifeCycleTest, EnginePluginsStartInOrderAndStopInReverse) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    const std::int32_t first = EngineRegisterPlugin(4, 0x7003, LogStart, LogStop);
    const std::int32_t second = EngineRegisterPlugin(12, 0x7004, LogStart, LogStop);
    // Plugin data lies behind the instance record in the same memory, so no offset can be smaller
    // than the record.
    ASSERT_GE(first, static_cast<std::int32_t>(sizeof(EngineInstance)));
    // The first plugin asked for 4 bytes but takes up 8, so offsets must come from the
    // registration and not from adding up sizes.
    EXPECT_EQ(second, first + 8);
    // The id decides: the old offset comes back, and the new size of 100 and the null callbacks
    // have no effect.
    EXPECT_EQ(EngineRegisterPlugin(100, 0x7003, nullptr, nullptr), first) << "an id registered again";
    EXPECT_EQ(EngineGetPluginOffset(0x7004), second);
    EXPECT_EQ(EngineGetPluginOffset(0x7005), -1);

    ASSERT_EQ(EngineOpen(&window_), 1);
    ASSERT_EQ(EngineStart(), 1);
    EngineStop();
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    // Stopping in reverse keeps an earlier plugin running for as long as a later one that may
    // build on it.
    EXPECT_EQ(pluginLog, (std::vector<std::string>{"start " + a, "start " + b, "stop " + b, "stop " + a}));
}

TEST_F(EngineLifeCycleTest, AnOffsetKeptFromAnEarlierEngineReachesNoData) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    // The 64 bytes lengthen the first engine's instance only. The second engine registers no such
    // plugin, so the kept offset lies beyond its end and must give null instead of a pointer past
    // the memory.
    const std::int32_t offset = EngineRegisterPlugin(64, 0x7003, LogStart, LogStop);
    ASSERT_EQ(EngineOpen(&window_), 1);
    EXPECT_NE(EnginePluginData(offset), nullptr);
    ASSERT_EQ(EngineClose(), 1);
    EngineTerm();

    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    ASSERT_EQ(EngineOpen(&window_), 1);
    EXPECT_EQ(EnginePluginData(offset), nullptr) << "the instance no longer reaches that far";
}

TEST_F(EngineLifeCycleTest, AFailingPluginStartUndoesTheOthersAndStopsTheDevice) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    const std::int32_t logged = EngineRegisterPlugin(4, 0x7003, LogStart, LogStop);
    // Has a stop callback although its start refuses, to show that a plugin which did not start is
    // not stopped either.
    EngineRegisterPlugin(4, kFailingPlugin, RefuseStart, LogStop);
    ASSERT_EQ(EngineOpen(&window_), 1);

    EXPECT_EQ(EngineStart(), 0);
    // The device had already started when the plugin refused, so it is stopped again, without the
    // requests that announce a finished start or a coming stop.
    EXPECT_EQ(Device().requests, Then(kOpenRequests, {DeviceRequestStart, DeviceRequestStop}));
    const std::string a = std::to_string(logged);
    EXPECT_EQ(pluginLog, (std::vector<std::string>{"start " + a, "stop " + a}));
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);
}

TEST_F(EngineLifeCycleTest, RefusedDeviceRequestsAreRecorded) {
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    // Each assignment replaces the whole list, so a step refuses just the request named there and
    // the earlier ones work again.
    Device().refused = {DeviceRequestOpen};
    EXPECT_EQ(EngineOpen(&window_), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(engineInstance->status, EngineStatusInitialised) << "initialised and closed";
    EXPECT_FALSE(EngineIsOpen());

    // Refusing the standard functions records an error but does not fail the open, so a caller
    // that looks at the result alone will miss it.
    Device().refused = {DeviceRequestStandardFunctions};
    EXPECT_EQ(EngineOpen(&window_), 1) << "the open goes on";
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);

    Device().refused = {DeviceRequestStart};
    EXPECT_EQ(EngineStart(), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(engineInstance->status, EngineStatusOpen);

    Device().refused = {DeviceRequestStop};
    ASSERT_EQ(EngineStart(), 1);
    EngineStop();
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    // The status follows the device: as the stop was refused, the engine still counts as started.
    EXPECT_EQ(engineInstance->status, EngineStatusStarted);

    Device().refused = {DeviceRequestClose};
    // The engine is still started here because of the refused stop, and after the refused close it
    // still counts as open.
    EXPECT_EQ(EngineClose(), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_TRUE(EngineIsOpen());
}

TEST_F(EngineLifeCycleTest, AClosedEngineKeepsItsDeviceRecordAndOpensAgain) {
    ASSERT_TRUE(StartEngineOnScriptedDevice());
    EngineStop();
    ASSERT_EQ(EngineClose(), 1);
    // The device record outlives the close, which is why the engine can be opened again without
    // another init.
    EXPECT_NE(engineInstance->device.SystemRequest, nullptr);
    EXPECT_EQ(engineInstance->status, EngineStatusInitialised);
    // Open shuts the plugin registry and close opens it again, so a plugin can be added between
    // two opens.
    EXPECT_EQ(EngineRegisterPlugin(4, 0x7006, nullptr, nullptr) >= 0, true) << "plugins again after close";

    ASSERT_EQ(EngineOpen(&window_), 1);
    ASSERT_EQ(EngineStart(), 1);
    EXPECT_EQ(PendingError(), ErrorNone);
}

TEST_F(EngineLifeCycleTest, WithoutADeviceTheEngineDoesNotOpen) {
    // Taken away before init, which works without a device; the lack shows only at open.
    EngineSetDevice(nullptr);
    ASSERT_EQ(EngineInit(nullptr, 0), 1);
    EXPECT_EQ(EngineOpen(&window_), 0);
    EXPECT_FALSE(EngineIsOpen());
}

// Leaves the engine open but not started, which is enough for the queries below. An assertion that
// fails in SetUp keeps the test body from running.
class EngineDeviceTest : public EngineLifeCycleTest {
protected:
    void SetUp() override {
        ASSERT_EQ(EngineInit(nullptr, 0), 1);
        ASSERT_EQ(EngineOpen(&window_), 1);
        // Drops the requests of the open, so that a test can compare the log with its own calls
        // alone.
        Device().requests.clear();
    }
};

TEST_F(EngineDeviceTest, SubSystemsAndVideoModesComeFromTheDevice) {
    char name[kSubSystemNameSize];
    EXPECT_EQ(EngineGetNumSubSystems(), 1);
    EXPECT_STREQ(EngineGetSubSystemInfo(name, 0), "Scripted adapter (scripted)");
    EXPECT_EQ(EngineGetCurrentSubSystem(), 0);

    ASSERT_EQ(EngineGetNumVideoModes(), 2);
    VideoModeInfo mode{};
    // Success returns the caller's own structure, failure null.
    ASSERT_EQ(EngineGetVideoModeInfo(&mode, 1), &mode);
    EXPECT_EQ(mode.width, 1024);
    EXPECT_EQ(mode.flags, VideoModeExclusive);
    EXPECT_EQ(EngineSetVideoMode(1), 1);
    EXPECT_EQ(EngineGetCurrentVideoMode(), 1);
    // Each call above sent exactly one request, in the order of the calls, so no answer came from
    // a stored value.
    EXPECT_EQ(Device().requests, (Requests{DeviceRequestCountSubSystems, DeviceRequestSubSystemName,
                                           DeviceRequestGetSubSystem, DeviceRequestCountModes, DeviceRequestGetModeInfo,
                                           DeviceRequestSelectMode, DeviceRequestGetMode}));
    EXPECT_EQ(PendingError(), ErrorNone);

    // With two modes the last index is 1, so 2 is the first one out of range.
    EXPECT_EQ(EngineGetVideoModeInfo(&mode, 2), nullptr);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(EngineSetVideoMode(-1), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
}

TEST_F(EngineDeviceTest, ADeviceWithoutSubSystemsOffersTheOnlyOne) {
    // With these requests refused the core answers by itself, as if there were a single sub system
    // with index 0, and records no error.
    Device().refused = {DeviceRequestCountSubSystems, DeviceRequestSubSystemName, DeviceRequestGetSubSystem,
                        DeviceRequestSelectSubSystem};
    char name[kSubSystemNameSize];
    EXPECT_EQ(EngineGetNumSubSystems(), 1);
    EXPECT_STREQ(EngineGetSubSystemInfo(name, 0), "Only rendering sub system");
    EXPECT_EQ(EngineGetCurrentSubSystem(), 0);
    EXPECT_EQ(EngineSetSubSystem(0), 1);
    EXPECT_EQ(PendingError(), ErrorNone);

    // Index 1 lies outside that single sub system, so here the refusal does come through as an
    // error.
    EXPECT_EQ(EngineGetSubSystemInfo(name, 1), nullptr);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(EngineSetSubSystem(1), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
}

TEST_F(EngineDeviceTest, QueriesTheDeviceDoesNotAnswerFailWithTheirMarker) {
    EXPECT_EQ(EngineGetTextureMemory(), -1);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(EngineGetMaxTextureSize(), -1);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    // Setters report failure with 0, while the queries here use -1, because 0 could be a real
    // answer such as the first video mode.
    EXPECT_EQ(EngineSetFocus(true), 0);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    Device().refused = {DeviceRequestCountModes, DeviceRequestGetMode};
    EXPECT_EQ(EngineGetNumVideoModes(), -1);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
    EXPECT_EQ(EngineGetCurrentVideoMode(), -1);
    EXPECT_EQ(PendingError(), ErrorDeviceRequest);
}

TEST_F(EngineDeviceTest, RenderStatesAreSetOnlyDuringACameraUpdate) {
    // The core passes any state on; the scripted device reads back ten times its number.
    constexpr RenderStateId kAnyState{9};
    EXPECT_EQ(RenderStateSet(kAnyState, 2), 0);
    EXPECT_EQ(PendingError(), ErrorNoCameraUpdate);
    EXPECT_TRUE(Device().renderStatesSet.empty());

    int camera = 0;
    // Only a pointer that is not null is needed, so the address of an int will do; it must not be
    // used as a real camera.
    engineInstance->currentCamera = reinterpret_cast<Camera*>(&camera);
    EXPECT_EQ(RenderStateSet(kAnyState, 2), 1);
    // Reset at once, as the int ends with this test and the instance must not keep its address.
    engineInstance->currentCamera = nullptr;
    // One entry: the state refused before the camera was set did not reach the device.
    EXPECT_EQ(Device().renderStatesSet, (std::vector<std::int32_t>{static_cast<std::int32_t>(kAnyState)}));

    std::uintptr_t value = 0;
    EXPECT_EQ(RenderStateGet(kAnyState, &value), 1) << "reading needs no camera";
    // For state 9 the device gives 90.
    EXPECT_EQ(value, static_cast<std::uintptr_t>(kAnyState) * 10);
}

TEST_F(EngineDeviceTest, TwoDimensionalDrawingGoesToTheDevice) {
    EXPECT_EQ(Immediate2DGetNearScreenZ(), 0.0f);
    // The exact comparison works because the value is copied from the device's record and not
    // calculated.
    EXPECT_EQ(Immediate2DGetFarScreenZ(), 0.9999f);
    constexpr std::int32_t kAnyPrimitiveType = 3; // the scripted device draws every type
    // The null pointer and the count of 0 show that the core passes the call on without checking
    // the vertices itself.
    EXPECT_EQ(Immediate2DRenderPrimitive(kAnyPrimitiveType, nullptr, 0), 1);
    EXPECT_EQ(Device().drawCalls, 1);
}

} // namespace
} // namespace enginetest
