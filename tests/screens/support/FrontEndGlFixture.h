#pragma once

#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace screens::test {

// A front-end screen drawn from the default data set's pictures in the engine's frame, as the game draws it: the
// game's two large fonts, an options record of its own, no current campaign, and the frame's pixels to probe.
class FrontEndGlFixture : public testing::Test {
protected:
    // The textures keep 5 or 6 bits of each channel, rounded up.
    static constexpr std::uint32_t kTextureTolerance = 8;

    FrontEndGlFixture() : record_(new QN_AI::AIOptionsC()) {
        worldtest::Rig();
        folder_.WriteDefaultDataSet();
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
        QN_Util::DefaultFontLargeBold = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStyleBold);
        RV_GameSystem::CurrentCampaign = nullptr;
    }
    ~FrontEndGlFixture() override {
        rig_.stack.CloseAll();
        RV_GameSystem::CurrentCampaign = nullptr;
        QN_Util::DefaultFontLarge.Reset();
        QN_Util::DefaultFontLargeBold.Reset();
    }

    void Draw() { pixels_ = DrawWindowFrame(rig_.stack); }
    // Whether the frame shows the kit's picture of the file (or that part of it) with the picture's top-left corner
    // at (x, y), found by its own art.
    bool Shows(std::string_view file, std::int32_t x, std::int32_t y, testsupport::PicturePart part = {}) const {
        return ShowsPicture(pixels_, file, x, y, part);
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> record_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    ScreenRig rig_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace screens::test
