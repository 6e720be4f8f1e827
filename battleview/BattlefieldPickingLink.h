#pragma once

#include "shell/input/BattlefieldPicking.h"

// The battlefield as the input routing picks on it: the battle camera's pixel ray, the world's collision query, the
// soldiers behind the unit models, the drag-selection box and the selection of what was picked.
class BattlefieldPickingLink : public shell::BattlefieldPicking {
public:
    bool OnBattleScreen() const override;
    bool OnMapScreen() const override;
    bool NetworkPaused() const override;
    bool OrderPlacementIdle() const override;
    void PixelRay(std::int32_t x, std::int32_t y, shell::PickPoint& start, shell::PickPoint& end) const override;
    void QueryLine(const shell::PickPoint& start, const shell::PickPoint& end, std::uint32_t mask,
                   std::vector<shell::LineHit>& hits) const override;
    shell::Soldier* SoldierOfModel(const void* object) const override;
    bool IsEnemy(const shell::Soldier& soldier) const override;
    bool RevealAll() const override;
    void SelectInPanel(shell::Soldier& soldier) override;
    bool BoxHidden() const override;
    void ShowBox(const shell::PickPoint& firstCorner) override;
    void SetBoxSecondCorner(const shell::PickPoint& corner) override;
    void UpdateBox(float step) override;
    void HideBox() override;
    bool SelectGroupsInBox() override;
};
