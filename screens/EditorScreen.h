#pragma once

#include "screens/EditorBattle.h"
#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <vector>

namespace screens {

// The battle editor: a world's map, each side's force and reserve of group types, deployment squares and victory
// locations painted on the map's picture, support missions, purchase points, supply, weather and the texts, saved as
// a custom battle. The squares and locations are the cells of the computer opponent's map, which the editor
// re-creates at its opening and shuts down at its closing, so that no battle after it sees what it painted.
class EditorScreen : public Screen {
public:
    // Gadget indices.
    static constexpr std::size_t kTabRadio = 0;
    static constexpr std::size_t kTypeList = 3;
    static constexpr std::size_t kReserveList = 6;
    static constexpr std::size_t kForceList = 9;
    static constexpr std::size_t kAlliedSwitch = 10;
    static constexpr std::size_t kAxisSwitch = 11;
    static constexpr std::size_t kSupplyRadio = 12;
    static constexpr std::size_t kWeatherRadio = 13;
    static constexpr std::size_t kBriefingButton = 14;
    static constexpr std::size_t kFirstToolSwitch = 15;
    static constexpr std::size_t kFirstSupportButton = 24;
    static constexpr std::size_t kFileList = 42;
    static constexpr std::size_t kFileListUp = 43;
    static constexpr std::size_t kFileListDown = 44;
    static constexpr std::size_t kSaveButton = 45;
    static constexpr std::size_t kStockButton = 46;
    static constexpr std::size_t kCustomButton = 47;
    static constexpr std::size_t kWorldButton = 48;
    static constexpr std::size_t kExitButton = 49;
    static constexpr std::size_t kMapGadget = 50;
    static constexpr std::size_t kPointsEntry = 51;
    static constexpr std::size_t kGadgetCount = 52;
    // Actions that wait for their delay.
    static constexpr std::int32_t kBriefingAction = 14;
    static constexpr std::int32_t kExitAction = 49;
    static constexpr std::int32_t kTools = 9;
    static constexpr std::int32_t kFirstSquareTool = 6;
    static constexpr std::int32_t kClearSquareTool = 8;
    static constexpr std::int32_t kListRows = 9;
    static constexpr std::int32_t kFileRows = 7;
    static constexpr std::int32_t kRowHeight = 16;
    static constexpr std::int32_t kMinSquares = 20;
    static constexpr std::int32_t kMapLeft = 473;
    static constexpr std::int32_t kMapTop = 59;
    static constexpr std::int32_t kMapSide = 534;

    enum class FileListMode : std::int32_t { kNone, kWorlds, kStockBattles, kCustomBattles };
    // The three lists of the side and tab edited.
    enum ListKind : std::int32_t { kTypes, kReserve, kForce };

    struct PaintedCell {
        std::int32_t tool = -1;
        std::int32_t column = -1;
        std::int32_t row = -1;
    };

    EditorScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // Appends the type to the type list of its side and tab.
    void ClassifyGroupType(std::int32_t typeIndex);
    void RefreshListCounts();
    // Map editing at a cell of the map, with the current tool.
    void PlaceVictoryLocation(std::int32_t column, std::int32_t row);
    void PaintDeploymentSquare(std::int32_t column, std::int32_t row);
    // The save checks.
    bool SideHasPlayableGroup(std::int32_t side) const;
    std::int32_t CountDeploymentSquares(std::int32_t side) const;
    // Saves the battle under edit as the custom battle of that name; a failure is shown in a message box.
    bool SaveBattle(const QN_Util::String& name);
    // Reads a battle file into the battle under edit; a file refused is shown in a message box.
    void LoadBattle(const QN_Util::String& path);
    void SyncSupplyRadio();
    void LoadMapPicture();

    // Rows in a list of the side and tab edited.
    std::int32_t RowCount(ListKind list) const;
    const std::vector<std::int32_t>& TypeList() const;

    EditorBattle battle;
    // Kept from one opening to the next.
    std::int32_t side = 0;
    std::int32_t tab = 0;
    std::int32_t tool = 0;
    PaintedCell lastPainted;

    std::array<std::int32_t, 3> firstRow{};
    std::array<std::int32_t, 3> rowCounts{};
    std::array<std::array<std::vector<std::int32_t>, kEditorTabs>, kEditorSides> typeLists;
    FileListMode fileListMode = FileListMode::kNone;
    std::vector<QN_Util::String> fileNames;
    std::int32_t fileFirstRow = 0;
    std::int32_t selectedFile = -1;

private:
    void BuildGadgets();
    // No world, no list open, every list at its first row.
    void ForgetMapAndLists();
    void ApplyStateRules();
    void HandleGadget(std::size_t index);
    void HandleListClick(ListKind list, bool right);
    void HandleMapHold();
    void ReadPointsEntry();
    void ShowPoints();
    void ChangeSide(std::int32_t newSide);
    void ChangeTab(std::int32_t newTab);
    void StartFromWorld();
    void OpenFileList(FileListMode mode);
    void PickFile();
    void CloseFileList();
    void TrySave();
    void EnableSaveAndBriefing(bool enabled);
    // The list's entry under the pointer, or -1.
    std::int32_t EntryUnderPointer(std::size_t gadget, std::int32_t first, std::int32_t rows,
                                   std::int32_t entries) const;
    RVI::GroupList& ListOf(ListKind list);
    const RVI::GroupList& ListOf(ListKind list) const;

    void DrawMapOverlay();
    void DrawFileList();
    void DrawLists();
    void DrawSupportCounts();

    // The briefing pop-up is open over the editor; its texts come back once it has closed.
    bool briefingOpen_ = false;
    QN_Util::RefPtr<QN_Util::Bitmap> whiteBox_;
    std::array<QN_Util::RefPtr<QN_Util::Bitmap>, 6> locationIcons_;
};

// The save pop-up's answer: saves the battle under edit under the name typed there.
void OnBattleSaveNameEntered(const QN_Util::String& name);

} // namespace screens
