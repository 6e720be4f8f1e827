/*
 * Runs small pipelines whose node bodies are lambdas, stored in script_ under the node's name. A
 * body creates a packet or fetches the one sent to it, locks clusters by their index in its own
 * node's definition, and dispatches the packet, which runs the next node inside that call. The
 * tests follow cluster data along this path: when it ends, when it is copied, and when its memory
 * returns to the heap. A body returns 1 for success and 0 to fail the whole execution, and
 * packetState tells afterwards what became of the packet.
 */
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineHeap.h"
#include "engine/core/pipeline/PipelineModule.h"
#include "tests/engine/core/pipeline/support/TestNodes.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace enginetest {
namespace {

using namespace engine;

// P makes a and c, Q uses up a, R makes b, S needs b and c: a and b share a slot, c keeps its own.
class PipelineExecuteTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        // The three connections form a straight line through output 0, from P to Q to R to S.
        pipeline_ = Build({p_.Get(), q_.Get(), r_.Get(), s_.Get()}, {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}});
    }

    // The script travels through the execution as its data pointer. The heap is reset before the
    // run unless 0 is passed.
    Pipeline* Run(std::int32_t resetHeap = 1) { return PipelineExecute(pipeline_, &script_, resetHeap); }

    // The cluster of interest `index` of whoever holds the packet, with `count` elements of 4 bytes counting up
    // from `first`.
    static Cluster* Fill(PipelinePacket* packet, std::uint32_t index, std::uint32_t count, std::uint32_t first) {
        // The index counts the holding node's own clusters, so c is 1 for P but 0 for Taker.
        Cluster* cluster = ClusterLockWrite(packet, index);
        EXPECT_NE(ClusterInitializeData(cluster, count, 4), nullptr);
        std::iota(static_cast<std::uint32_t*>(cluster->data), static_cast<std::uint32_t*>(cluster->data) + count,
                  first);
        // Room for the elements and the number in use are separate values; `used` is what later
        // copies and resizes are checked against.
        cluster->used = count;
        return cluster;
    }

    static std::uint32_t First(const Cluster* cluster) { return *static_cast<const std::uint32_t*>(cluster->data); }

    TestClusters clusters_;
    // P makes both of its clusters valid on output 0. Q marks a invalid on its output, which ends
    // a there and frees the slot for b. Neither Q nor R lists c, which still has to reach S.
    TestNode p_{"P", {{&clusters_.a}, {&clusters_.c}}, {{"Out", {ClusterValid, ClusterValid}}}};
    TestNode q_{"Q", {{&clusters_.a, ClusterRequired}}, {{"Out", {ClusterInvalid}}}};
    TestNode r_{"R", {{&clusters_.b}}, {{"Out", {ClusterValid}}}};
    TestNode s_{"S", {{&clusters_.b, ClusterRequired}, {&clusters_.c, ClusterRequired}}, {}};
    // Not part of the chain: the transfer tests build a second pipeline from it.
    TestNode taker_{"Taker", {{&clusters_.c, ClusterRequired}}, {}};
    Pipeline* pipeline_ = nullptr;
    ExecutionScript script_;
};

TEST_F(PipelineExecuteTest, AnEntryThatMakesNoPacketEndsWithNothingToCleanUp) {
    // The body succeeds without creating a packet, so no later node is visited and the state stays
    // PacketNone. No pipeline counts as executing once the run is over.
    script_.bodies["P"] = [](PipelineNode*, const PipelineNodeParameters*) { return 1; };
    EXPECT_EQ(Run(), pipeline_);
    EXPECT_EQ(pipeline_->packetState, PacketNone);
    EXPECT_EQ(script_.visited, std::vector<std::string>{"P"});
    EXPECT_EQ(PipelineExecuting(), nullptr);
}

TEST_F(PipelineExecuteTest, ClustersThatDoNotContinueThroughAnOutputEndBeforeTheNextNodeRuns) {
    void* aData = nullptr;
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        PipelinePacket* packet = PacketCreate(node);
        // The address is kept so that Q can tell that the data arrived without being copied. The
        // clusters start at 100 and 200, so their first elements tell them apart.
        aData = Fill(packet, 0, 8, 100)->data;
        Fill(packet, 1, 8, 200);
        // Q, R and S run within this call, each dispatching to the next, and P returns last.
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    script_.bodies["Q"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        PipelinePacket* packet = PacketFetch();
        // Everything went on from P: its every cluster continues through output 0.
        EXPECT_EQ(PacketGetCluster(packet, 0)->data, aData);
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    script_.bodies["R"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        PipelinePacket* packet = PacketFetch();
        // a ended on its way out of Q; its slot is b's now, and empty.
        Cluster* b = PacketGetCluster(packet, 0);
        EXPECT_EQ(b->data, nullptr);
        EXPECT_EQ(b->clusterReference, nullptr);
        Fill(packet, 0, 4, 300);
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    script_.bodies["S"] = [&](PipelineNode*, const PipelineNodeParameters*) {
        PipelinePacket* packet = PacketFetch();
        // S sees R's b at index 0 and P's c at index 1; c came through two nodes that never
        // mention it.
        EXPECT_EQ(First(PacketGetCluster(packet, 0)), 300u);
        EXPECT_EQ(First(PacketGetCluster(packet, 1)), 200u);
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
    EXPECT_EQ(script_.visited, (std::vector<std::string>{"P", "Q", "R", "S"}));
    EXPECT_EQ(pipeline_->packetState, PacketEmptied);
    // S has no outputs, so nothing goes on from it. After the run no slot may still refer to a
    // cluster.
    for (std::uint32_t slot = 0; slot < pipeline_->packetSlots; ++slot) {
        EXPECT_EQ(pipeline_->packet->Clusters()[slot].clusterReference, nullptr);
    }
}

TEST_F(PipelineExecuteTest, ExternalDataSurvivesThePacketAndWritesThroughALockGoToACopy) {
    std::array<std::uint32_t, 4> callers{1, 2, 3, 4};
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        PipelinePacket* packet = PacketCreate(node);
        // Both clusters point straight at the caller's array, with 4 elements of 4 bytes, and no
        // heap memory is taken for them.
        ClusterSetExternalData(ClusterLockWrite(packet, 0), callers.data(), 4, 4);
        ClusterSetExternalData(ClusterLockWrite(packet, 1), callers.data(), 4, 4);
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    script_.bodies["Q"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        // Locking external data for writing first moves it into memory of the packet's own: the
        // address changes, the external flag goes and the element count stays 4. The 99 written
        // below therefore lands in the copy.
        Cluster* a = ClusterLockWrite(PacketFetch(), 0);
        EXPECT_NE(a->data, callers.data());
        EXPECT_EQ(a->flags & ClusterExternal, 0);
        EXPECT_EQ(a->used, 4u);
        static_cast<std::uint32_t*>(a->data)[0] = 99;
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
    // The array holds its old values after the run, so neither Q's write nor the end of the packet
    // touched it.
    EXPECT_EQ(callers, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
}

TEST_F(PipelineExecuteTest, AResetRunReusesTheHeapAndARunWithoutOneLeavesEarlierResultsAlone) {
    void* kept = nullptr;
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters*) {
        Cluster* a = Fill(PacketCreate(node), 0, 16, 7);
        // Kept beyond the packet, as a stash keeps its arrays.
        a->flags |= ClusterExternal;
        kept = a->data;
        return 1;
    };
    ASSERT_EQ(Run(1), pipeline_);
    // The address from the first run is the yardstick. A run that resets the heap allocates from
    // the same starting state and gets it again; a run without a reset finds that block still
    // taken and must get another.
    void* first = kept;
    ASSERT_EQ(Run(1), pipeline_);
    EXPECT_EQ(kept, first) << "the reset gave back the same memory";
    ASSERT_EQ(Run(0), pipeline_);
    EXPECT_NE(kept, first);
    // Reading the old address is valid only because the last run did not reset the heap; the 7
    // written by the run before is still there.
    EXPECT_EQ(*static_cast<std::uint32_t*>(first), 7u);
    EXPECT_EQ(PipelineModuleGetHeap()->dirty, 1);
}

TEST_F(PipelineExecuteTest, AFailedBodyFailsTheRunYetThePacketStillEnds) {
    void* data = nullptr;
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
        // 8 elements of 4 bytes make a block of 32 bytes, the size the last check asks the heap
        // for.
        data = Fill(PacketCreate(node), 0, 8, 1)->data;
        PacketDispatchAndRun(node, parameters, 0);
        return 1;
    };
    // Q fails without fetching the packet. P still returns 1, but that does not undo the failure:
    // the run returns null and the packet is emptied all the same.
    script_.bodies["Q"] = [](PipelineNode*, const PipelineNodeParameters*) { return 0; };
    EXPECT_EQ(Run(), nullptr);
    EXPECT_EQ(pipeline_->packetState, PacketEmptied);
    // The cluster's block went back to the heap: the next block of that size is the same.
    EXPECT_EQ(PipelineHeapAlloc(PipelineModuleGetHeap(), 32), data);
}

TEST_F(PipelineExecuteTest, OnlyOneUnlockedPipelineRunsAtATime) {
    script_.bodies["P"] = [&](PipelineNode*, const PipelineNodeParameters*) {
        // A call from inside a running body is refused with null, and the outer run still
        // succeeds.
        EXPECT_EQ(PipelineExecute(pipeline_, &script_, 0), nullptr);
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
    EXPECT_EQ(PipelineExecute(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    // A locked pipeline cannot run, nor can one that was just created and given no nodes.
    ASSERT_EQ(PipelineLock(pipeline_), pipeline_);
    EXPECT_EQ(Run(), nullptr);
    Pipeline* empty = PipelineCreate();
    pipelines_.push_back(empty);
    EXPECT_EQ(PipelineExecute(empty, nullptr, 0), nullptr);
}

TEST_F(PipelineExecuteTest, BadIndicesReachNoCluster) {
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters*) {
        PipelinePacket* packet = PacketCreate(node);
        // P lists two clusters and one output, so cluster index 2 and output 1 are the first ones
        // out of range. The far larger values must be refused as well.
        EXPECT_EQ(ClusterLockWrite(packet, 2), nullptr);
        EXPECT_EQ(PacketGetCluster(packet, 1u << 31), nullptr);
        EXPECT_EQ(PacketDispatchToOutput(pipeline_, node, 1), nullptr);
        EXPECT_EQ(PacketDispatchToOutput(pipeline_, node, 32), nullptr);
        Cluster* a = ClusterLockWrite(packet, 0);
        // 0x10000 * 0x10000 is 2 to the power of 32, which becomes 0 in 32 bits; an unchecked
        // product would ask for an empty block.
        EXPECT_EQ(ClusterInitializeData(a, 0x10000, 0x10000), nullptr) << "4 GB does not fit";
        EXPECT_EQ(PendingError(), ErrorOutOfMemory);
        // One element of 65536 bytes is a modest amount of memory, so it is the stride alone, one
        // above the 16-bit maximum of 65535, that is refused.
        EXPECT_EQ(ClusterInitializeData(a, 1, 0x10000), nullptr) << "the stride is 16-bit";
        PendingError();
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
}

TEST_F(PipelineExecuteTest, ResizingKeepsTheElementsAndNeverHandsExternalDataToTheHeap) {
    std::array<std::uint32_t, 4> callers{1, 2, 3, 4};
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters*) {
        PipelinePacket* packet = PacketCreate(node);
        Cluster* a = Fill(packet, 0, 4, 10);
        // The elements are 10 to 13. Growing to 400 leaves `used` at 4 and the last element at 13,
        // while shrinking to 2 cuts `used` down to 2.
        EXPECT_EQ(ClusterResizeData(a, 400), a);
        EXPECT_EQ(a->used, 4u);
        EXPECT_EQ(a->allocated, 400u);
        EXPECT_EQ(static_cast<std::uint32_t*>(a->data)[3], 13u);
        EXPECT_EQ(ClusterResizeData(a, 2), a);
        EXPECT_EQ(a->used, 2u);
        Cluster* c = ClusterLockWrite(packet, 1);
        ClusterSetExternalData(c, callers.data(), 4, 4);
        // The caller's array cannot be resized, so the elements move into heap memory and the
        // external flag is cleared. Only after that may the data be destroyed as a heap block.
        EXPECT_EQ(ClusterResizeData(c, 8), c);
        EXPECT_NE(c->data, callers.data());
        EXPECT_EQ(c->flags & ClusterExternal, 0);
        EXPECT_EQ(static_cast<std::uint32_t*>(c->data)[3], 4u);
        EXPECT_EQ(ClusterDestroyData(c), 0);
        EXPECT_EQ(c->data, nullptr);
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
}

TEST_F(PipelineExecuteTest, APacketHandedToAnotherPipelineArrivesAtItsFirstNode) {
    Pipeline* target = Build({taker_.Get()}, {});
    std::uint32_t arrived = 0;
    script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters*) {
        PipelinePacket* packet = PacketCreate(node);
        Fill(packet, 1, 4, 500);
        // This hands the packet over without running the taker. The source is left empty, and the
        // packet waits in the target as dispatched to its first node.
        PacketTransferToPipeline(pipeline_, target);
        EXPECT_EQ(pipeline_->packetState, PacketEmptied);
        EXPECT_EQ(target->packetState, PacketDispatched);
        PipelineNode* first = &target->nodes[0];
        Cluster* c = PacketGetCluster(target->packet, 0);
        arrived = First(c);
        // The reference now belongs to the target's own table, at the slot its first node reads,
        // and no longer to the source pipeline.
        EXPECT_EQ(c->clusterReference, first->slotClusters[target->inputRequirements[0].slot]);
        // Taker never runs here, so the test ends the cluster itself.
        ClusterEnd(c);
        return 1;
    };
    EXPECT_EQ(Run(), pipeline_);
    EXPECT_EQ(arrived, 500u);
}

TEST_F(PipelineExecuteTest, AHandedPacketRunsTheOtherPipelineInsideThisExecution) {
    Pipeline* target = Build({taker_.Get()}, {});
    // An expected arrival of 0 means that the taker must not run at all.
    struct Case {
        const char* name;
        bool takerSucceeds;
        bool failedBefore;
        std::uint32_t expectedArrival;
        bool expectedSuccess;
    };
    for (const Case& c : {Case{"the taker succeeds", true, false, 500, true},
                          Case{"the taker fails the execution", false, false, 500, false},
                          Case{"after a failure the packet only ends", true, true, 0, false}}) {
        SCOPED_TRACE(c.name);
        std::uint32_t arrived = 0;
        script_.bodies["Taker"] = [&](PipelineNode*, const PipelineNodeParameters*) {
            // While the taker runs, the target counts as the executing pipeline; the check after
            // the transfer shows that the source is put back.
            EXPECT_EQ(PipelineExecuting(), target);
            arrived = First(PacketGetCluster(PacketFetch(), 0));
            return c.takerSucceeds ? 1 : 0;
        };
        script_.bodies["Q"] = [](PipelineNode*, const PipelineNodeParameters*) { return 0; };
        script_.bodies["P"] = [&](PipelineNode* node, const PipelineNodeParameters* parameters) {
            // In the third case a first packet goes to Q, whose body returns 0. The failure sticks
            // to the execution, so the second packet is ended without reaching the taker.
            if (c.failedBefore) {
                PacketCreate(node);
                PacketDispatchAndRun(node, parameters, 0); // Q fails the execution
            }
            PipelinePacket* packet = PacketCreate(node);
            Fill(packet, 1, 4, 500);
            // The transfer reports 1 only if the taker ran and succeeded. The third case has
            // takerSucceeds set as well, so the expected arrival must be part of the condition.
            EXPECT_EQ(PacketTransferAndRun(target), c.expectedArrival != 0 && c.takerSucceeds ? 1 : 0);
            EXPECT_EQ(PipelineExecuting(), pipeline_);
            EXPECT_NE(target->packetState, PacketHeld);
            return 1;
        };
        EXPECT_EQ(Run() != nullptr, c.expectedSuccess);
        EXPECT_EQ(arrived, c.expectedArrival);
    }
}

} // namespace
} // namespace enginetest
