/*
 * Tests how PointPicker builds a path from points, writes and reads it as text, and turns down bad
 * input. The fixture installs its own line overlay in TheEnvironment before each test, so the
 * lines drawn between points can be counted. It also makes a fixture folder the current one, so
 * the tests name their files without a path.
 */
#include "world/dividers/PointPicker.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/FileBytes.h"
#include "world/Environment.h"
#include "world/lines/LineOverlay.h"

#include <gtest/gtest.h>

#include <string>

namespace worldtest {
namespace {

class PointPickerTest : public testing::Test {
protected:
    PointPickerTest() { TheEnvironment.lineOverlay = &lines_; }
    ~PointPickerTest() override {
        // Clearing takes the picker's lines out of the overlay, so it comes while the overlay is
        // still installed.
        picker.Clear();
        TheEnvironment.lineOverlay = nullptr;
    }

    std::string Text(const char* name) const {
        // The result is dereferenced at once, so the tests assert that the write succeeded before
        // reading the text.
        const std::vector<std::uint8_t> bytes = *QN_Util::ReadFileBytes(name);
        return {bytes.begin(), bytes.end()};
    }

    LineClass lines_;
    PointPicker picker;
    testsupport::FixtureFolder folder_;
    // Built from folder_'s path, so it must stay declared after folder_; it is also destroyed
    // first.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

TEST_F(PointPickerTest, JoinsItsPointsWithWhiteLinesAndWorksOutTheirVectors) {
    ASSERT_TRUE(picker.AddPoint({0, 0, 0}));
    ASSERT_TRUE(picker.AddPoint({4, 1, 0}));
    ASSERT_TRUE(picker.AddPoint({4, 1, 3}));
    EXPECT_EQ(lines_.Count(), 2);
    const PointList& points = picker.Points();
    EXPECT_EQ(points.points[0].lineIndex, -1);
    // A line is kept by the point it ends at: the third point's runs from (4, 1, 0) to (4, 1, 3),
    // and the first point has none.
    const OverlayLine* line = lines_.Line(points.points[2].lineIndex);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->from.x, 4.0f);
    EXPECT_EQ(line->to.z, 3.0f);
    EXPECT_EQ(line->fromColour, (std::array<std::int32_t, 4>{255, 255, 255, 255}));
    const PathPoint& first = points.points[0];
    EXPECT_EQ(first.direction.x, 4.0f);
    EXPECT_EQ(first.direction.y, 1.0f);
    EXPECT_FLOAT_EQ(first.right.z, 1.0f) << "unit (-dz, 0, dx)";
    EXPECT_FLOAT_EQ(first.left.z, -1.0f);
    // From (4, 1, 0) to (4, 1, 3), dx is 0 and dz is 3, so (-3, 0, 0) scales to (-1, 0, 0).
    EXPECT_FLOAT_EQ(points.points[1].right.x, -1.0f);
    EXPECT_FLOAT_EQ(points.points[2].right.x, -1.0f) << "the last copies the one before";
    EXPECT_FLOAT_EQ(points.points[2].up.y, 1.0f);
    picker.Clear();
    EXPECT_EQ(lines_.Count(), 0);
}

TEST_F(PointPickerTest, WritesAndReadsItsTextForms) {
    picker.AddPoint({1, 2, 3});
    picker.AddPoint({5, 2, 3});
    ASSERT_TRUE(picker.Write("points.txt", false));
    // Each point is fifteen numbers: up, right, left, direction and position. The last has no next
    // point, so its direction is zero.
    EXPECT_EQ(Text("points.txt"),
              "PointPicker -----------------------------------------------\n2 Points\n"
              "0.000000 1.000000 0.000000 -0.000000 0.000000 1.000000 0.000000 0.000000 -1.000000 4.000000 0.000000 "
              "0.000000 1.000000 2.000000 3.000000\n"
              "0.000000 1.000000 0.000000 -0.000000 0.000000 1.000000 0.000000 0.000000 -1.000000 0.000000 0.000000 "
              "0.000000 5.000000 2.000000 3.000000\n");
    ASSERT_TRUE(picker.Write("relative.txt", true));
    // Two points give one relative record, ending in their difference: (5, 2, 3) less (1, 2, 3) is
    // (4, 0, 0).
    EXPECT_NE(Text("relative.txt").find("1 Points\n"), std::string::npos);
    EXPECT_NE(Text("relative.txt").find(" 4.000000 0.000000 0.000000\n"), std::string::npos);

    PointPicker read;
    ASSERT_TRUE(read.Read("points.txt"));
    ASSERT_EQ(read.Points().count, 2);
    EXPECT_EQ(read.Points().points[1].position.x, 5.0f);
    EXPECT_EQ(read.Points().points[0].right.z, 1.0f);
}

TEST_F(PointPickerTest, RefusesFilesNotOfItsForm) {
    const std::string title = "PointPicker -----------------------------------------------\n";
    // The third text promises two points but holds the fifteen numbers of one; the fourth stops
    // after three numbers.
    const std::pair<const char*, std::string> files[] = {
        {"no title", "2 Points\n"},
        {"too many points", title + "300 Points\n"},
        {"fewer points than the count", title + "2 Points\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n"},
        {"a short point", title + "1 Points\n1 2 3\n"},
    };
    // One point is held beforehand, so a refused read that cleared or added points would change
    // the count.
    picker.AddPoint({7, 7, 7});
    for (const auto& [name, text] : files) {
        folder_.WriteFile("bad.txt", text);
        EXPECT_FALSE(picker.Read("bad.txt")) << name;
        EXPECT_EQ(picker.Points().count, 1) << name << ": nothing is kept";
    }
    EXPECT_FALSE(picker.Read("missing.txt"));
}

TEST_F(PointPickerTest, ARayThatMeetsNoGroundAddsNothing) {
    // The fixture sets up only the line overlay, with no land for the ray to meet.
    EXPECT_FALSE(picker.AddElement({0, 100, 0}, {0, -100, 0}));
    EXPECT_EQ(picker.Points().count, 0);
}

} // namespace
} // namespace worldtest
