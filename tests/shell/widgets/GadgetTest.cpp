/*
 * Drives a Gadget through its mouse handlers and checks the hover, press and click flags, the
 * sounds it requests and its list of state pictures. The button handlers take no position:
 * OnMouseMove sets hover first, and the later calls act on that. Sounds go through the global
 * gadgetSoundPlayer, which the fixture replaces with a log, so the tests can compare names and
 * order without playing anything.
 */
#include "shell/widgets/Gadget.h"
#include "shell/widgets/GadgetSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QN_UI {
namespace {

// Remembers the sounds the widgets asked for.
class SoundLog : public GadgetSoundPlayer {
public:
    void PlayWav(const QN_Util::String& fileName) override { played.push_back(fileName.ToChars()); }
    std::vector<std::string> played;
};

class GadgetTest : public testing::Test {
protected:
    GadgetTest() : install_(gadgetSoundPlayer, sounds_) {
        gadget_.SetRect({10, 20, 30, 40});
        gadget_.SetHoverSound("hover.wav");
        gadget_.SetClickSound("click.wav");
        gadget_.SetRightClickSound("right.wav");
    }

    // Declared before install_, because members are built in declaration order and destroyed in
    // reverse: the log exists before it is installed and outlives the installation.
    SoundLog sounds_;
    QN_Util::ScopedInstall<decltype(gadgetSoundPlayer)> install_;
    Gadget gadget_;
};

TEST_F(GadgetTest, HoverCountsEveryEdgeAsInside) {
    struct Case {
        GadgetPoint point;
        bool inside;
    };
    // The rectangle is 10, 20, 30, 40 with right and bottom included, so x = 30 and y = 40 are
    // inside, while 9, 31, 19 and 41 are each one pixel out.
    const Case cases[] = {
        {{10, 20}, true},  {{30, 40}, true},  {{20, 30}, true},  {{9, 30}, false},
        {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
    };
    for (const Case& c : cases) {
        gadget_.OnMouseMove(c.point);
        EXPECT_EQ(gadget_.hover, c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST_F(GadgetTest, AClickNeedsTheButtonToGoDownAndUpOverTheGadget) {
    struct Case {
        const char* name;
        GadgetPoint down;
        GadgetPoint up;
        bool clicks;
    };
    const Case cases[] = {
        {"inside both times", {15, 25}, {16, 26}, true},
        {"down outside, up inside", {0, 0}, {15, 25}, false},
        {"down inside, up outside", {15, 25}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        // Clears the flags of the previous case, whose click would otherwise still be set.
        gadget_.ResetInputState();
        // The move has to come before the button call, since it alone tells the gadget where the
        // mouse is.
        gadget_.OnMouseMove(c.down);
        gadget_.OnLeftDown();
        gadget_.OnMouseMove(c.up);
        gadget_.OnLeftUp();
        EXPECT_EQ(gadget_.clicked, c.clicks) << c.name;
        EXPECT_FALSE(gadget_.pressed) << c.name;
    }
}

TEST_F(GadgetTest, SoundsPlayOncePerEntryAndClickAndNeverWhileMuted) {
    gadget_.OnMouseMove({15, 25});
    // Still inside, so this is no new entry and the hover sound must not play again.
    gadget_.OnMouseMove({16, 25});
    gadget_.OnLeftDown();
    gadget_.OnLeftUp();
    gadget_.OnRightDown();
    gadget_.OnRightUp();
    EXPECT_EQ(sounds_.played, (std::vector<std::string>{"hover.wav", "click.wav", "right.wav"}));
    EXPECT_TRUE(gadget_.rightClicked);

    sounds_.played.clear();
    // Leaves the gadget so that the next move is a real entry, which would play the hover sound if
    // muting failed.
    gadget_.OnMouseMove({0, 0});
    gadget_.MuteSound();
    gadget_.OnMouseMove({15, 25});
    gadget_.OnLeftDown();
    gadget_.OnLeftUp();
    // Muting silences the gadget but does not stop the click from being registered.
    EXPECT_TRUE(gadget_.clicked);
    EXPECT_TRUE(sounds_.played.empty());

    gadget_.UnmuteSound();
    gadget_.SetHoverSound("");
    gadget_.OnMouseMove({0, 0});
    gadget_.OnMouseMove({15, 25});
    EXPECT_TRUE(sounds_.played.empty()) << "an empty name plays nothing";
}

TEST_F(GadgetTest, ADisabledGadgetTakesNoInputAndHiddenOneStillDoes) {
    gadget_.OnMouseMove({15, 25});
    gadget_.OnLeftDown();
    gadget_.Disable();
    // Disabling drops hover and pressed at once, without waiting for a mouse move or a release, so
    // no half-finished click remains.
    EXPECT_FALSE(gadget_.hover);
    EXPECT_FALSE(gadget_.pressed);
    gadget_.OnMouseMove({16, 25});
    gadget_.OnLeftDown();
    gadget_.OnLeftUp();
    EXPECT_FALSE(gadget_.hover);
    EXPECT_FALSE(gadget_.clicked);

    gadget_.Enable();
    gadget_.Hide();
    // Enabling does not bring hover back by itself here; the mouse has to move over the gadget
    // again before a press can count.
    gadget_.OnMouseMove({15, 25});
    gadget_.OnLeftDown();
    gadget_.OnLeftUp();
    EXPECT_TRUE(gadget_.clicked);
    gadget_.ClearClicks();
    EXPECT_FALSE(gadget_.clicked);
}

TEST_F(GadgetTest, PictureListGrowsClearsAndShrinks) {
    // Setting picture 3 stretches the list to 3 + 1 = 4 entries and leaves entry 0 empty. An empty
    // entry and an index past the end, such as 9, both give a null picture.
    gadget_.SetStateBitmap(3, "missing.bmp", 0);
    EXPECT_EQ(gadget_.GetStateCount(), 4u);
    ASSERT_NE(gadget_.GetStateBitmap(3), nullptr);
    EXPECT_EQ(gadget_.GetStateBitmap(3)->destination, gadget_.rect) << "placed on the gadget";
    EXPECT_EQ(gadget_.GetStateBitmap(0), nullptr);
    EXPECT_EQ(gadget_.GetStateBitmap(9), nullptr);
    gadget_.SetState(9);
    gadget_.Render(); // a state without a picture draws nothing

    // A second reference keeps the picture alive after the list lets go of it, and makes the
    // release visible as the count falls from 2 to 1.
    QN_Util::RefPtr<QN_Util::Bitmap> held = gadget_.GetStateBitmap(3);
    gadget_.SetRect({1, 2, 3, 4});
    EXPECT_EQ(held->destination, (GadgetRect{1, 2, 3, 4}));
    // The hit rectangle is separate from the placement: setting it leaves rect alone.
    gadget_.SetHitRect({1, 2, 3, 3});
    EXPECT_EQ(gadget_.rect, (GadgetRect{1, 2, 3, 4}));

    gadget_.SetStateCount(4);
    EXPECT_EQ(held->GetRefCount(), 2) << "the same count changes nothing";
    gadget_.SetStateCount(2);
    EXPECT_EQ(held->GetRefCount(), 1) << "pictures beyond the new count are released";
    gadget_.SetStateBitmap(1, "missing.bmp", 0);
    gadget_.SetStateBitmap(1, "", 0);
    EXPECT_EQ(gadget_.GetStateBitmap(1), nullptr);
    // Losing its picture leaves the entry in place, so the list does not shrink.
    EXPECT_EQ(gadget_.GetStateCount(), 2u);
}

TEST_F(GadgetTest, WidgetsKnowTheirKind) {
    EXPECT_TRUE(gadget_.IsKindOf(&QN_Util::Object::classInfo));
    EXPECT_STREQ(gadget_.GetClassInfo()->name, "Gadget");
    EXPECT_EQ(gadget_.GetChecksum(), 0);
}

} // namespace
} // namespace QN_UI
