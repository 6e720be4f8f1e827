#include "gamedata/AIOptionsC.h"
#include "screens/StaticScreens.h"
#include "screens/TextureSettings.h"
#include "shell/widgets/Radio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/ObjectStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace screens {
namespace {

using Options = OptionsScreen;

class RecordingTextureSettings : public TextureSettings {
public:
    void SetTextureFolders(std::int32_t highResolution) override {
        calls.push_back("folders " + std::to_string(highResolution));
    }
    void ReleaseTrees() override { calls.emplace_back("trees"); }
    std::vector<std::string> calls;
};

// The options screen on a record of its own, saving into a folder of its own.
class OptionsScreenTest : public testing::Test {
protected:
    OptionsScreenTest() : record_(new QN_AI::AIOptionsC()) {}

    void Open() {
        rig_.stack.Open(&optionsScreen, 0);
        rig_.Passes(14);
        ASSERT_FALSE(optionsScreen.IsFading());
    }
    // The centre of a gadget, or of a radio group's option.
    void ClickGadget(std::int32_t index, std::int32_t option = -1) {
        const QN_UI::Gadget* gadget = optionsScreen.GetGadget(static_cast<std::size_t>(index));
        const QN_UI::GadgetRect rect =
            option < 0 ? gadget->rect
                       : static_cast<const QN_UI::Radio*>(gadget)->GetOptionRect(static_cast<std::uint32_t>(option));
        rig_.Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    std::string BoxText(std::int32_t index) const {
        return static_cast<const QN_UI::TextEdit*>(optionsScreen.GetGadget(static_cast<std::size_t>(index)))
            ->GetText()
            .ToChars();
    }
    bool Enabled(std::int32_t index) const { return optionsScreen.GetGadget(static_cast<std::size_t>(index))->enabled; }
    // Back, and the passes of its delay.
    void Back() {
        ClickGadget(Options::kBack);
        rig_.Passes(16);
    }
    // The record "options.sav" holds; the defaults when it holds none.
    static QN_Util::RefPtr<QN_AI::AIOptionsC> Saved() {
        QN_Util::ObjectStream stream;
        EXPECT_TRUE(stream.LoadFile("options.sav"));
        if (stream.GetObjectCount() == 0) {
            return new QN_AI::AIOptionsC();
        }
        return static_cast<QN_AI::AIOptionsC*>(stream.GetObject(0));
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> record_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    RecordingTextureSettings world_;
    QN_Util::ScopedInstall<decltype(textureSettings)> installWorld_{textureSettings, world_};
    test::ScreenRig rig_;
};

// The minus and plus buttons walk their step tables and disable themselves at the ends; a stored value between the
// steps stays as it is.
TEST_F(OptionsScreenTest, ValuesStepThroughTheirTables) {
    record_->soldierViewRange = 100.0f;
    record_->cameraMinHeight = 25;
    record_->cameraMaxHeight = 75;
    Open();
    EXPECT_EQ(BoxText(Options::kViewRangeBox), "100");
    EXPECT_FALSE(Enabled(Options::kViewRangeMinus));
    EXPECT_TRUE(Enabled(Options::kViewRangePlus));
    EXPECT_FALSE(Enabled(Options::kMinHeightPlus));
    for (int click = 0; click < 4; ++click) {
        ClickGadget(Options::kViewRangePlus);
    }
    EXPECT_EQ(BoxText(Options::kViewRangeBox), "300");
    EXPECT_FALSE(Enabled(Options::kViewRangePlus));
    EXPECT_TRUE(Enabled(Options::kViewRangeMinus));
    ClickGadget(Options::kViewRangeMinus);
    EXPECT_EQ(optionsScreen.viewRange, 250);
    EXPECT_TRUE(Enabled(Options::kViewRangePlus)) << "leaving 300 enables the plus";

    ClickGadget(Options::kMinHeightMinus);
    EXPECT_EQ(BoxText(Options::kMinHeightBox), "20");
    EXPECT_TRUE(Enabled(Options::kMinHeightPlus));
    ClickGadget(Options::kMaxHeightMinus);
    ClickGadget(Options::kMaxHeightPlus);
    EXPECT_EQ(BoxText(Options::kMaxHeightBox), "75") << "a value between the steps is left alone";
    EXPECT_TRUE(Enabled(Options::kMaxHeightMinus));
    EXPECT_TRUE(Enabled(Options::kMaxHeightPlus));

    Back();
    EXPECT_FLOAT_EQ(record_->soldierViewRange, 250.0f);
    EXPECT_EQ(record_->cameraMinHeight, 20);
    EXPECT_EQ(record_->cameraMaxHeight, 75);
    EXPECT_EQ(shell::GetTopWindowNode()->window, &mainMenuScreen);
}

// Switches and radio groups change only the copies until Back writes them into the record and "options.sav"; the
// texture folders are switched, and the trees let go, only when the resolution changed.
TEST_F(OptionsScreenTest, BackWritesTheCopiesAndSavesThem) {
    record_->ambience = -1;
    record_->vehicleSounds = true;
    record_->showJumpMap = false;
    Open();
    const auto* ambience = static_cast<const QN_UI::Radio*>(optionsScreen.GetGadget(Options::kAmbienceRadio));
    EXPECT_EQ(ambience->state, 2) << "no ambience shows the third option";
    EXPECT_EQ(optionsScreen.GetGadget(Options::kTreesSwitch)->state, QN_UI::Switch::StateOn);
    ClickGadget(Options::kAmbienceRadio, 0);
    ClickGadget(Options::kMovementSoundsSwitch);
    ClickGadget(Options::kGermanVoicesRadio, 1);
    ClickGadget(Options::kTextureRadio, 1);
    ClickGadget(Options::kTreesSwitch);
    ClickGadget(Options::kTreesSwitch);
    EXPECT_TRUE(record_->vehicleSounds) << "the record is untouched before Back";
    Back();
    EXPECT_EQ(record_->ambience, 1) << "the first option is the distant gunfire";
    EXPECT_FALSE(record_->vehicleSounds);
    EXPECT_FALSE(record_->germanVoicesNative);
    EXPECT_TRUE(record_->frenchVoicesNative);
    EXPECT_FALSE(record_->highResTextures);
    EXPECT_TRUE(record_->showTrees);
    EXPECT_FALSE(record_->showJumpMap) << "settings without a control go back unchanged";
    EXPECT_EQ(world_.calls, (std::vector<std::string>{"folders 0", "trees"}));
    const QN_Util::RefPtr<QN_AI::AIOptionsC> saved = Saved();
    EXPECT_EQ(saved->ambience, 1);
    EXPECT_FALSE(saved->vehicleSounds);
    EXPECT_FALSE(saved->highResTextures);

    world_.calls.clear();
    rig_.stack.CloseAll();
    Open();
    Back();
    EXPECT_TRUE(world_.calls.empty()) << "an unchanged resolution keeps the folders and the trees";
}

// Values from an options file within its load ranges but off the steps are written back within the ranges.
TEST_F(OptionsScreenTest, WritingBackKeepsTheRanges) {
    record_->soldierViewRange = 175.9f;
    record_->cameraMinHeight = 1;
    record_->cameraMaxHeight = 120;
    Open();
    EXPECT_EQ(BoxText(Options::kViewRangeBox), "175");
    Back();
    EXPECT_FLOAT_EQ(record_->soldierViewRange, 175.0f);
    EXPECT_EQ(record_->cameraMinHeight, 2);
    EXPECT_EQ(record_->cameraMaxHeight, 100);
}

// Settings that cannot be saved are reported, and the player stays on the screen to try again.
TEST_F(OptionsScreenTest, AFailedSaveIsReportedAndThePlayerStays) {
    std::filesystem::create_directory(folder_.PathOf("options.sav"));
    Open();
    ClickGadget(Options::kMovementSoundsSwitch);
    Back();
    EXPECT_FALSE(record_->vehicleSounds) << "the settings hold for this run";
    ASSERT_TRUE(messageBoxScreen.IsShown());
    EXPECT_EQ(messageBoxScreen.text.ToChars(), std::string(Options::kSaveFailedText));
    EXPECT_TRUE(optionsScreen.visible);
    EXPECT_EQ(optionsScreen.action, Screen::kNoAction);
    rig_.Passes(14);
    EXPECT_FALSE(optionsScreen.IsFading()) << "the screen fades back in under the box";

    rig_.Click(512, 437);
    rig_.Pass();
    EXPECT_FALSE(messageBoxScreen.IsShown());
    std::filesystem::remove(folder_.PathOf("options.sav"));
    Back();
    EXPECT_EQ(shell::GetTopWindowNode()->window, &mainMenuScreen);
    EXPECT_FALSE(Saved()->vehicleSounds);
}

} // namespace
} // namespace screens
