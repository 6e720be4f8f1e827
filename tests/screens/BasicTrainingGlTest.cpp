#include "gamedata/AIOptionsC.h"
#include "screens/StaticScreens.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/TrainingPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace screens {
namespace {

// The textures keep 5 or 6 bits of each channel, rounded up.
constexpr std::uint32_t kTextureTolerance = 8;
// The frame's pictures are half its size, stretched over it.
constexpr std::int32_t kPictureScale = 2;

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
    bool Shows(std::int32_t x, std::int32_t y, std::uint32_t key) const {
        return platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), key, kTextureTolerance);
    }
    // Whether the school picture frame shows the picture of that key.
    bool FrameShows(std::uint32_t key) const {
        const datakit::PicturePoint point =
            datakit::KeyPointOf(datakit::kSchoolPictureWidth, datakit::kSchoolPictureHeight);
        return Shows(510 + point.x * kPictureScale, 112 + point.y * kPictureScale, key);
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
    const datakit::PicturePoint page = datakit::KeyPointOf(1024, 768);
    EXPECT_TRUE(Shows(page.x, page.y, datakit::kTrainingPageKey));
    EXPECT_TRUE(FrameShows(datakit::kSchoolPictureKeys[0]));
    const datakit::PicturePoint button = datakit::KeyPointOf(51, 31);
    EXPECT_TRUE(Shows(148 + button.x, 217 + button.y, datakit::kTrainingControlAtRest));

    for (const std::int32_t school : {Training::kNcoSchool, Training::kInfantrySchool, Training::kArmorSchool}) {
        SCOPED_TRACE(school);
        const QN_UI::GadgetRect rect = basicTrainingScreen.GetGadget(static_cast<std::size_t>(school))->rect;
        rig_.MoveTo(rect.left + 40, rect.top + 20);
        rig_.Pass();
        Draw();
        EXPECT_TRUE(FrameShows(datakit::kSchoolPictureKeys[static_cast<std::size_t>(school) + 1]));
    }
    const QN_UI::GadgetRect armor = basicTrainingScreen.GetGadget(Training::kArmorSchool)->rect;
    rig_.SetLeft(true);
    rig_.Pass();
    Draw();
    rig_.SetLeft(false);
    EXPECT_TRUE(Shows(armor.left + button.x, armor.top + button.y, datakit::kSchoolButtonKey)) << "pressed, lit";
}

} // namespace
} // namespace screens
