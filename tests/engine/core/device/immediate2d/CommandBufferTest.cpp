/*
 * Checks a growing buffer of recorded callbacks: entries are appended with a payload, replayed in
 * either order and dropped by a reset. The fixture makes a fresh buffer for each test, and its
 * callback notes the integer in the payload, so the order of a replay can be compared. A reset
 * also ends a frame, and the shrinking of the block is timed by counting those frames.
 */
#include "engine/core/device/immediate2d/CommandBuffer.h"

#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

std::vector<int> replayed;

void Replay(void* payload) {
    int value = 0;
    std::memcpy(&value, payload, sizeof value);
    replayed.push_back(value);
}

class CommandBufferTest : public StartedEngineTest {
protected:
    void SetUp() override {
        StartedEngineTest::SetUp();
        replayed.clear();
        buffer_ = CommandBufferCreate();
        ASSERT_NE(buffer_, nullptr);
    }
    void TearDown() override { CommandBufferDestroy(buffer_); }

    // The payload is filled in after the append has returned its place in the block; `bytes` must
    // be at least the size of an int, or the copy would run past the entry.
    void Append(int value, std::size_t bytes = sizeof(int)) {
        void* payload = CommandBufferAppend(buffer_, bytes, Replay);
        ASSERT_NE(payload, nullptr);
        std::memcpy(payload, &value, sizeof value);
    }

    // One frame that records one entry of `payload` bytes (none for 0), then resets; the bytes the frame used.
    std::size_t Frame(std::size_t payload) {
        if (payload > 0) {
            Append(0, payload);
        }
        // Read first, since the reset sets the used bytes back to 0.
        const std::size_t used = buffer_->used;
        CommandBufferReset(buffer_);
        return used;
    }

    CommandBuffer* buffer_ = nullptr;
};

TEST_F(CommandBufferTest, EntriesReplayInRecordingOrderOrNewestFirst) {
    // Payloads of 10 to 70 bytes, so a replay that assumed one entry size would read wrong values.
    for (int value = 1; value <= 7; ++value) {
        Append(value, static_cast<std::size_t>(value) * 10);
    }
    EXPECT_EQ(buffer_->count, 7u);
    EXPECT_EQ(buffer_->offsetCapacity, 10u) << "the offsets grow by 5";
    EXPECT_EQ(buffer_->capacity, buffer_->used) << "the block grows to exactly what is used";
    CommandBufferReplay(buffer_, ReplayOrderRecorded);
    EXPECT_EQ(replayed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    replayed.clear();
    CommandBufferReplay(buffer_, ReplayOrderNewestFirst);
    EXPECT_EQ(replayed, (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    CommandBufferReset(buffer_);
    EXPECT_EQ(buffer_->count, 0u);
    EXPECT_EQ(buffer_->used, 0u);
}

TEST_F(CommandBufferTest, TheBlockShrinksOnlyEvery64FramesAndOnlyWhenAThirdStayedEmpty) {
    const std::size_t full = Frame(3000);
    EXPECT_EQ(buffer_->capacity, full);
    std::size_t small = 0;
    // Frame 1 and these 63 make up the first 64, so their peak is still the large frame.
    for (int frame = 2; frame <= 64; ++frame) {
        small = Frame(100);
    }
    EXPECT_EQ(buffer_->capacity, full) << "the large frame is among the last 64";
    for (int frame = 65; frame < 128; ++frame) {
        Frame(100);
    }
    EXPECT_EQ(buffer_->capacity, full) << "not before the 128th frame";
    Frame(100);
    EXPECT_EQ(buffer_->capacity, small) << "shrunk to the most the last 64 frames used";
    // 64 frames without an entry bring the peak down to 0.
    for (int frame = 129; frame <= 192; ++frame) {
        Frame(0);
    }
    EXPECT_EQ(buffer_->capacity, 0u);
    EXPECT_EQ(buffer_->data, nullptr) << "an unused block is freed";
    Append(5);
    CommandBufferReplay(buffer_, ReplayOrderRecorded);
    EXPECT_EQ(replayed, (std::vector<int>{5}));
}

} // namespace
} // namespace enginetest
