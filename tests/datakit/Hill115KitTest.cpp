#include "tools/datakit/world/Hill115World.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

// The valley's ground: the stream's bed is its lowest ground across the valley, the crest its highest, and Hill 108
// it is not.
TEST(Hill115KitTest, TheStreamRunsAlongTheValleyFloorBelowTheCrest) {
    for (const float z : {0.0f, 90.0f, 180.0f, 270.0f, 360.0f}) {
        const float bed = Hill115Height(Hill115StreamX(z), z);
        for (const float offset : {-40.0f, -10.0f, 10.0f, 40.0f}) {
            EXPECT_LT(bed, Hill115Height(Hill115StreamX(z) + offset, z)) << "z " << z << " offset " << offset;
        }
    }
    EXPECT_GT(Hill115Height(kHill115Crest[0], kHill115Crest[1]), 40.0f);
    EXPECT_LT(Hill115Height(Hill115StreamX(100.0f), 100.0f), 2.0f);
    EXPECT_NE(Hill115Height(180.0f, 170.0f), Hill108Height(180.0f, 170.0f));
}

} // namespace
} // namespace datakit
