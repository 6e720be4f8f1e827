#include "world/effects/ShellHole.h"
#include "tests/world/effects/EffectFixture.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include <memory>
#include <set>

namespace worldtest {
namespace {

class ShellHoleTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        QN_Util::SeedEngineRand(7);
    }

    std::uint64_t Digest() const {
        QN_Util::StateHasher hasher;
        holes_->AddToStateHash(hasher);
        return hasher.Value();
    }

    std::unique_ptr<ShellHole> holes_ = std::make_unique<ShellHole>();
};

// Unscorched marks are one of the two blasts, scorched ones the third blast or, from a fire explosion, a burn; the
// two choices each take one counted draw of the engine's generator.
TEST_F(ShellHoleTest, TheDecalFollowsTheScorchAndTheEffectType) {
    struct Case {
        const char* what;
        std::int32_t effectType;
        bool scorched;
        std::set<std::int32_t> decals;
        std::int32_t draws;
    };
    for (const Case& c : {Case{"plain blast", 1, false, {0, 1}, 1}, Case{"plain fire", 2, false, {0, 1}, 1},
                          Case{"scorched blast", 1, true, {2}, 0}, Case{"scorched smoke", 3, true, {2}, 0},
                          Case{"scorched fire", 2, true, {3, 4}, 1}}) {
        std::set<std::int32_t> seen;
        for (int hole = 0; hole < 40; ++hole) {
            const std::int32_t before = QN_Util::EngineRandDrawCount;
            const std::int32_t slot = holes_->AddHole({1.0f, 2.0f, 3.0f}, c.effectType, 0.5f, 4.7f, c.scorched);
            ASSERT_GE(slot, 0) << c.what;
            EXPECT_EQ(QN_Util::EngineRandDrawCount - before, c.draws) << c.what;
            seen.insert(holes_->Hole(slot).decal);
        }
        EXPECT_EQ(seen, c.decals) << c.what;
    }
}

TEST_F(ShellHoleTest, AMarkKeepsItsPlaceAngleAndTheScaledSize) {
    const std::int32_t slot = holes_->AddHole({10.0f, 1.5f, -4.0f}, 0, 2.0f, 4.7f, true);
    EXPECT_EQ(slot, 0);
    const HoleRecord& hole = holes_->Hole(slot);
    EXPECT_TRUE(hole.inUse);
    EXPECT_EQ(hole.position.x, 10.0f);
    EXPECT_EQ(hole.position.y, 1.5f);
    EXPECT_EQ(hole.position.z, -4.0f);
    EXPECT_EQ(hole.angle, 2.0f) << "radians, as the explosion hands them over";
    EXPECT_FLOAT_EQ(hole.size, 4.7f * ShellHole::kSizeFactor);
    EXPECT_EQ(holes_->AddHole({}, 0, 0.0f, 1.0f, true), 1);
}

// The battle keeps 2000 marks: the 2000th is stored, the 2001st explosion leaves none and changes nothing, not even
// the generator.
TEST_F(ShellHoleTest, The2001stExplosionLeavesNoMark) {
    for (std::int32_t hole = 0; hole < ShellHole::kSlots - 1; ++hole) {
        ASSERT_EQ(holes_->AddHole({static_cast<float>(hole), 0.0f, 0.0f}, 1, 0.0f, 1.0f, false), hole);
    }
    EXPECT_EQ(holes_->AddHole({5.0f, 0.0f, 5.0f}, 1, 0.0f, 1.0f, false), ShellHole::kSlots - 1);
    EXPECT_EQ(holes_->Count(), ShellHole::kSlots);
    const std::uint64_t full = Digest();
    const std::int32_t draws = QN_Util::EngineRandDrawCount;
    EXPECT_EQ(holes_->AddHole({6.0f, 0.0f, 6.0f}, 1, 0.0f, 1.0f, false), -1);
    EXPECT_EQ(holes_->Count(), ShellHole::kSlots);
    EXPECT_EQ(QN_Util::EngineRandDrawCount, draws);
    EXPECT_EQ(Digest(), full);
    EXPECT_EQ(holes_->Hole(0).position.x, 0.0f) << "the first mark stays";
}

// No mark adds nothing to the battle's digest (a battle without explosions hashes as before the marks existed); each
// mark and each of its fields does.
TEST_F(ShellHoleTest, MarksJoinTheDigestFromTheFirstOn) {
    EXPECT_EQ(Digest(), QN_Util::StateHasher().Value());
    holes_->AddHole({1.0f, 0.0f, 1.0f}, 1, 1.0f, 2.0f, true);
    const std::uint64_t one = Digest();
    EXPECT_NE(one, QN_Util::StateHasher().Value());
    ShellHole other;
    other.AddHole({1.0f, 0.0f, 1.0f}, 1, 3.0f, 2.0f, true);
    QN_Util::StateHasher hasher;
    other.AddToStateHash(hasher);
    EXPECT_NE(hasher.Value(), one) << "the angle";
    holes_->AddHole({2.0f, 0.0f, 1.0f}, 1, 1.0f, 2.0f, true);
    EXPECT_NE(Digest(), one);
}

} // namespace
} // namespace worldtest
