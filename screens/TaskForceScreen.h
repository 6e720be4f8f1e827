#pragma once

#include "gamedata/GroupList.h"
#include "screens/BattleRoad.h"
#include "screens/Screen.h"
#include "util/2d/Font2.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The task-force purchase: each player's groups still to buy and the force chosen for the coming battle, with the
// points left and a panel on the group last clicked. Next exchanges both players' forces, builds the battle from them
// and opens the battle screen in deployment; Back returns to the strategic map, or to basic training. The lists are
// copies: nothing reaches the player manager until the battle is built, so Back discards the changes.
class TaskForceScreen : public Screen {
public:
    enum GadgetIndex : std::int32_t {
        kAlliesSwitch,
        kAxisSwitch,
        kRevert,
        kBack,
        kNext,
        kAvailableList,
        kAvailableUp,
        kAvailableDown,
        kChosenList,
        kChosenUp,
        kChosenDown,
        kDescriptionUp,
        kDescriptionDown,
        kPanelName,
        kPanelMembers,
        kPanelDescription,
        kPanelFlag,
        kGadgetCount
    };
    static constexpr std::int32_t kBackAction = 3;
    static constexpr std::int32_t kBattleAction = 4;
    static constexpr float kActionDelay = 0.5f;
    static constexpr float kOpeningDelay = 1.0f;
    // The lists' lines: the first at y 234, each 17 pixels below the one before, as many as fit above y 610.
    static constexpr std::int32_t kListTop = 234;
    static constexpr std::int32_t kLineHeight = 17;
    static constexpr std::int32_t kRows = (610 - kListTop) / kLineHeight;
    // The string-table entry of the box that waits for the other player.
    static constexpr int kWaitingText = 57;
    static inline const QN_Util::String kNotBuiltText = "The battle could not be loaded.";
    static constexpr std::int32_t kNoGroup = -1;
    static constexpr std::int32_t kAlliedSide = 0;
    static constexpr std::int32_t kAxisSide = 1;

    TaskForceScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // Every slot's lists and points from the player manager but the skipped one's.
    void CopyFromPlayers(std::int32_t skippedSlot);
    // Every slot's lists and points to the player manager, reserves dropped.
    void CopyToPlayers();
    // Next is enabled while the local force holds 1 to 20 groups.
    void UpdateNext();
    // The group panel shows the type, or empties for kNoGroup.
    void ShowGroupInfo(std::int32_t groupType);
    void DrawLists();
    // The network exchange's answers: the peer's force, both forces known, both battles built.
    void SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points);
    void OnTaskForceReceived();
    void OnDataLoaded();

    // The slot whose lists are shown, the local one's or (single play) the computer's.
    std::int32_t viewedSlot = 0;
    bool forcesExchanged = false;
    bool allLoaded = false;
    bool nextPressed = false;
    bool buildPending = false;
    std::int32_t availableTop = 0;
    std::int32_t chosenTop = 0;
    // Per slot: the groups that can be bought, the force, the points left.
    TaskForces forces;
    // The seed both generators held when the forces were settled; the battle is built from it.
    std::uint32_t buildSeed = 0;
    QN_Util::RefPtr<QN_Util::Font2> listFont;
    QN_Util::RefPtr<QN_Util::Font2> pointsFont;

private:
    static std::int32_t LocalSlot();
    static bool NetworkPlay();
    // The slot CopyFromPlayers skips: the peer's in network play, none in single play.
    static std::int32_t SkippedSlot();
    void AddGadgets();
    void SetViewedSlot(std::int32_t slot);
    // The panel shows the first group of the viewed force, else of its list to buy, else nothing.
    void ShowFirstGroup();
    // The line of a list under the cursor, or -1 off its lines.
    std::int32_t LineUnderCursor(std::int32_t top, std::int32_t lineCount) const;
    void HandleListClicks();
    void HandleScrollClicks();
    void PressNext();
    void ReportBuildFailed();
    void Leave();
};

} // namespace screens
