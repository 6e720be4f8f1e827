/*
 * Runs the battle editor's screen: mouse input changes the battle under edit, and the gadgets are
 * then brought back in line with it. HandleMouse copies the radios into the battle, sends clicks
 * to HandleGadget and ends with ApplyStateRules, which enables or disables buttons to suit the new
 * state. The current side and tab choose which lists, points and support counts are worked on.
 * Opening the briefing and leaving the screen are noted in `action` and carried out later by
 * Update. Radio states flow back into the battle, so code that changes the battle or the side must
 * set the radios too.
 */
#include "screens/EditorScreen.h"

#include "ai/MapManager.h"
#include "gamedata/TypeTables.h"
#include "platform/fs/FileSystem.h"
#include "screens/EditorBattleFile.h"
#include "screens/EditorFileList.h"
#include "screens/EditorTexts.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"

#include <algorithm>

namespace screens {
namespace {

constexpr float kStartDelay = 1.0f;
constexpr float kExitDelay = 0.5f;
// Numbers of text resources, which TrySave looks up when it turns a battle down.
constexpr int kNoPlayableGroupText = 15;
constexpr int kTooFewSquaresText = 16;
constexpr const char* kWorldMask = "models\\world\\*.wld";
constexpr const char* kWorldFolder = "models\\world\\";
constexpr const char* kMapPictureFolder = "Menus\\Editor\\";

// A list's first row shown after a scroll by a page less a row, within its first and its last page.
std::int32_t ClampedRow(std::int32_t first, std::int32_t entries, std::int32_t visible, bool down) {
    // With 30 entries and 9 visible, step is 8 and last is 21: down from row 16 gives min(24, 21)
    // = 21, up from row 5 gives max(-3, 0) = 0. A list shorter than its page has a negative last,
    // so row 0 stays put.
    const std::int32_t step = visible - 1;
    const std::int32_t last = entries - visible;
    if (down) {
        return first < last ? std::min(first + step, last) : first;
    }
    return first > 0 ? std::max(first - step, 0) : first;
}

} // namespace

EditorScreen::EditorScreen() : Screen("EditorScreen", false, kFrontEnd, kClearsScreenState) {}

// The order matters: the gadgets must exist before ApplyStateRules uses them without a null check,
// and the type lists must be filled before RefreshListCounts counts them. Side, tab and tool are
// not reset here.
void EditorScreen::Load() {
    if (loaded) {
        return;
    }
    if (RVI::CMapManager* maps = RVI::theMapManager) {
        maps->Init();
    }
    BeginLoad();
    battle.supplyStatus = {};
    battle.weather = 0;
    delay = kStartDelay;
    action = kNoAction;
    BuildGadgets();
    for (std::int32_t type = 0; type < RV_GameSystem::Group_data_base.count; ++type) {
        ClassifyGroupType(type);
    }
    ForgetMapAndLists();
    battle.victoryTexts = {};
    RefreshListCounts();
    battle.ClearSupport();
    ApplyStateRules();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void EditorScreen::Unload() {
    if (!loaded) {
        return;
    }
    GameWindowClass::Unload();
    if (RVI::CMapManager* maps = RVI::theMapManager) {
        maps->Shutdown();
    }
    whiteBox_.Reset();
    for (auto& icon : locationIcons_) {
        icon.Reset();
    }
    // Load appends the types again at the next opening, so lists left filled would show them
    // twice.
    for (auto& sideLists : typeLists) {
        for (auto& list : sideLists) {
            list.clear();
        }
    }
    battle.ClearGroupLists();
    fileNames.clear();
    ForgetMapAndLists();
    rowCounts = {};
}

// With mapLoaded false, clicks and holds on the map are ignored, so the zero size is not used to
// work out a cell.
void EditorScreen::ForgetMapAndLists() {
    firstRow = {};
    fileFirstRow = 0;
    selectedFile = -1;
    battle.worldFile = QN_Util::String();
    battle.mapColumns = 0;
    battle.mapRows = 0;
    battle.mapLoaded = false;
    fileListMode = FileListMode::kNone;
}

// Load calls this with rising type indices, so a type list is in index order. An entry's position
// in the list is not its type index; TypeList()[entry] gives that.
void EditorScreen::ClassifyGroupType(std::int32_t typeIndex) {
    const auto s = static_cast<std::size_t>(GroupTypeSide(typeIndex));
    const auto t = static_cast<std::size_t>(GroupTypeTab(typeIndex));
    typeLists[s][t].push_back(typeIndex);
}

const std::vector<std::int32_t>& EditorScreen::TypeList() const {
    return typeLists[static_cast<std::size_t>(side)][static_cast<std::size_t>(tab)];
}

// Anything but kReserve yields the force list, so kTypes must not be passed; RowCount handles the
// type list on its own.
RVI::GroupList& EditorScreen::ListOf(ListKind list) {
    TabLists& lists = list == kReserve ? battle.reserve : battle.force;
    return lists[static_cast<std::size_t>(side)][static_cast<std::size_t>(tab)];
}

const RVI::GroupList& EditorScreen::ListOf(ListKind list) const {
    const TabLists& lists = list == kReserve ? battle.reserve : battle.force;
    return lists[static_cast<std::size_t>(side)][static_cast<std::size_t>(tab)];
}

std::int32_t EditorScreen::RowCount(ListKind list) const {
    return list == kTypes ? static_cast<std::int32_t>(TypeList().size()) : ListOf(list).GetCount();
}

void EditorScreen::RefreshListCounts() {
    for (const ListKind list : {kTypes, kReserve, kForce}) {
        rowCounts[static_cast<std::size_t>(list)] = RowCount(list);
    }
    // A list that got shorter than its page shows its last page.
    for (const ListKind list : {kReserve, kForce}) {
        // With 12 rows and first row 3, removing one leaves 11 and a last page starting at row 2,
        // so the list moves up to row 2. The type list is left out because clicks do not shorten
        // it and ChangeSide and ChangeTab reset its row.
        const std::int32_t lastPage = rowCounts[static_cast<std::size_t>(list)] - kListRows;
        std::int32_t& first = firstRow[static_cast<std::size_t>(list)];
        if (lastPage >= 0 && lastPage < first) {
            first = lastPage;
        }
    }
}

// Needed whenever the side or the loaded battle changes: HandleMouse writes the radio's state into
// the current side, so a radio left as it was would overwrite that side's supply with another
// value.
void EditorScreen::SyncSupplyRadio() {
    if (QN_UI::Gadget* radio = GetGadget(kSupplyRadio)) {
        radio->SetState(battle.supplyStatus[static_cast<std::size_t>(side)]);
    }
}

void EditorScreen::ShowPoints() {
    if (auto* entry = static_cast<QN_UI::TextEdit*>(GetGadget(kPointsEntry))) {
        entry->SetText(QN_Util::String::FromInt(battle.purchasePoints[static_cast<std::size_t>(side)]), true);
    }
}

void EditorScreen::ReadPointsEntry() {
    auto* entry = static_cast<QN_UI::TextEdit*>(GetGadget(kPointsEntry));
    battle.purchasePoints[static_cast<std::size_t>(side)] = entry->GetText().ToInt();
    const QN_Util::String shown = QN_Util::String::FromInt(battle.purchasePoints[static_cast<std::size_t>(side)]);
    // Text that differs from the number's own spelling is replaced, so that the entry shows what
    // was stored; matching text is left alone while the player types.
    if (entry->GetText() != shown) {
        entry->SetText(shown, true);
    }
}

// The side is set first because the calls below pick their lists, points and supply by it.
void EditorScreen::ChangeSide(std::int32_t newSide) {
    side = newSide;
    firstRow = {};
    RefreshListCounts();
    ShowPoints();
    SyncSupplyRadio();
}

void EditorScreen::ChangeTab(std::int32_t newTab) {
    tab = newTab;
    firstRow = {};
    RefreshListCounts();
}

// StartFromWorld turns both buttons off while no world is chosen, and CloseFileList turns them on
// again.
void EditorScreen::EnableSaveAndBriefing(bool enabled) {
    for (const std::size_t index : {kSaveButton, kBriefingButton}) {
        if (enabled) {
            GetGadget(index)->Enable();
        } else {
            GetGadget(index)->Disable();
        }
    }
}

// The switch of the current side or tool is on and disabled, so it cannot be pressed again;
// pressing another one moves the choice there at the next call.
void EditorScreen::ApplyStateRules() {
    const auto setSwitch = [this](std::size_t index, bool on) {
        QN_UI::Gadget* gadget = GetGadget(index);
        gadget->SetState(on ? 1 : 0);
        if (on) {
            gadget->Disable();
        } else {
            gadget->Enable();
        }
    };
    setSwitch(kAlliedSwitch, side == 0);
    setSwitch(kAxisSwitch, side == 1);
    for (std::int32_t t = 0; t < kTools; ++t) {
        setSwitch(kFirstToolSwitch + static_cast<std::size_t>(t), t == tool);
    }
    for (std::size_t k = 0; k < kSupportSlots; ++k) {
        // Buttons come in pairs, plus before minus: slot 3 has 30 and 31. Disabling them at the
        // ends is what keeps a count from 0 to kMaxSupportCount, since HandleGadget adds or
        // subtracts without checking.
        const std::int32_t count = battle.support[static_cast<std::size_t>(side)][k];
        QN_UI::Gadget* plus = GetGadget(kFirstSupportButton + 2 * k);
        QN_UI::Gadget* minus = GetGadget(kFirstSupportButton + 2 * k + 1);
        count < kMaxSupportCount ? plus->Enable() : plus->Disable();
        count > 0 ? minus->Enable() : minus->Disable();
    }
}

bool EditorScreen::HandleMouse(float step) {
    // Input is held back during a fade and while an action waits, so a second press cannot replace
    // the pending one.
    if (IsFading() || action != kNoAction) {
        return false;
    }
    const bool handled = GameWindowClass::HandleMouse(step);
    // The radios keep their choice themselves: a choice that differs from the battle's was just made.
    if (const std::int32_t chosen = GetGadget(kTabRadio)->state; chosen != tab) {
        ChangeTab(chosen);
    }
    // Stored before the clicks are handled: a side switch clicked in this same pass changes
    // `side`, and the radio still shows the old side's supply until then.
    battle.supplyStatus[static_cast<std::size_t>(side)] = GetGadget(kSupplyRadio)->state;
    battle.weather = GetGadget(kWeatherRadio)->state;
    for (std::size_t index = 0; index < kGadgetCount; ++index) {
        const QN_UI::Gadget* gadget = GetGadget(index);
        if (gadget->clicked) {
            HandleGadget(index);
        } else if (gadget->rightClicked) {
            if (index == kReserveList || index == kForceList) {
                HandleListClick(index == kReserveList ? kReserve : kForce, true);
            }
        } else if (index == kMapGadget) {
            // Runs when the map has no click to report, so that deployment squares are painted for
            // as long as the button is held.
            HandleMapHold();
        }
    }
    ApplyStateRules();
    // Comes after the clicks, when a change of side has already put the new side's points into the
    // entry; read earlier, the number would go to the side being left.
    if (focus.Get() == GetGadget(kPointsEntry)) {
        ReadPointsEntry();
    }
    return handled;
}

void EditorScreen::HandleGadget(std::size_t index) {
    // Gadgets 1-9: for the type, reserve and force list in turn, the up arrow, the down arrow and the list.
    if (index >= 1 && index <= kForceList) {
        // Index 8, for example, gives list 7 / 3 = 2, the force list, and part 7 % 3 = 1, its down
        // arrow.
        const auto list = static_cast<ListKind>((index - 1) / 3);
        const std::size_t part = (index - 1) % 3;
        if (part == 2) {
            HandleListClick(list, false);
        } else {
            const auto l = static_cast<std::size_t>(list);
            firstRow[l] = ClampedRow(firstRow[l], rowCounts[l], kListRows, part == 1);
        }
        return;
    }
    switch (index) {
        case kAlliedSwitch:
        case kAxisSwitch:
            ChangeSide(index == kAlliedSwitch ? 0 : 1);
            return;
        case kBriefingButton:
            // The pop-up is not opened here but by the next Update that finds the delay run out.
            action = kBriefingAction;
            delay = 0.0f;
            return;
        case kFileList:
            PickFile();
            return;
        case kFileListUp:
        case kFileListDown:
            fileFirstRow = ClampedRow(fileFirstRow, static_cast<std::int32_t>(fileNames.size()), kFileRows,
                                      index == kFileListDown);
            return;
        case kSaveButton:
            TrySave();
            return;
        case kStockButton:
            OpenFileList(FileListMode::kStockBattles);
            return;
        case kCustomButton:
            OpenFileList(FileListMode::kCustomBattles);
            return;
        case kWorldButton:
            StartFromWorld();
            return;
        case kExitButton:
            Press(kExitAction, kExitDelay);
            return;
        case kMapGadget:
            // Tools below kFirstSquareTool act once per click; the square tools work through
            // HandleMapHold instead. Pixels become cells by multiplying before dividing: on a map
            // of 100 columns, x = 740 gives (740 - 473) * 100 / 534 = 50.
            if (battle.mapLoaded && tool < kFirstSquareTool) {
                PlaceVictoryLocation((lastMouseX - kMapLeft) * battle.mapColumns / kMapSide,
                                     (lastMouseY - kMapTop) * battle.mapRows / kMapSide);
            }
            return;
        default:
            break;
    }
    if (index >= kFirstToolSwitch && index < kFirstToolSwitch + kTools) {
        tool = static_cast<std::int32_t>(index - kFirstToolSwitch);
    } else if (index >= kFirstSupportButton && index < kFileList) {
        // Index 31 gives slot 7 / 2 = 3 and an odd remainder, so it is the minus button of slot 3.
        const std::size_t slot = (index - kFirstSupportButton) / 2;
        const bool plus = (index - kFirstSupportButton) % 2 == 0;
        battle.support[static_cast<std::size_t>(side)][slot] += plus ? 1 : -1;
    }
}

std::int32_t EditorScreen::EntryUnderPointer(std::size_t gadget, std::int32_t first, std::int32_t rows,
                                             std::int32_t entries) const {
    // With the first row at 4, a pointer 40 pixels below the gadget's top is on row 40 / 16 = 2,
    // which is entry 6. Blank space below a short list gives -1.
    const std::int32_t row = (lastMouseY - GetGadget(gadget)->rect.top) / kRowHeight;
    const std::int32_t entry = first + row;
    return row >= 0 && row < rows && entry < entries ? entry : -1;
}

// A left click moves a type onward, from the types to the reserve and from there to the force; a
// right click takes it back, from the force to the reserve or out of the reserve. Picking from the
// type list does not use the type up. A left click on the force list changes nothing.
void EditorScreen::HandleListClick(ListKind list, bool right) {
    const std::size_t gadget = list == kTypes ? kTypeList : list == kReserve ? kReserveList : kForceList;
    const std::int32_t entry =
        EntryUnderPointer(gadget, firstRow[static_cast<std::size_t>(list)], kListRows, RowCount(list));
    if (entry < 0) {
        return;
    }
    RVI::GroupList& reserve = ListOf(kReserve);
    RVI::GroupList& force = ListOf(kForce);
    if (list == kTypes && !right) {
        reserve.AddGroup(TypeList()[static_cast<std::size_t>(entry)]);
    } else if (list == kReserve) {
        // The type is copied out before the lists change, as the entry's position may no longer
        // hold it afterwards.
        const std::int32_t type = reserve.GetEntry(entry).groupType;
        if (!right) {
            force.AddGroup(type);
        }
        reserve.RemoveGroup(type);
    } else if (list == kForce && right) {
        const std::int32_t type = force.GetEntry(entry).groupType;
        reserve.AddGroup(type);
        force.RemoveGroup(type);
    }
    RefreshListCounts();
}

void EditorScreen::HandleMapHold() {
    const QN_UI::Gadget* map = GetGadget(kMapGadget);
    if (battle.mapLoaded && tool >= kFirstSquareTool && map->hover && leftDown) {
        PaintDeploymentSquare((lastMouseX - kMapLeft) * battle.mapColumns / kMapSide,
                              (lastMouseY - kMapTop) * battle.mapRows / kMapSide);
    }
}

// Begins a new battle by clearing the old world, points, support and texts, then waits for
// PickFile to supply a world. Pressing the button again while the worlds are listed has no effect.
void EditorScreen::StartFromWorld() {
    if (fileListMode == FileListMode::kWorlds) {
        return;
    }
    OpenFileList(FileListMode::kWorlds);
    EnableSaveAndBriefing(false);
    battle.mapLoaded = false;
    // The name is cleared before LoadMapPicture, which works from it and would otherwise show the
    // old world again.
    battle.worldFile = QN_Util::String();
    LoadMapPicture();
    LoadDefaultVictoryTexts(battle.victoryTexts);
    battle.purchasePoints = {};
    ShowPoints();
    battle.ClearSupport();
}

void EditorScreen::OpenFileList(FileListMode mode) {
    // Asking for the list already open keeps its scroll position and does not read the folder
    // again.
    if (fileListMode == mode) {
        return;
    }
    const char* mask = mode == FileListMode::kWorlds         ? kWorldMask
                       : mode == FileListMode::kStockBattles ? "game\\battles\\*.btl"
                                                             : "game\\save\\custombattles\\*.btl";
    fileListMode = mode;
    fileNames = FillFileList(mask);
    fileFirstRow = 0;
    selectedFile = -1;
    GetGadget(kFileList)->Enable();
    for (const std::size_t arrow : {kFileListUp, kFileListDown}) {
        if (static_cast<std::int32_t>(fileNames.size()) > kFileRows) {
            GetGadget(arrow)->Enable();
        } else {
            GetGadget(arrow)->Disable();
        }
    }
}

// The names stay in fileNames, but with the mode at kNone PickFile ignores clicks on them.
void EditorScreen::CloseFileList() {
    fileListMode = FileListMode::kNone;
    for (const std::size_t index : {kFileList, kFileListUp, kFileListDown}) {
        GetGadget(index)->Disable();
    }
    EnableSaveAndBriefing(true);
}

void EditorScreen::PickFile() {
    if (fileListMode == FileListMode::kNone) {
        return;
    }
    const std::int32_t entry =
        EntryUnderPointer(kFileList, fileFirstRow, kFileRows, static_cast<std::int32_t>(fileNames.size()));
    if (entry < 0) {
        return;
    }
    selectedFile = entry;
    const QN_Util::String& name = fileNames[static_cast<std::size_t>(entry)];
    if (fileListMode != FileListMode::kWorlds) {
        const char* folder = fileListMode == FileListMode::kStockBattles ? kStockBattleFolder : kCustomBattleFolder;
        // The listed names have lost their extension, so it is put back here.
        LoadBattle(QN_Util::String(folder) + name + ".btl");
        CloseFileList();
        return;
    }
    QN_Util::String worldName;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // A world without a known size leaves the list open, so another can be picked.
    if (!SizeWorldMap(name, worldName, columns, rows)) {
        return;
    }
    // Uses the spelling SizeWorldMap returned, not the one from the folder listing.
    battle.worldFile = QN_Util::String(kWorldFolder) + worldName + ".wld";
    LoadMapPicture();
    if (RVI::CMapManager* maps = RVI::theMapManager) {
        maps->Init();
        maps->SetSize(columns, rows);
    }
    // These must match the size given to the map manager, because mouse positions are turned into
    // cells with them.
    battle.mapColumns = columns;
    battle.mapRows = rows;
    battle.mapLoaded = true;
    CloseFileList();
    battle.briefings = {};
}

void EditorScreen::LoadBattle(const QN_Util::String& path) {
    RVI::CMapManager* maps = RVI::theMapManager;
    if (maps == nullptr) {
        return;
    }
    std::string fault;
    // The qualifier selects the free function that reads the file; without it the name would mean
    // this method.
    const BattleRead read = screens::LoadBattle(battle, *maps, path, fault);
    if (read == BattleRead::kRefused) {
        messageBoxScreen.Show(QN_Util::String("This battle cannot be opened: ") + fault.c_str() + ".",
                              MessageBoxScreen::kOk, nullptr, nullptr);
    }
    if (read != BattleRead::kRead) {
        return;
    }
    // The gadgets must now take the loaded values: HandleMouse copies the supply and weather
    // radios into the battle, so stale radios would undo what was just read.
    LoadMapPicture();
    ShowPoints();
    SyncSupplyRadio();
    GetGadget(kWeatherRadio)->SetState(battle.weather);
    RefreshListCounts();
}

void EditorScreen::LoadMapPicture() {
    QN_UI::Gadget* map = GetGadget(kMapGadget);
    if (map == nullptr) {
        return;
    }
    // For a world file "models\world\X.wld" this gives "Menus\Editor\X.bmp".
    const QN_Util::String picture =
        QN_Util::String(kMapPictureFolder) + battle.worldFile.GetFileName().StripExtension() + ".bmp";
    if (!battle.worldFile.IsEmpty() && platform::fs::FileExists(picture.ToChars())) {
        map->SetStateBitmap(0, picture, 0);
        if (QN_Util::Bitmap* bitmap = map->GetStateBitmap(0)) {
            bitmap->destination = map->rect;
            bitmap->dirty = true;
        }
    } else {
        map->SetStateBitmap(0, QN_Util::String(), 0);
    }
}

// Both sides must pass both checks, a playable group and at least 20 deployment squares, before a
// name is asked for.
void EditorScreen::TrySave() {
    if (!SideHasPlayableGroup(0) || !SideHasPlayableGroup(1)) {
        messageBoxScreen.Show(QN_Util::String::FromResource(kNoPlayableGroupText), MessageBoxScreen::kOk, nullptr,
                              nullptr);
        return;
    }
    if (CountDeploymentSquares(0) < kMinSquares || CountDeploymentSquares(1) < kMinSquares) {
        messageBoxScreen.Show(QN_Util::String::FromResource(kTooFewSquaresText), MessageBoxScreen::kOk, nullptr,
                              nullptr);
        return;
    }
    // The save pop-up asks for the name; its confirmation comes back through OnBattleSaveNameEntered.
    savePopupScreen.name = QN_Util::String();
    // The lambda captures nothing and reads the pop-up's name when it is called, so it gets what
    // was typed rather than the empty name set above.
    savePopupScreen.callback = [] { OnBattleSaveNameEntered(savePopupScreen.name); };
    if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
        stack->Open(&savePopupScreen, 0);
    }
    // Forgetting the mode makes the next press of a list button read its folder afresh, so a newly
    // saved battle can appear among the custom ones.
    fileListMode = FileListMode::kNone;
}

// A missing map manager is reported like any other failure. Returns true when the battle was
// saved.
bool EditorScreen::SaveBattle(const QN_Util::String& name) {
    const RVI::CMapManager* maps = RVI::theMapManager;
    const std::string fault =
        maps != nullptr ? screens::SaveBattle(battle, *maps, name) : std::string("the editor has no map");
    if (!fault.empty()) {
        messageBoxScreen.Show(QN_Util::String("The battle was not saved: ") + fault.c_str() + ".",
                              MessageBoxScreen::kOk, nullptr, nullptr);
    }
    return fault.empty();
}

void EditorScreen::Update(float step) {
    // Copied before the base update, so that DelayRanOut gets the value this update began with.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // The flag makes this copy happen once per pop-up, and it is set only when the pop-up was
    // really opened.
    if (briefingOpen_ && !briefingTextScreen.loaded) {
        // The pop-up has closed: it holds the texts it was given, or the edits it kept.
        battle.briefings = {briefingTextScreen.AlliedBriefing, briefingTextScreen.AxisBriefing};
        briefingOpen_ = false;
    }
    if (action == kNoAction || !DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    const std::int32_t chosen = action;
    // Cleared before acting, so the action runs once and HandleMouse takes input again.
    action = kNoAction;
    if (chosen == kBriefingAction) {
        briefingTextScreen.AlliedBriefing = battle.briefings[0];
        briefingTextScreen.AxisBriefing = battle.briefings[1];
        if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
            stack->Open(&briefingTextScreen, 0);
            briefingOpen_ = true;
        }
    } else if (chosen == kExitAction) {
        SwitchTo(mainMenuScreen);
    }
}

// The result can be dropped because SaveBattle has already told the player of a failure.
void OnBattleSaveNameEntered(const QN_Util::String& name) {
    editorScreen.SaveBattle(name);
}

} // namespace screens
