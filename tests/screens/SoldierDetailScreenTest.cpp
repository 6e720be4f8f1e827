#include "ai/PlayerManager.h"
#include "battle/records/BattleTables.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/WeaponInstance.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/TypeTables.h"
#include "net/MedalData.h"
#include "screens/InGamePanelLayout.h"
#include "screens/SoldierDetailLayout.h"
#include "screens/StaticScreens.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/net/support/NetMachine.h"
#include "tests/screens/support/ScreenRig.h"
#include "util/2d/TextureFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace screens::test {
namespace {

using roster_layout::RowOrigin;

constexpr int kFadePasses = 20;

std::string PictureOf(const QN_UI::Gadget& gadget, std::int32_t state) {
    const QN_Util::Bitmap* picture = gadget.GetStateBitmap(static_cast<std::uint32_t>(state));
    return picture != nullptr ? picture->fileName.ToChars() : std::string();
}

// The roster over a battle without a world, on a window stack with a mouse, the player slots of single play (slot 0
// plays side 0) and one machine's network manager.
class SoldierDetailTest : public battletest::BattleTest {
protected:
    SoldierDetailTest() {
        Players().CreatePlayers();
        Players().SetupSinglePlayer();
        machine_.BeAlone();
    }
    ~SoldierDetailTest() override {
        rig_.stack.ShutDown();
        screen_.Unload();
        Players().ClearPlayers();
        Players().SetupSinglePlayer();
    }

    // The program's player manager: slot 0 plays side 0, slot 1 side 1.
    static RVI::CPlayerManager& Players() { return *RVI::thePlayerManager; }

    // A group of the data set's rifle squad type with `men` riflemen of the nationality.
    battle::full_group& Squad(battle::Side side, int men, std::int32_t nationality = 0) {
        battle::full_group& group = NewGroup(side);
        group.type_index = RV_GameSystem::FindGroupIndex(battletest::kRifleSquad);
        NewTeam(group, men, battletest::kRifleman);
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            member->identity.side = side;
            member->identity.nationality = nationality;
        }
        return group;
    }
    std::vector<battle::soldier*> Members(const battle::full_group& group) {
        std::vector<battle::soldier*> found;
        for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
            found.push_back(member);
        }
        return found;
    }
    // Loaded, opened and faded in.
    void Open() {
        screen_.Load();
        rig_.stack.Open(&screen_, 0);
        rig_.Passes(kFadePasses);
    }
    void ClickRibbons(std::int32_t row) { rig_.Click(700, RowOrigin(row).y + 10); }
    void ClickGadget(std::int32_t index) {
        const QN_UI::GadgetRect& rect = screen_.GetGadget(static_cast<std::size_t>(index))->rect;
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    std::size_t MedalEvents() const { return machine_.Queued<QN_Net::MedalData>().size(); }

    ScreenRig rig_;
    nettest::RoleMachine machine_;
    QN_Net::ActiveManager active_{machine_.machine.manager};
    SoldierDetailScreen screen_;
};

// Insignia by nationality and rank: blocks 0-5 for nationalities 0-5, the paratroops' for 7, none for nationality 6
// or a rank outside 0-7.
TEST(SoldierDetailInsignia, NationalityAndRankPickThePicture) {
    struct Case {
        std::int32_t nationality;
        std::int32_t rank;
        std::int32_t state;
        const char* picture;
    };
    for (const Case& c :
         {Case{0, 3, 4, "Ranks\\us_ssgt.bmp"}, Case{0, 0, 1, "Ranks\\us_pvt.bmp"}, Case{1, 7, 16, "Ranks\\br_cpt.bmp"},
          Case{5, 2, 43, "Ranks\\ss_sgt.bmp"}, Case{7, 7, 56, "Ranks\\fj_cpt.bmp"}, Case{6, 3, 0, ""},
          Case{8, 0, 0, ""}, Case{-1, 0, 0, ""}, Case{0, 8, 0, ""}, Case{0, -1, 0, ""}}) {
        const std::int32_t state = roster_layout::InsigniaState(c.nationality, c.rank);
        EXPECT_EQ(state, c.state) << c.nationality << " " << c.rank;
        EXPECT_EQ(panel_layout::RankPicture(state).ToChars(), std::string(c.picture));
    }
}

// A bar keeps its left, right and bottom and shows the lower part of its block; values outside 0-999 draw nothing
// and leave the picture alone.
TEST(SoldierDetailBars, SetBarCutsTheBlockFromTheBottom) {
    struct Case {
        std::int32_t value;
        QN_Util::BitmapRect destination;
        QN_Util::BitmapRect source;
    };
    constexpr QN_Util::BitmapRect kFull{100, 3, 122, 25};
    constexpr QN_Util::BitmapRect kUntouched{1, 2, 3, 4};
    for (const Case& c :
         {Case{999, kFull, {0, 0, 22, 22}}, Case{0, {100, 25, 122, 25}, {0, 22, 22, 22}},
          Case{499, {100, 15, 122, 25}, {0, 12, 22, 22}}, Case{-1, kFull, kUntouched}, Case{1000, kFull, kUntouched}}) {
        QN_Util::Bitmap bar("Gizmos\\Green_Block.bmp", 0, QN_Util::String());
        bar.destination = kFull;
        bar.source = kUntouched;
        SoldierDetailScreen::SetBar(bar, c.value);
        EXPECT_EQ(bar.destination, c.destination) << c.value;
        EXPECT_EQ(bar.source, c.source) << c.value;
    }
}

// Every medal, ribbon, flag, block and page the roster names is in the data set under that name, the French wound
// bar's doubled extension included.
TEST_F(SoldierDetailTest, EveryPictureTheRosterNamesIsInTheDataSet) {
    using namespace roster_layout;
    std::vector<const char*> names{kPagePicture, kRowPicture, kFramePicture, kBlueBlock,
                                   kGreenBlock,  kRedBlock,   kSurrenderIcon};
    names.insert(names.end(), kFlagPictures.begin(), kFlagPictures.end());
    for (const MedalNames* table : {&kMedalPictures, &kRibbonPictures}) {
        for (const auto& nation : *table) {
            names.insert(names.end(), nation.begin(), nation.end());
        }
    }
    for (const char* name : names) {
        QN_Util::String path(name);
        EXPECT_TRUE(QN_Util::LocateTextureFile(path)) << name;
    }
    QN_Util::String single("Medals\\Mini_WoundBar.bmp");
    EXPECT_FALSE(QN_Util::LocateTextureFile(single));
}

// The cells fill per side in the order of the battle's groups, 20 at most; only the shown side's icons take clicks.
// The first group is selected with its frame and its type's card, and its rows follow its men.
TEST_F(SoldierDetailTest, CellsFillPerSideAndTheFirstGroupIsShown) {
    std::vector<battle::GroupIndex> own;
    for (int n = 0; n < 22; ++n) {
        own.push_back(Squad(0, 1 + n % 3).group_index);
    }
    const battle::GroupIndex enemy = Squad(1, 2).group_index;
    battle::group_at(own[1])->type_index = battle::kNone;
    Open();

    for (std::size_t cell = 0; cell < 20; ++cell) {
        EXPECT_EQ(screen_.cells[0][cell].group, own[cell]) << cell;
    }
    EXPECT_EQ(screen_.cells[1][0].group, enemy);
    EXPECT_EQ(screen_.cells[1][1].group, battle::kNone);
    EXPECT_EQ(screen_.cells[0][5].icon->rect, (QN_UI::GadgetRect{842, 285, 880, 316}));
    const RV_GameSystem::GroupRecord& type = *battle::group_type(Battle().group_list->type_index);
    EXPECT_EQ(PictureOf(*screen_.cells[1][0].icon, 0), "GEGroupIcons\\" + std::to_string(type[18]) + ".bmp");
    EXPECT_TRUE(screen_.cells[1][0].icon->hidden);
    EXPECT_FALSE(screen_.cells[1][0].icon->enabled);
    EXPECT_EQ(screen_.selectedGroup, own[0]);
    EXPECT_FALSE(screen_.frames[0]->hidden);
    EXPECT_EQ(screen_.rowCount, 1);
    const auto text = [this](std::int32_t gadget) {
        return static_cast<const QN_UI::TextEdit*>(screen_.GetGadget(static_cast<std::size_t>(gadget)))->GetText();
    };
    const std::int32_t squad = Battle().group_list->type_index;
    EXPECT_EQ(text(SoldierDetailScreen::kGroupName), RV_GameSystem::GroupDatabase::GetGroupName(squad));
    EXPECT_EQ(text(SoldierDetailScreen::kGroupMen), QN_Util::String::FromInt(type[180]));
    EXPECT_EQ(text(SoldierDetailScreen::kDescription), RV_GameSystem::GroupDatabase::GetDescription(squad));
    EXPECT_FALSE(text(SoldierDetailScreen::kDescription).IsEmpty());
    EXPECT_FALSE(screen_.GetGadget(SoldierDetailScreen::kFlag)->hidden);
    EXPECT_EQ(screen_.GetGadget(SoldierDetailScreen::kFlag)->state, type[181]);

    rig_.Click(842 + 19, 285 + 15);
    EXPECT_EQ(screen_.selectedCell, 5);
    EXPECT_EQ(screen_.rowCount, 3);
    EXPECT_TRUE(screen_.frames[0]->hidden);
    EXPECT_FALSE(screen_.frames[5]->hidden);
    // A group without a type keeps its cell and shows its men, without the type's card.
    rig_.Click(842 + 19, 250 + 15);
    EXPECT_EQ(screen_.selectedGroup, own[1]);
    EXPECT_EQ(screen_.rowCount, 2);
    EXPECT_TRUE(screen_.GetGadget(SoldierDetailScreen::kFlag)->hidden);
    EXPECT_TRUE(text(SoldierDetailScreen::kGroupName).IsEmpty());
}

// Each row keeps its man's index: with the vehicle second in the group's chain, the second row is the man after it,
// and an award there goes to him. His insignia follows his nationality and rank.
TEST_F(SoldierDetailTest, ARowAwardsItsOwnManWhereverTheVehicleStands) {
    battle::full_group& group = Squad(0, 4);
    const std::vector<battle::soldier*> men = Members(group);
    men[1]->kind = 2;
    men[2]->facts.ratings[0] = 3;
    men[3]->identity.nationality = 6;
    Battle().award_medal(0, battle::kNone, 0, true);
    Open();

    ASSERT_EQ(screen_.rowCount, 3);
    EXPECT_EQ(screen_.rows[1].soldier, men[2]->identity.soldier_index);
    EXPECT_EQ(PictureOf(*screen_.rows[1].rank, screen_.rows[1].rank->state), "Ranks\\us_ssgt.bmp");
    EXPECT_EQ(screen_.rows[2].rank->state, 0) << "nationality 6 wears no insignia";
    EXPECT_TRUE(screen_.rows[3].background->hidden);
    ClickRibbons(1);
    EXPECT_EQ(men[2]->facts.medals[0], 1);
    EXPECT_EQ(men[3]->facts.medals[0], 0);
    ASSERT_EQ(MedalEvents(), 1u);
    const QN_Net::MedalData& sent = *machine_.Queued<QN_Net::MedalData>()[0];
    EXPECT_EQ(sent.soldier_index, men[2]->identity.soldier_index);
    EXPECT_EQ(sent.medal, 0);
    EXPECT_EQ(sent.player, 0);
}

// One medal of a kind per man: a second is refused and the stock stays, yet the event goes out, as the other machine
// refuses it alike. Kind 5 is never in stock and awards nothing; the arrows wrap between 0 and 5.
TEST_F(SoldierDetailTest, ASecondMedalAndKindFiveAwardNothing) {
    battle::full_group& group = Squad(0, 2);
    const std::vector<battle::soldier*> men = Members(group);
    Battle().award_medal(0, battle::kNone, 0, true);
    Open();
    screen_.medalKind = 3;
    const std::int32_t stock = Battle().medals_left(0, 3);
    ClickRibbons(0);
    ClickRibbons(0);
    EXPECT_EQ(men[0]->facts.medals[3], 1);
    EXPECT_EQ(Battle().medals_left(0, 3), stock - 1);
    EXPECT_EQ(MedalEvents(), 2u);

    ClickGadget(SoldierDetailScreen::kKindDown);
    ClickGadget(SoldierDetailScreen::kKindDown);
    ClickGadget(SoldierDetailScreen::kKindDown);
    ClickGadget(SoldierDetailScreen::kKindDown);
    EXPECT_EQ(screen_.medalKind, 5) << "down from 0 wraps to 5";
    EXPECT_EQ(Battle().medals_left(0, 5), 0);
    ClickRibbons(1);
    EXPECT_EQ(men[1]->facts.medals[5], 0);
    EXPECT_EQ(MedalEvents(), 2u);
    ClickGadget(SoldierDetailScreen::kKindUp);
    EXPECT_EQ(screen_.medalKind, 0) << "up from 5 wraps to 0";
}

// The weapon map gives each weapon-table row of any infantryman, first slot else second, one state; a row shows its
// man's weapon, or nothing when he carries none.
TEST_F(SoldierDetailTest, TheWeaponMapShowsEachMansFirstWeapon) {
    ASSERT_GT(RV_GameSystem::Weapon_data_base.count, 3);
    battle::full_group& group = Squad(0, 3);
    battle::full_group& enemy = Squad(1, 1);
    const std::vector<battle::soldier*> men = Members(group);
    const auto arm = [](battle::soldier& member, std::int32_t slot, std::int32_t row) {
        member.weapons[static_cast<std::size_t>(slot)] = Battle().new_weapon_instance();
        battle::weapon_instance& weapon = *battle::weapon_instance_at(member.weapons[static_cast<std::size_t>(slot)]);
        weapon.reset(member.weapons[static_cast<std::size_t>(slot)]);
        weapon.weapon_row = row;
    };
    for (battle::soldier* member : {men[0], men[1], men[2], enemy.first_soldier}) {
        member->weapons.fill(battle::kNone);
    }
    arm(*enemy.first_soldier, 0, 3);
    arm(*men[0], 0, 2);
    arm(*men[0], 1, 3);
    arm(*men[1], 1, 3);
    Open();

    EXPECT_EQ(screen_.weaponStates, (std::map<std::int32_t, std::int32_t>{{2, 1}, {3, 2}}));
    const std::string entry = std::to_string(men[0]->weapon_entry_of_slot(0));
    EXPECT_EQ(PictureOf(*screen_.rows[2].weapon, 1), "Guns\\" + entry + ".bmp") << "on every row";
    EXPECT_EQ(screen_.rows[0].weapon->state, 1);
    EXPECT_EQ(screen_.rows[1].weapon->state, 2);
    EXPECT_FALSE(screen_.rows[1].weapon->hidden);
    EXPECT_TRUE(screen_.rows[2].weapon->hidden);
    EXPECT_EQ(screen_.rows[0].weapon->rect, (QN_UI::GadgetRect{230, 264, 335, 279}));
}

// The other side's switch shows its groups and men, with the medal kind back at 0, but awards nothing there; a side
// without groups shows no rows of the side shown before.
TEST_F(SoldierDetailTest, TheOtherSideIsShownButTakesNoAward) {
    Squad(0, 3);
    battle::full_group& enemy = Squad(1, 2, 4);
    Battle().award_medal(1, battle::kNone, 0, true);
    Open();
    screen_.medalKind = 2;
    ClickGadget(SoldierDetailScreen::kSide1);
    EXPECT_EQ(screen_.ShownSide(), 1);
    EXPECT_EQ(screen_.medalKind, 0);
    EXPECT_EQ(screen_.selectedGroup, enemy.group_index);
    EXPECT_EQ(screen_.rowCount, 2);
    EXPECT_FALSE(screen_.cells[1][0].icon->hidden);
    EXPECT_TRUE(screen_.cells[0][0].icon->hidden);
    EXPECT_EQ(screen_.GetGadget(SoldierDetailScreen::kSide1)->state, QN_UI::Switch::StateOnDisabled);
    ClickRibbons(0);
    EXPECT_EQ(enemy.first_soldier->facts.medals[0], 0);
    EXPECT_EQ(MedalEvents(), 0u);

    ClickGadget(SoldierDetailScreen::kSide0);
    EXPECT_EQ(screen_.ShownSide(), 0);
    EXPECT_EQ(screen_.rowCount, 3);
}

TEST_F(SoldierDetailTest, ASideWithoutGroupsShowsAnEmptyGrid) {
    Squad(0, 3);
    Open();
    ClickGadget(SoldierDetailScreen::kSide1);
    EXPECT_EQ(screen_.selectedCell, -1);
    EXPECT_EQ(screen_.selectedGroup, battle::kNone);
    EXPECT_EQ(screen_.rowCount, 0);
    EXPECT_TRUE(screen_.rows[0].background->hidden);
    EXPECT_TRUE(screen_.GetGadget(SoldierDetailScreen::kFlag)->hidden);
}

// Each side keeps its own stock: the host's stock set first survives the client's, and the client awards from his
// side's on his own slot.
TEST_F(SoldierDetailTest, BothPlayersAwardFromTheirOwnStock) {
    battle::full_group& own = Squad(0, 1);
    battle::full_group& client = Squad(1, 1, 4);
    Battle().award_medal(0, battle::kNone, 0, true);
    Battle().award_medal(1, battle::kNone, 0, true);
    EXPECT_EQ(Battle().medals_left(0, 0), 1) << "the host's stock kept";
    Players().SetupClient();
    Open();
    EXPECT_EQ(screen_.ShownSide(), 1);
    ClickRibbons(0);
    EXPECT_EQ(client.first_soldier->facts.medals[0], 1);
    EXPECT_EQ(Battle().medals_left(1, 0), 0);
    EXPECT_EQ(Battle().medals_left(0, 0), 1);
    EXPECT_EQ(own.first_soldier->facts.medals[0], 0);
    ASSERT_EQ(MedalEvents(), 1u);
    EXPECT_EQ(machine_.Queued<QN_Net::MedalData>()[0]->player, 1);
}

// Back fades out and returns to the debriefing.
TEST_F(SoldierDetailTest, BackReturnsToTheDebriefing) {
    Squad(0, 1);
    Open();
    ClickGadget(SoldierDetailScreen::kBack);
    EXPECT_EQ(screen_.action, SoldierDetailScreen::kBackAction);
    rig_.Passes(kFadePasses);
    EXPECT_TRUE(ScreenRig::IsOpen(debriefingScreen));
    EXPECT_FALSE(ScreenRig::IsOpen(screen_));
}

} // namespace
} // namespace screens::test
