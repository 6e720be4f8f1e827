#pragma once

#include "util/2d/Bitmap.h"

#include <array>
#include <cstdint>

// Where the roster's parts sit on the 1024 x 768 screen, its pictures, and the values its rows show.
namespace screens::roster_layout {

inline constexpr std::int32_t kNations = 5;
inline constexpr std::int32_t kMedalKinds = 6;
using MedalNames = std::array<std::array<const char*, kMedalKinds>, kNations>;

// By the group type's nation 0-4 (US, British, Canadian, French, German) and the kind 0-5, highest award first.
inline constexpr MedalNames kMedalPictures{{
    {"Medals\\A_MOH.bmp", "Medals\\A_DSC.bmp", "Medals\\A_Silver_Star.bmp", "Medals\\A_Bronze_Star.bmp",
     "Medals\\A_Army_Comm.bmp", "Medals\\A_Purple_Heart.bmp"},
    {"Medals\\BR_Victoria_Cross.bmp", "Medals\\BR_DCM.bmp", "Medals\\BR_Military_Cross.bmp",
     "Medals\\BR_Military_Medal.bmp", "Medals\\BR_FG_Star.bmp", "Medals\\BR_1939_45.bmp"},
    {"Medals\\CA_Victoria_Cross.bmp", "Medals\\CA_DCM.bmp", "Medals\\CA_Military_Medal.bmp", "Medals\\CA_1935_45.bmp",
     "Medals\\CA_FG_Star.bmp", "Medals\\CA_GRV.bmp"},
    {"Medals\\FR_Legion.bmp", "Medals\\FR_Croix.bmp", "Medals\\FR_Comb_Cross.bmp", "Medals\\FR_Free_Vol.bmp",
     "Medals\\FR_WW2_Com.bmp", "Medals\\FR_Wound.bmp"},
    {"Medals\\G_Knights_Cross.bmp", "Medals\\G_German_Cross.bmp", "Medals\\G_Inf_Assault_Badge.bmp",
     "Medals\\G_IronCross_1.bmp", "Medals\\G_IronCross_2.bmp", "Medals\\G_Wound_Badge.bmp"},
}};
// The ribbons; the Canadians wear some of the British ones. The French wound bar's file carries its extension twice.
inline constexpr MedalNames kRibbonPictures{{
    {"Medals\\Mini_MOH.bmp", "Medals\\Mini_DSC.bmp", "Medals\\Mini_SS.bmp", "Medals\\Mini_BS.bmp",
     "Medals\\Mini_ArmyC.bmp", "Medals\\Mini_PH.bmp"},
    {"Medals\\Mini_VC.bmp", "Medals\\Mini_BR_DSM.bmp", "Medals\\Mini_Military_Cross.bmp",
     "Medals\\Mini_Military_Medal.bmp", "Medals\\Mini_FR_GE_Star.bmp", "Medals\\Mini_1939_45.bmp"},
    {"Medals\\Mini_VC.bmp", "Medals\\Mini_BR_DSM.bmp", "Medals\\Mini_Military_Medal.bmp", "Medals\\Mini_1939_45.bmp",
     "Medals\\Mini_FR_GE_Star.bmp", "Medals\\Mini_GRV.bmp"},
    {"Medals\\Mini_Legion.bmp", "Medals\\Mini_Croix.bmp", "Medals\\Mini_Comb_Cross.bmp", "Medals\\Mini_Free_French.bmp",
     "Medals\\Mini_WW2_Comm.bmp", "Medals\\Mini_WoundBar.bmp.bmp"},
    {"Medals\\Mini_KC.bmp", "Medals\\Mini_GC.bmp", "Medals\\Mini_AB.bmp", "Medals\\Mini_IC1.bmp",
     "Medals\\Mini_IC2.bmp", "Medals\\Mini_WB.bmp"},
}};
inline constexpr std::array<const char*, kNations> kFlagPictures{"Gizmos\\US_Flag.bmp", "Gizmos\\British_Flag.bmp",
                                                                 "Gizmos\\Canadien_Flag.bmp", "Gizmos\\French_Flag.bmp",
                                                                 "Gizmos\\German_Flag.bmp"};

inline constexpr const char* kPagePicture = "SoldierDetail\\Soldier_Detail_TAVO.bmp";
inline constexpr const char* kRowPicture = "SoldierDetail\\Stats_Field.bmp";
inline constexpr const char* kFramePicture = "InGame\\Selector.bmp";
inline constexpr const char* kBlueBlock = "Gizmos\\Blue_Block.bmp";
inline constexpr const char* kGreenBlock = "Gizmos\\Green_Block.bmp";
inline constexpr const char* kRedBlock = "Gizmos\\Red_Block.bmp";
inline constexpr const char* kSurrenderIcon = "Gizmos\\Surrender_Icon.bmp";

inline constexpr QN_Util::BitmapRect kMedalRect{30, 251, 167, 397};
// The blocks the bars are cut from.
inline constexpr std::int32_t kBlockSide = 22;
inline constexpr std::int32_t kBarTop = 3;
inline constexpr std::int32_t kBarBottom = 25;
inline constexpr std::int32_t kBarFull = 999;
inline constexpr std::int32_t kBars = 7;

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Group cell 0-19: four columns, five rows.
QN_Util::BitmapRect CellRect(std::int32_t cell);
// The top-left corner of soldier row 0-11.
Point RowOrigin(std::int32_t row);
// The insignia state 1-56 of a man's nationality (0 US ... 5 SS, 7 paratroops; 6 wears none) and rank 0-7; 0 shows
// nothing.
std::int32_t InsigniaState(std::int32_t nationality, std::int32_t rank);

enum class BarColour { Blue, Green, Red };
// A rating that last rose shows blue, one that fell red, one unchanged green.
BarColour ColourOfChange(std::int32_t change);
// The state bar's length and colour: a fit man's full and green, a wounded man's half and an incapacitated man's
// quarter red, any other empty.
std::int32_t LifeBarValue(std::int32_t lifeState);
BarColour LifeBarColour(std::int32_t lifeState);
// SetBar's rectangles: the destination keeps its left, right and bottom; the source is the block's lower part.
QN_Util::BitmapRect BarDestination(const QN_Util::BitmapRect& full, std::int32_t value);
QN_Util::BitmapRect BarSource(std::int32_t value);

} // namespace screens::roster_layout
