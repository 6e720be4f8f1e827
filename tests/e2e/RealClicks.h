#pragma once

#include "tests/e2e/BattleScreenShown.h"

#include <functional>
#include <string>
#include <thread>

namespace e2e {

// The game under real pointer events through the X server's test extension.
class RealClicksTest : public GameProgramTest {
protected:
    // The pointer to a point of the game's window, found by its title; the window fills the screen, whose captures
    // are judged in the same coordinates.
    static void PointAt(Point at) {
        Input("search --name '^TAVO$' mousemove --window %1 " + std::to_string(at.x) + " " + std::to_string(at.y));
    }
    // A click held until a step has seen the button down, the pointer kept on the spot until one has seen it up.
    static void ClickAt(Point at) {
        PointAt(at);
        Input("mousedown 1");
        std::this_thread::sleep_for(kHold);
        Input("mouseup 1");
        std::this_thread::sleep_for(kHold);
    }
    // Waits until the screen passes the check; whether it did.
    bool Until(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience = kWorldPatience) {
        return check(WaitForScreen(check, patience));
    }
    // Clicks at the point until the screen passes the check (the click took), clicking again only once the screen
    // showed nothing of it for long: a screen fading in takes no clicks. Whether one took.
    bool ClickUntil(Point at, const std::function<bool(const Pixels&)>& took) {
        constexpr int kClicks = 5;
        for (int click = 0; click < kClicks; ++click) {
            ClickAt(at);
            if (Until(took, kClickWait)) {
                return true;
            }
        }
        return false;
    }
    // So, until the screen no longer shows what passes the check: the click's screen fades out.
    bool ClickUntilGone(Point at, const std::function<bool(const Pixels&)>& shown) {
        return ClickUntil(at, [&](const Pixels& p) { return !p.empty() && !shown(p); });
    }
    // The game started, past its intro and through the main menu's first button, until mission selection shows and
    // takes clicks; whether it did, with what went wrong in `failure`.
    bool IntoMissionSelection(std::string& failure) {
        Start();
        if (!SkipTheIntro()) {
            failure = "the main menu";
            return false;
        }
        if (!IntoMissionSelectionFromTheMenu()) {
            failure = "mission selection";
            return false;
        }
        std::this_thread::sleep_for(kHold);
        return true;
    }
    // From the main menu, shown or on its way, its first button, until mission selection shows; whether it did.
    bool IntoMissionSelectionFromTheMenu() {
        const auto menu = [](const Pixels& p) { return PictureAt(p, kMainMenuPage, 0, 0); };
        return Until(menu) && ClickUntilGone(kFirstMenuButton, menu) && Until(ShowsMissionSelection, kBattlePatience);
    }
    // From mission selection with a battle chosen: its Next, the strategic map and its Next, until the purchase
    // shows; whether it did, with what went wrong in `failure`.
    bool OnToThePurchase(std::string& failure) {
        ClickAt({kMissionNextX, kMissionNextY});
        if (!Until(ShowsTheStrategicMap, kBattlePatience)) {
            failure = "the strategic map";
            return false;
        }
        std::this_thread::sleep_for(kHold);
        ClickAt({kMissionNextX, kMissionNextY});
        if (!Until(ShowsThePurchase, kBattlePatience)) {
            failure = "the purchase";
            return false;
        }
        std::this_thread::sleep_for(kHold);
        return true;
    }
};

} // namespace e2e
