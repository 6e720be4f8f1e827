#include "tools/modelkit/units/ArmedSoldiers.h"

#include <algorithm>

namespace modelkit {
namespace {

constexpr std::int32_t kRifleBone = 13;
constexpr std::int32_t kRifleFlash = 14;
constexpr std::int32_t kHeavyBone = 21;
constexpr std::int32_t kHeavyFlash = 22;

// A flash at the muzzle, which the game scales to nothing outside the fire frames.
FigureBox Flash(std::int32_t flashBone) {
    return {flashBone, {0, 0, 0.08f}, {0.05f, 0.05f, 0.1f}, FigurePicture::Flash};
}

// Each weapon along its bone's z axis, the right hand's grip at the bone's joint, its top up the bone's y axis.
std::vector<FigureBox> WeaponBoxes(SoldierWeapon weapon) {
    switch (weapon) {
        case SoldierWeapon::SubmachineGun:
            // Short: stock, receiver, barrel to the muzzle 0.42 ahead, the magazine hanging below.
            return {{kHeavyBone, {0, -0.02f, -0.17f}, {0.015f, 0.03f, 0.09f}, FigurePicture::Uniform},
                    {kHeavyBone, {0, 0.01f, 0.08f}, {0.022f, 0.035f, 0.17f}, FigurePicture::Uniform},
                    {kHeavyBone, {0, 0.02f, 0.33f}, {0.012f, 0.012f, 0.09f}, FigurePicture::Uniform},
                    {kHeavyBone, {0, -0.09f, 0.14f}, {0.012f, 0.06f, 0.018f}, FigurePicture::Uniform},
                    Flash(kHeavyFlash)};
        case SoldierWeapon::MachineGun:
            // Long and heavy: stock, receiver with its ammunition box, the jacketed barrel to 0.75 and the bipod's
            // two legs under it.
            return {{kRifleBone, {0, -0.01f, -0.2f}, {0.025f, 0.045f, 0.12f}, FigurePicture::Uniform},
                    {kRifleBone, {0, 0.01f, 0.08f}, {0.035f, 0.05f, 0.16f}, FigurePicture::Uniform},
                    {kRifleBone, {0.06f, -0.07f, 0.05f}, {0.03f, 0.04f, 0.05f}, FigurePicture::Uniform},
                    {kRifleBone, {0, 0.02f, 0.48f}, {0.022f, 0.022f, 0.26f}, FigurePicture::Uniform},
                    {kRifleBone, {0.05f, -0.1f, 0.62f}, {0.008f, 0.1f, 0.008f}, FigurePicture::Uniform},
                    {kRifleBone, {-0.05f, -0.1f, 0.62f}, {0.008f, 0.1f, 0.008f}, FigurePicture::Uniform},
                    Flash(kRifleFlash)};
        case SoldierWeapon::Mortar:
            // The tube on its square base plate, the muzzle 0.7 from the base.
            return {{kHeavyBone, {0, 0, 0.02f}, {0.13f, 0.13f, 0.02f}, FigurePicture::Uniform},
                    {kHeavyBone, {0, 0, 0.36f}, {0.035f, 0.035f, 0.34f}, FigurePicture::Uniform},
                    {kHeavyBone, {0, -0.12f, 0.3f}, {0.01f, 0.12f, 0.01f}, FigurePicture::Uniform},
                    Flash(kHeavyFlash)};
        default:
            return {};
    }
}

} // namespace

std::vector<FigureBox> Armed(std::vector<FigureBox> body, SoldierWeapon weapon) {
    if (weapon == SoldierWeapon::Rifle) {
        return body;
    }
    std::erase_if(body, [](const FigureBox& box) { return box.nodeId == kRifleBone || box.nodeId == kRifleFlash; });
    const std::vector<FigureBox> boxes = WeaponBoxes(weapon);
    body.insert(body.end(), boxes.begin(), boxes.end());
    return body;
}

} // namespace modelkit
