#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "combat/SoldierView.h"
#include "shell/base/SharedState.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/modelkit/TaggedModels.h"
#include "world/models/ClumpAtomics.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace combat::test {
namespace {

// What this machine draws of a soldier: his model's atomics go on and off with what its player may see of him.
class SoldierModelView : public worldtest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        loaded_ = battle::scenario_instance;
        battle::scenario_instance = &battle_;
        engine::StreamMemory block =
            EngineCopy(FileOf(modelkit::MakeTaggedModel({{{0, 1, 0}, {}}, {{0, 2, 0}, {}}}, 0.5f)));
        model_ = new ClumpWrapperClass();
        ASSERT_EQ(model_->CreateFromTemplate(&block, 0, ClumpWrapperClass::kPartsAtomics), 1);
        enemy_.identity.side = 1;
        enemy_.models[0] = model_;
    }
    void TearDown() override {
        enemy_.models = {};
        battle::scenario_instance = loaded_;
        ModelTest::TearDown();
    }
    // The drawing flags of each atomic of his model.
    std::vector<int> Flags() const {
        std::vector<int> flags;
        for (const engine::Atomic* atomic : ClumpAtomics(model_->GetClump())) {
            flags.push_back(atomic->object.flags);
        }
        return flags;
    }

    battle::scenario battle_;
    battle::soldier enemy_;
    ClumpWrapperClass* model_ = nullptr;

private:
    battle::scenario* loaded_ = nullptr;
};

TEST_F(SoldierModelView, AnEnemyIsDrawnOnlyWhileSeenAndNeverBeforeTheStart) {
    const std::vector<int> drawn(2, engine::AtomicCollisionTest | engine::AtomicRender);
    const std::vector<int> hidden(2, 0);
    ASSERT_EQ(Flags(), drawn) << "a model is made drawn";
    enemy_.spotted = 1;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), hidden) << "before the start even a spotted enemy stays hidden";
    EXPECT_EQ(enemy_.shown, 0);

    battle_.started = 1;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), drawn) << "seen after the start";
    EXPECT_EQ(enemy_.shown, 1);
    enemy_.spotted = 0;
    enemy_.spotted_timer = 0;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), hidden) << "lost from sight";

    enemy_.identity.side = 0;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), drawn) << "one's own men are always drawn";
}

// Single play as the Axis: the player manager gives this machine side 1, and his men stand drawn in his deployment
// while side 0's are switched off.
TEST_F(SoldierModelView, ThePlayersOwnSideIsDrawnBeforeTheStartWhicheverSideHePlays) {
    const shell::test::PlayedSide axis(1);
    const std::vector<int> drawn(2, engine::AtomicCollisionTest | engine::AtomicRender);
    const std::vector<int> hidden(2, 0);
    enemy_.identity.side = 0;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), hidden) << "side 0 is the enemy";
    EXPECT_EQ(enemy_.visible, 0);

    enemy_.identity.side = 1;
    update_visibility(enemy_, 35);
    EXPECT_EQ(Flags(), drawn) << "side 1 is the player's own";
    EXPECT_EQ(enemy_.visible, 1);
    EXPECT_EQ(enemy_.shown, 1);
}

// The reveal switches show this machine's player more, but the contact states, from which the groups' engaged and
// exposed status (read by the computer opponent) is taken, follow his spotting and the side the player manager gives
// this machine alone: the game and the headless runner, playing one side, agree on them whatever either shows.
TEST(SoldierContact, FollowsHisSpottingAndSideNotTheRevealSwitch) {
    struct Case {
        int played;
        int side;
        bool spotted;
        bool revealed;
        int visible;
        int contactLevel;
        int exposed;
    };
    const Case cases[] = {
        {0, 1, false, false, 0, 0, battle::kNone},
        {0, 1, false, true, 1, 0, battle::kNone},
        {0, 1, true, false, 1, 3, battle::kNone},
        {0, 1, true, true, 1, 3, battle::kNone},
        {0, 0, false, false, 1, 3, 0},
        {0, 0, false, true, 1, 3, 0},
        {0, 0, true, true, 1, 3, 1},
        {1, 0, false, false, 0, 0, battle::kNone},
        {1, 0, true, false, 1, 3, battle::kNone},
        {1, 1, false, false, 1, 3, 0},
        {1, 1, true, false, 1, 3, 1},
    };
    battle::scenario battle;
    battle.started = 1;
    battle::scenario* const loaded = std::exchange(battle::scenario_instance, &battle);
    for (const Case& c : cases) {
        const shell::test::PlayedSide played(c.played);
        battle::soldier member;
        member.identity.side = c.side;
        member.spotted = c.spotted ? 1 : 0;
        shell::RevealAll = c.revealed;
        update_visibility(member, 35);
        SCOPED_TRACE(testing::Message() << "played " << c.played << " side " << c.side << " spotted " << c.spotted
                                        << " revealed " << c.revealed);
        EXPECT_EQ(member.visible, c.visible);
        EXPECT_EQ(member.contact_level, c.contactLevel);
        EXPECT_EQ(member.exposed, c.exposed);
    }
    shell::RevealAll = false;
    battle::scenario_instance = loaded;
}

} // namespace
} // namespace combat::test
