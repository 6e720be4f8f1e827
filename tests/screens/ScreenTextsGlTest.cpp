#include "gamedata/Campaign.h"
#include "gamedata/GameTables.h"
#include "screens/BriefingTextScreen.h"
#include "screens/DebriefingScreen.h"
#include "screens/InGameBriefingScreen.h"
#include "screens/StaticScreens.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/GameWindowClass.h"
#include "tests/screens/support/FrontEndGlFixture.h"
#include "tests/screens/support/WordsOnPaper.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/screens/DebriefingPictures.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace screens {
namespace {

// Full ink, as far as the textures keep it; the edges a word's shading blends are left out.
constexpr std::uint32_t kWordInkTolerance = 24;
constexpr std::uint32_t kCream = datakit::kButtonLabelInk;
constexpr std::uint32_t kBlack = 0x000000;

struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

constexpr Rect RectOf(const datakit::PictureRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// A word as a screen shows it and the room it must lie in whole: clear of the room's edge, where a word cut by the
// room's neighbour (a panel's edge, a list, a control) would reach.
struct WordRoom {
    const char* word;
    std::uint32_t ink;
    Rect room;
};

// The front end's words drawn in the engine's frame from the data set's pictures and the game's fonts, each found by
// its ink within the room it must fit.
class ScreenTextsGlTest : public test::FrontEndGlFixture {
protected:
    ScreenTextsGlTest() {
        // The debriefing's operation names the tables' groups.
        EXPECT_TRUE(RV_GameSystem::LoadDatabases());
    }
    ~ScreenTextsGlTest() override {
        rig_.stack.CloseAll();
        shell::BattleDebriefed = false;
        RV_GameSystem::ClearGameTables();
    }

    void Open(shell::GameWindowClass* screen) {
        rig_.stack.Open(screen, 0);
        rig_.Passes(14);
        Draw();
    }
    std::int32_t Ink(std::uint32_t ink, const Rect& rect) const {
        std::int32_t count = 0;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            for (std::int32_t x = rect.left; x < rect.right; ++x) {
                count += platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x, y), ink, kWordInkTolerance)
                             ? 1
                             : 0;
            }
        }
        return count;
    }
    // The rows from the first to the last that show the ink in the rectangle, none when none does.
    std::optional<std::pair<std::int32_t, std::int32_t>> InkRows(std::uint32_t ink, const Rect& rect) const {
        std::optional<std::pair<std::int32_t, std::int32_t>> rows;
        for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
            if (Ink(ink, {rect.left, y, rect.right, y + 1}) > 0) {
                rows = rows ? std::pair{rows->first, y} : std::pair{y, y};
            }
        }
        return rows;
    }
    // The whole word in its room: at least the ink of its smallest size inside, none on the room's edge.
    void ExpectWordFits(const WordRoom& word) const {
        datakit::Picture alone(datakit::LabelWidth(word.word), 7, ~word.ink & 0xFFFFFF);
        alone.Label(0, 0, word.word, word.ink);
        const auto smallest =
            static_cast<std::int32_t>(std::count(alone.Pixels().begin(), alone.Pixels().end(), word.ink));
        const Rect& r = word.room;
        EXPECT_GE(Ink(word.ink, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}), smallest)
            << word.word << " is in its room";
        const Rect edges[] = {{r.left, r.top, r.right, r.top + 1},
                              {r.left, r.bottom - 1, r.right, r.bottom},
                              {r.left, r.top, r.left + 1, r.bottom},
                              {r.right - 1, r.top, r.right, r.bottom}};
        for (const Rect& edge : edges) {
            EXPECT_EQ(Ink(word.ink, edge), 0)
                << word.word << " reaches its room's edge at " << edge.left << ", " << edge.top;
        }
    }
    // A field's text on its paper: the word in the room, whose edge is the paper's all round.
    void ExpectWordOnPaper(const WordRoom& word, std::uint32_t paper) const {
        ExpectWordFits(word);
        const Rect& r = word.room;
        EXPECT_EQ(Ink(paper, {r.left, r.top, r.right, r.top + 1}), r.right - r.left) << word.word << "'s paper above";
        EXPECT_EQ(Ink(paper, {r.left, r.bottom - 1, r.right, r.bottom}), r.right - r.left)
            << word.word << "'s paper below";
        EXPECT_EQ(Ink(paper, {r.left, r.top, r.left + 1, r.bottom}), r.bottom - r.top) << word.word << "'s paper left";
        EXPECT_EQ(Ink(paper, {r.right - 1, r.top, r.right, r.bottom}), r.bottom - r.top)
            << word.word << "'s paper right";
    }
};

// Mission selection's words beside the list, the score factors and the support delays beside the map tab; the
// interval's digits in their box.
TEST_F(ScreenTextsGlTest, MissionSelectionWordsFitBesideTheirControls) {
    Open(&gameScreen);
    const WordRoom words[] = {
        {"PAGE", kCream, {274, 288, 319, 313}},
        {"AXIS", kCream, {180, 334, 262, 352}},
        {"SUPPORT DELAY", kCream, {468, 516, 708, 541}},
        {"BARRAGE", kCream, {468, 541, 585, 568}},
        // The automatic pause's interval in its white box, (920, 257) to (958, 272).
        {"60", kBlack, {917, 254, 961, 273}},
    };
    for (const WordRoom& word : words) {
        ExpectWordFits(word);
    }
}

// The typed name and address, descenders and all, on their fields' paper; the title on the panel below the picture
// strip, where the scene does not show through it.
TEST_F(ScreenTextsGlTest, MultiplayerFieldsHoldTheirTextsAndTheTitleStandsOnThePanel) {
    record_->playerName = "Jpqgy";
    record_->hostAddress = "127.0.0.1";
    record_->musicOn = false;
    Open(&multiplayerScreen);
    ASSERT_FALSE(messageBoxScreen.IsShown()) << messageBoxScreen.text.ToChars();
    rig_.Click(485, 400);
    ASSERT_FALSE(multiplayerScreen.hostMode) << "the join switch shows the host address to edit";
    Draw();
    ExpectWordOnPaper({"J", kBlack, RectOf(datakit::kMultiplayerNamePaper)}, datakit::kMultiplayerFieldPaper);
    ExpectWordOnPaper({"1", kBlack, RectOf(datakit::kMultiplayerAddressPaper)}, datakit::kMultiplayerFieldPaper);
    // Between the strip and the name's caption.
    ExpectWordFits({"MULTIPLAYER", kCream, {200, datakit::kMultiplayerStripBottom + 2, 824, 214}});
}

// The words on mission selection's controls stand as tall as the page's own words: a word too long for its narrow
// control is narrowed, not shrunk. The battle tab is lit, so its word is dark.
TEST_F(ScreenTextsGlTest, MissionSelectionControlWordsStandAsTallAsThePageWords) {
    Open(&gameScreen);
    const auto side = InkRows(kCream, {60, 230, 140, 256});
    ASSERT_TRUE(side) << "SIDE";
    const std::int32_t pageWord = side->second - side->first;
    const WordRoom words[] = {
        {"BATTLE", datakit::kLitLabelInk, {422, 194, 487, 241}},
        {"OPERATION", kCream, {493, 194, 557, 241}},
        {"ALLIES", kCream, {75, 261, 141, 330}},
        {"UP", kCream, {285, 316, 304, 346}},
        {"DN", kCream, {285, 354, 304, 384}},
    };
    for (const WordRoom& word : words) {
        const auto rows = InkRows(word.ink, word.room);
        ASSERT_TRUE(rows) << word.word;
        EXPECT_GE(rows->second - rows->first, pageWord - 1) << word.word;
    }
}

// Every school's name stays clear of the sunk panel's edge.
TEST_F(ScreenTextsGlTest, SchoolNamesFitTheirPanel) {
    Open(&basicTrainingScreen);
    const std::pair<const char*, std::int32_t> schools[] = {{"NCO SCHOOL", 217},
                                                            {"COMMUNICATIONS SCHOOL", 308},
                                                            {"VIEWING THE BATTLEFIELD", 400},
                                                            {"INFANTRY SCHOOL", 493},
                                                            {"ARMOR SCHOOL", 586}};
    for (const auto& [name, top] : schools) {
        ExpectWordFits({name, kCream, {205, top, 484, top + 31}});
    }
}

// The six buttons' words stand in one size.
TEST_F(ScreenTextsGlTest, MainMenuButtonsShareOneSize) {
    Open(&mainMenuScreen);
    std::optional<std::int32_t> height;
    for (const std::int32_t left : {201, 332, 465, 599, 733, 867}) {
        const auto rows = InkRows(kCream, {left + 3, 669, left + 86, 701});
        ASSERT_TRUE(rows) << left;
        const std::int32_t own = rows->second - rows->first;
        EXPECT_EQ(own, height.value_or(own)) << "the button at " << left;
        height = own;
    }
}

// The box that refuses a battle file without one of its sections says why on lines of their own below the damaged-file
// text: every line of the box holds no line feed and is drawn on a row of its own, one line's step below the last.
TEST_F(ScreenTextsGlTest, ARefusedBattlesReasonStandsOnItsOwnLines) {
    std::ifstream kitBattle(folder_.PathOf("game/battles/hill 108 small.btl"), std::ios::binary);
    const std::string battle{std::istreambuf_iterator<char>(kitBattle), std::istreambuf_iterator<char>()};
    ASSERT_NE(battle.find("[CONTROL_1]"), std::string::npos);
    folder_.WriteFile("game/battles/A Cut Battle.btl", battle.substr(0, battle.find("[CONTROL_1]")));
    Open(&gameScreen);
    ASSERT_EQ(std::string(gameScreen.entryNames[static_cast<std::size_t>(gameScreen.list.selected)].ToChars()),
              "A Cut Battle");
    const QN_UI::GadgetRect next = gameScreen.GetGadget(GameScreen::kNext)->rect;
    rig_.Click((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    ASSERT_TRUE(messageBoxScreen.IsShown());
    const std::string message = messageBoxScreen.text.ToChars();
    ASSERT_NE(message.find("\nit has no [CONTROL_1] section"), std::string::npos) << message;
    rig_.Pass();
    Draw();

    const auto& box = *static_cast<const QN_UI::TextEdit*>(messageBoxScreen.GetGadget(MessageBoxScreen::kTextGadget));
    ASSERT_GE(box.GetLineCount(), 3);
    for (std::int32_t line = 0; line < box.GetLineCount(); ++line) {
        EXPECT_EQ(std::string(box.lines[static_cast<std::size_t>(line)].ToChars()).find('\n'), std::string::npos)
            << line;
    }
    // The reason, wrapped below the notice: its last word under the rest.
    const std::size_t lines = box.lines.size();
    EXPECT_EQ(std::string(box.lines[lines - 2].ToChars()), "it has no [CONTROL_1]");
    EXPECT_EQ(std::string(box.lines[lines - 1].ToChars()), "section");
    // The rows the ink covers, in bands: one band a line, each a line's step below the last.
    const QN_Util::BitmapRect& text = MessageBoxScreen::kTextRect;
    std::vector<std::int32_t> bandTops;
    bool inBand = false;
    for (std::int32_t y = text.top; y < text.bottom + 8; ++y) {
        const bool inked = Ink(kBlack, {text.left, y, text.right, y + 1}) > 0;
        if (inked && !inBand) {
            bandTops.push_back(y);
        }
        inBand = inked;
    }
    ASSERT_EQ(bandTops.size(), static_cast<std::size_t>(box.GetLineCount()));
    const float step = static_cast<float>(box.font->GetSize()) * box.scale * 1.75f;
    for (std::size_t band = 1; band < bandTops.size(); ++band) {
        EXPECT_NEAR(static_cast<float>(bandTops[band] - bandTops[band - 1]), step, 3.0f) << "band " << band;
    }
}

// A typed name with letters that reach below the line stays within the pop-up's white field.
TEST_F(ScreenTextsGlTest, TheSaveNameStaysInItsField) {
    RV_GameSystem::CurrentCampaign =
        RV_GameSystem::LoadCampaignByGameType(RV_GameSystem::kOperationFile, false, "Advance");
    shell::BattleDebriefed = true;
    Open(&debriefingScreen);
    savePopupScreen.name = "Jpqgy Hill";
    rig_.stack.Open(&savePopupScreen, 0);
    rig_.Pass();
    Draw();
    // The field's white is (369, 370) to (652, 387); the room's edge lies just outside it.
    ExpectWordFits({"J", kBlack, {366, 367, 655, 388}});
}

// The counts keep within their boxes; with no battle to follow, the plate's slot shows the page, not a black bar.
TEST_F(ScreenTextsGlTest, AFinishedCampaignsSlotShowsThePage) {
    shell::BattleDebriefed = true;
    Open(&debriefingScreen);
    // The first count of men lost in its white box, (112, 254) to (150, 276).
    ExpectWordFits({"0", kBlack, {109, 251, 153, 277}});
    const std::int32_t dark = Ink(kBlack, {353, 710, 661, 768});
    EXPECT_LT(dark, (661 - 353) * (768 - 710) / 10);
    EXPECT_GT(Ink(kCream, {353, 710, 661, 768}), 0) << "the slot's word";
}

// The result banners' words stand clear of the banners' frames, the longest, an Allied major victory, too.
TEST_F(ScreenTextsGlTest, TheResultBannersWordsStandClearOfTheirFrames) {
    shell::BattleDebriefed = true;
    debriefingScreen.alliedLevel = 4;
    debriefingScreen.axisLevel = 0;
    Open(&debriefingScreen);
    // Within the banner's frame (its outline and bevel, 4 pixels) a band of its face 10 pixels wide beside the words,
    // 4 above and below them.
    constexpr std::int32_t kBeside = 14;
    constexpr std::int32_t kAboveAndBelow = 8;
    const WordRoom banners[] = {
        {"ALLIED MAJOR VICTORY", kCream, {55 + kBeside, 199 + kAboveAndBelow, 454 - kBeside, 244 - kAboveAndBelow}},
        {"AXIS MAJOR DEFEAT", kCream, {55 + kBeside, 424 + kAboveAndBelow, 454 - kBeside, 469 - kAboveAndBelow}},
    };
    for (const WordRoom& banner : banners) {
        ExpectWordFits(banner);
    }
    debriefingScreen.alliedLevel = -1;
    debriefingScreen.axisLevel = -1;
}

// Enough words with letters that reach below the line to fill any of the screens' text boxes.
QN_UI::TextEdit& FillWithWords(shell::GameWindowClass& screen, std::size_t box) {
    std::string words;
    for (int k = 0; k < 40; ++k) {
        words += "Jpqgy hold the ford by the quarry. ";
    }
    auto& text = *static_cast<QN_UI::TextEdit*>(screen.GetGadget(box));
    text.SetText(QN_Util::String(words.c_str()), false);
    return text;
}

// The debriefing's victory text, the battle's briefing window and the editor's briefing boxes keep their words
// clear of their paper's edges, the lower letters of their last lines too.
TEST_F(ScreenTextsGlTest, TextBoxesKeepTheirWordsClearOfTheirPapersEdges) {
    constexpr std::uint32_t kParchment = 0xE8DCC0;
    const QN_Util::BitmapRect& briefing = InGameBriefingScreen::kTextRect;
    shell::BattleDebriefed = true;
    const struct {
        shell::GameWindowClass* screen;
        std::size_t box;
        Rect rect;
        std::uint32_t paper;
        const char* name;
    } boxes[] = {
        {&debriefingScreen, DebriefingScreen::kVictoryText, RectOf(datakit::kDebriefingTextBox), kParchment,
         "the victory text"},
        {&inGameBriefingScreen,
         0,
         {briefing.left, briefing.top, briefing.right, briefing.bottom},
         kParchment,
         "the briefing window"},
        {&briefingTextScreen,
         BriefingTextScreen::kAlliedBox,
         {262, 189, 784, 348},
         datakit::kEditorListFace,
         "the Allied briefing"},
        {&briefingTextScreen,
         BriefingTextScreen::kAxisBox,
         {262, 417, 784, 576},
         datakit::kEditorListFace,
         "the Axis briefing"},
    };
    for (const auto& box : boxes) {
        Open(box.screen);
        FillWithWords(*box.screen, box.box);
        Draw();
        test::ExpectWordsClearOnPaper(pixels_, box.rect.left, box.rect.top, box.rect.right, box.rect.bottom, box.paper,
                                      box.name);
        rig_.stack.CloseAll();
    }
}

} // namespace
} // namespace screens
