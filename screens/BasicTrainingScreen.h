#pragma once

#include "gamedata/Campaign.h"
#include "screens/Screen.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>

namespace screens {

// Basic training, reached from the main menu: five schools, each a small battle of "game\Basic\" played alone
// against the computer with a 15-minute limit. Pointing at a school shows its picture; choosing one goes on to the
// task-force purchase with the school's groups, Back to the main menu.
class BasicTrainingScreen : public Screen {
public:
    enum GadgetIndex : std::int32_t {
        kNcoSchool,
        kCommunicationsSchool,
        kViewingTheBattlefield,
        kInfantrySchool,
        kArmorSchool,
        kBack,
        kSchoolPicture,
        kGadgetCount
    };
    static constexpr std::int32_t kSchools = 5;
    // The school names, in button order: the battles' names too.
    static constexpr std::array<const char*, kSchools> kSchoolNames{
        "NCO School", "Communications School", "Viewing the Battlefield", "Infantry School", "Armor School"};
    static constexpr std::int32_t kTrainingGameType = 3;
    static constexpr std::int32_t kFifteenMinutes = 0;
    static constexpr std::int32_t kTimeLimitMs = 900000;
    static constexpr float kOpenDelay = 1.0f;
    static constexpr float kActionDelay = 0.45f;
    // "The selected scenario file is corrupt and cannot be used."
    static constexpr int kCorruptText = 18;

    BasicTrainingScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // The school's battle, "game\Basic\<name>.btl", as a one-battle campaign; null when it does not load.
    static QN_Util::RefPtr<RV_GameSystem::Campaign> LoadSchool(std::int32_t school);
    // The picture's state while that school is pointed at; 0, the screen's own, before any is.
    static constexpr std::int32_t PictureStateOf(std::int32_t school) { return school + 1; }

private:
    void AddGadgets();
    void ChooseSchool(std::int32_t school);
    // Makes the school's battle the game to set up and opens the purchase.
    void StartSchool();

    // The chosen school's battle, loaded when it was clicked.
    QN_Util::RefPtr<RV_GameSystem::Campaign> chosenBattle_;
};

} // namespace screens
