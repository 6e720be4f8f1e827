/*
 * Exercises the line overlays, which keep lines in a fixed number of slots and turn them into
 * vertices on Update. Adding, removing and recolouring change the slots at once, while the vertex
 * list stays as it was until an Update that is not paused rebuilds it.
 */
#include "world/lines/LineOverlay.h"

#include "shell/base/Neighbours.h"
#include "util/Installed.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

class PausedNet : public shell::NetServices {
public:
    bool Paused() const override { return true; }
};

// Lines differ in x alone, so one coordinate tells which line a vertex came from.
engine::Vector3 At(float x) {
    return {x, 0.0f, 0.0f};
}

TEST(LineOverlay, FillsToItsCapacityAndRefusesOneMore) {
    LineClass lines;
    for (std::int32_t i = 0; i < LineClass::kCapacity; ++i) {
        ASSERT_EQ(lines.AddLine(At(0), At(1)), i);
    }
    EXPECT_EQ(lines.NextFreeSlot(), -1);
    EXPECT_EQ(lines.AddLine(At(5), At(6)), -1);
    EXPECT_EQ(lines.Count(), LineClass::kCapacity);
    EXPECT_EQ(lines.Line(LineClass::kCapacity - 1)->from.x, 0.0f) << "the refused line changes nothing";

    PLineClass paths;
    for (std::int32_t i = 0; i < PLineClass::kCapacity; ++i) {
        paths.AddLine();
    }
    EXPECT_EQ(paths.AddLine(), -1);
}

TEST(LineOverlay, RemovedSlotsAreReusedAndDroppedFromTheNextRebuild) {
    PLineClass lines;
    for (std::int32_t i = 0; i < 10; ++i) {
        lines.AddLine(At(static_cast<float>(i)), At(100.0f));
    }
    lines.Update(0.1f);
    // Two vertices a line: ten lines make 20, and nine make 18 after the removal.
    ASSERT_EQ(lines.Vertices().size(), 20u);
    EXPECT_TRUE(lines.RemoveLine(5));
    EXPECT_FALSE(lines.RemoveLine(5)) << "not in use any more";
    lines.Update(0.1f);
    ASSERT_EQ(lines.Vertices().size(), 18u);
    for (const LineOverlay::Vertex& vertex : lines.Vertices()) {
        EXPECT_NE(vertex.x, 5.0f);
    }
    // The freed slot 5 is the lowest one open and is taken first; slots 0 to 9 are then full, so
    // the next line gets 10.
    EXPECT_EQ(lines.AddLine(At(50), At(51)), 5);
    EXPECT_EQ(lines.AddLine(At(50), At(51)), 10);
}

TEST(LineOverlay, SlotsOutsideTheOverlayAreRefused) {
    PLineClass lines;
    // Just below the range, just past its end, and far beyond it.
    for (const std::int32_t slot : {-1, PLineClass::kCapacity, 1 << 30}) {
        EXPECT_FALSE(lines.RemoveLine(slot));
        lines.SetColour(slot, 0.5f, 0.5f, 0.5f, 0.5f);
        lines.SetLine(slot, At(1), At(2));
        lines.SetVisible(slot, false);
        engine::Vector3 from = At(7);
        engine::Vector3 to = At(8);
        EXPECT_FALSE(lines.GetLine(slot, from, to));
        EXPECT_EQ(from.x, 7.0f);
        EXPECT_EQ(lines.Line(slot), nullptr);
    }
    EXPECT_EQ(lines.Count(), 0);
}

TEST(LineOverlay, ColoursAreTruncatedAndPackedAsArgb) {
    PLineClass lines;
    const std::int32_t slot = lines.AddLine(At(0), At(1));
    // 0.5 x 255 = 127.5 is cut to 127, or 0x7F. The slot stores red, green, blue, alpha, while the
    // vertex puts alpha on top: 0xFFFF7F7F.
    lines.SetColour(slot, 1.0f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(lines.Line(slot)->fromColour, (std::array<std::int32_t, 4>{255, 127, 127, 255}));
    EXPECT_EQ(lines.Line(slot)->toColour, (std::array<std::int32_t, 4>{255, 127, 127, 255}));
    // Changes the far end alone, so the line's two vertices get different colours.
    lines.SetToColour(slot, 0.0f, 1.0f, 0.0f, 0.5f);
    lines.Update(0.1f);
    ASSERT_EQ(lines.Vertices().size(), 2u);
    EXPECT_EQ(lines.Vertices()[0].colour, 0xFFFF7F7Fu);
    EXPECT_EQ(lines.Vertices()[1].colour, 0x7F00FF00u);
    // A slot's colours stay for the next line it holds.
    lines.RemoveLine(slot);
    EXPECT_EQ(lines.AddLine(At(3), At(4)), slot);
    EXPECT_EQ(lines.Line(slot)->toColour, (std::array<std::int32_t, 4>{0, 255, 0, 127}));
}

TEST(LineOverlay, LinesAddedInAPauseWaitForTheFirstUnpausedUpdate) {
    PLineClass lines;
    lines.AddLine(At(0), At(1));
    lines.Update(0.1f);
    PausedNet paused;
    {
        // The pause lasts to the end of this block. The new lines take their slots during it, and
        // the dirty flag carries the rebuild over to the Update that follows.
        QN_Util::ScopedInstall install(shell::netServices, paused);
        lines.AddLine(At(2), At(3));
        lines.AddLine(At(4), At(5));
        lines.Update(0.1f);
        EXPECT_EQ(lines.Count(), 3);
        EXPECT_EQ(lines.Vertices().size(), 2u) << "drawing keeps the last rebuild";
        EXPECT_TRUE(lines.Dirty());
    }
    lines.Update(0.1f);
    EXPECT_EQ(lines.Vertices().size(), 6u);
    EXPECT_FALSE(lines.Dirty());
}

} // namespace
} // namespace worldtest
