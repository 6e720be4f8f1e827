#include "gamedata/AIOptionsC.h"
#include "screens/StaticScreens.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/screens/TrainingPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace screens {
namespace {

// The frame's pictures are half its size, stretched over it.
constexpr std::int32_t kPictureScale = 2;
// The frame's pictures by state: the screen's own, then the schools in button order. They show one battlefield or
// another under their titles, which tell them apart.
constexpr std::array<const char*, 6> kFramePictures{
    "menus/basictraining/basic_train_pic.bmp", "menus/basictraining/nco_pic.bmp",
    "menus/basictraining/comm_pic.bmp",        "menus/basictraining/view_battle_pic.bmp",
    "menus/basictraining/inf_school_pic.bmp",  "menus/basictraining/armor_school_pic.bmp"};
constexpr testsupport::PicturePart kTitles{0, 20, datakit::kSchoolPictureWidth, 60};
constexpr testsupport::PicturePart kFirstButton{148, 217, 199, 248};

using Training = BasicTrainingScreen;

// Basic training drawn from the data set's pictures in the engine's frame, as the game draws it.
class BasicTrainingGlTest : public testing::Test {
protected:
    BasicTrainingGlTest() {
        worldtest::Rig();
        folder_.WriteDefaultDataSet();
    }
    ~BasicTrainingGlTest() override { rig_.stack.CloseAll(); }

    void Draw() { pixels_ = test::DrawWindowFrame(rig_.stack); }
    // Whether the picture frame shows the picture of that state, and none of the others.
    bool FrameShows(std::size_t state) const {
        for (std::size_t other = 0; other < kFramePictures.size(); ++other) {
            const bool shown = testsupport::PictureShown(pixels_, kFramePictures[other], {510, 112, kPictureScale});
            const bool titled =
                testsupport::PictureShown(pixels_, kFramePictures[other], {510, 112, kPictureScale}, kTitles);
            if ((shown && titled) != (other == state)) {
                return false;
            }
        }
        return true;
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> record_{new QN_AI::AIOptionsC()};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    test::ScreenRig rig_;
    std::vector<std::uint32_t> pixels_;
};

// The page with its buttons at rest and the screen's own picture in the frame; pointing at a school shows that
// school's picture, pressing its button lights it.
TEST_F(BasicTrainingGlTest, TheFrameShowsThePointedSchoolsPicture) {
    rig_.stack.Open(&basicTrainingScreen, 0);
    rig_.Passes(14);
    Draw();
    EXPECT_TRUE(test::ShowsPicture(pixels_, datakit::kTrainingPageFile, 0, 0, {0, 0, 500, 768})) << "left of the frame";
    EXPECT_TRUE(FrameShows(0));
    EXPECT_TRUE(test::ShowsPicture(pixels_, datakit::kTrainingPageFile, 0, 0, kFirstButton)) << "at rest";

    for (const std::int32_t school : {Training::kNcoSchool, Training::kInfantrySchool, Training::kArmorSchool}) {
        SCOPED_TRACE(school);
        const QN_UI::GadgetRect rect = basicTrainingScreen.GetGadget(static_cast<std::size_t>(school))->rect;
        rig_.MoveTo(rect.left + 40, rect.top + 20);
        rig_.Pass();
        Draw();
        EXPECT_TRUE(FrameShows(static_cast<std::size_t>(school) + 1));
    }
    const QN_UI::GadgetRect armor = basicTrainingScreen.GetGadget(Training::kArmorSchool)->rect;
    rig_.SetLeft(true);
    rig_.Pass();
    Draw();
    rig_.SetLeft(false);
    EXPECT_TRUE(test::ShowsPicture(pixels_, "menus/gizmos/red_button_1.bmp", armor.left, armor.top)) << "pressed, lit";
    EXPECT_FALSE(test::ShowsPicture(pixels_, datakit::kTrainingPageFile, 0, 0,
                                    {armor.left, armor.top, armor.right, armor.bottom}))
        << "not at rest";
}

} // namespace
} // namespace screens
