#pragma once

#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/atomic/ClumpStream.h"
#include "engine/world/toolkits/lod/LodAtomic.h"
#include "engine/world/toolkits/names/AtomicName.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/WorldTestFixture.h"
#include "tests/engine/world/toolkits/support/ToolkitModel.h"

#include <string>
#include <vector>

namespace enginetest {

// The engine started with the world and the model toolkits.
class ModelToolkitsTest : public WorldTest {
protected:
    void SetUp() override {
        for (engine::StandardFunctionSlot slot : {engine::SlotCameraBeginUpdate, engine::SlotCameraEndUpdate}) {
            TheScriptedDevice().standardFunctions[slot] = [](void*, void*, std::int32_t) { return 1; };
        }
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachModelToolkits));
    }

    static std::string Written(engine::Clump* clump) {
        return WrittenBytes(
            [clump](engine::Stream* stream) { ASSERT_NE(engine::ClumpStreamWrite(clump, stream), nullptr); });
    }

    // A whole clump chunk read from the bytes; null when the reader refuses it.
    static engine::Clump* Read(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        engine::Clump* clump = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeClump, nullptr, nullptr) != 0) {
            clump = engine::ClumpStreamRead(stream);
        }
        engine::StreamClose(stream, nullptr);
        return clump;
    }

    // Reading reverses a clump's atomics, so a model read once writes what it writes after two more readings.
    static void ExpectStableRoundTrip(engine::Clump* read) {
        const std::string once = Written(read);
        engine::Clump* twice = Read(once);
        ASSERT_NE(twice, nullptr);
        engine::Clump* thrice = Read(Written(twice));
        ASSERT_NE(thrice, nullptr);
        EXPECT_EQ(Written(thrice), once);
        engine::ClumpDestroy(twice);
        engine::ClumpDestroy(thrice);
    }

    // The clump's atomics in list order.
    static std::vector<engine::Atomic*> Atomics(engine::Clump* clump) {
        std::vector<engine::Atomic*> atomics;
        for (engine::EngineLink* link = clump->atomics.next; link != &clump->atomics; link = link->next) {
            atomics.push_back(engine::AtomicOfClumpLink(link));
        }
        return atomics;
    }
};

} // namespace enginetest
