/*
 * Holds the game's options in one live record and moves them between that record, the options file
 * and saved games. Load reads the options file into a separate object and passes it through
 * TakeClamped, so stored numbers are checked before they reach the live record; Save writes a copy
 * back. CopyFromStream and WriteScenarioOptions do the same for the smaller set of scenario
 * choices kept in a saved game. The path methods derive folders, file names and search masks from
 * the game type, the saved-game flag and the names held.
 */
#include "gamedata/AIOptionsC.h"

#include "gamedata/GameSystemLog.h"
#include "gamedata/ScenarioOptionsStreamer.h"
#include "gamedata/ScenarioPaths.h"
#include "gamedata/StreamFields.h"
#include "util/ClassRegistry.h"

#include <algorithm>
#include <cmath>

namespace QN_AI {
namespace {

// Bytes of the stream form besides the object part and the two strings' text.
constexpr int kStreamedBytes = 86;
// The fixed part of GetMemorySize, which adds the base's size and the lengths of the player name
// and host address.
constexpr int kMemoryBytes = 232;

constexpr float kDefaultViewRange = 100.0F;
constexpr std::int32_t kMinAutoPause = 10;
// SetDefaults stores the defaults without running the checks below, so each default has to lie
// within its own limits.
constexpr std::int32_t kDefaultAutoPause = 60;
constexpr std::int32_t kMaxAutoPause = 120;
constexpr std::int32_t kMaxAccuracy = 9;
constexpr std::int32_t kDefaultAccuracy = 2;
constexpr std::int32_t kMaxGameSpeed = 2;
constexpr std::int32_t kMaxHandicap = 2;
// Both the highest valid choice and the fallback for an invalid one.
constexpr std::int32_t kNoTimeLimit = 3;
constexpr std::int32_t kBasicTraining = 3;
constexpr std::uint32_t kDefaultDelay = 30000;

// The game types run from kBattle to kBasicTraining without gaps, and CopyFromStream relies on
// that for its range check. The numbers also arrive from saved games, so renumbering them would
// change what existing saves mean.
constexpr std::int32_t kBattle = 0;
constexpr std::int32_t kOperation = 1;
constexpr std::int32_t kCampaign = 2;

// Exists for its initializer, which registers the class during static initialization; the value
// itself is not used.
[[maybe_unused]] const int registered = RegisterClass_AIOptionsC();

float ClampedViewRange(float range) {
    // NaN needs its own test: it compares false with everything, so it would pass the check for
    // negatives and come out of std::min unchanged. Both NaN and -5 become 0.
    if (std::isnan(range) || range < 0.0F) {
        return 0.0F;
    }
    return std::min(range, AIOptionsC::kMaxViewRange);
}

std::int32_t CheckedAmbience(std::int32_t ambience) {
    // The values are separate choices and not amounts, so an unknown one becomes no ambience
    // instead of the nearest valid number.
    return ambience >= AIOptionsC::kNoAmbience && ambience <= AIOptionsC::kGunfireAmbience ? ambience
                                                                                           : AIOptionsC::kNoAmbience;
}

std::int32_t CheckedSide(std::int32_t side) {
    return side == 0 || side == 1 ? side : 0;
}

// A handicap outside the known factors leaves the live one as it is.
void TakeHandicap(std::int32_t& live, std::int32_t stored) {
    // With a live value of 1, a stored 5 changes nothing, while a stored 0 is taken.
    if (stored >= 0 && stored <= kMaxHandicap) {
        live = stored;
    }
}

std::int32_t CheckedTimeLimit(std::int32_t choice) {
    // Any invalid choice means no limit: -1 and 7 both give 3, where a plain clamp would turn -1
    // into 0.
    return choice >= 0 && choice <= kNoTimeLimit ? choice : kNoTimeLimit;
}

std::uint32_t ClampedDelay(std::uint32_t ms) {
    return std::clamp(ms, AIOptionsC::kMinDelayMs, AIOptionsC::kMaxDelayMs);
}

} // namespace

int RegisterClass_AIOptionsC() {
    QN_Util::ClassRegistry::Register(AIOptionsC::classInfo.name, QN_Util::CreateObject<AIOptionsC>);
    return 0;
}

// Sets the live record without touching any file. Load keeps these values wherever it takes
// nothing over, so they are what remains when the options file is absent or unusable.
void AIOptionsC::SetDefaults() {
    version = 0;
    playerName = DefaultPlayerName;
    hostAddress = DefaultHostAddress;
    soldierViewRange = kDefaultViewRange;
    highResTextures = true;
    showTrees = true;
    showGroupMarkers = true;
    showOrderMarkers = true;
    showWeatherGlobe = true;
    showGroupRing = true;
    showJumpMap = true;
    // The map rotation, the message panel and the hidden interface are not taken over by
    // TakeClamped, so loading the options leaves them as they are.
    jumpMapRotation = 0;
    showMessagePanel = true;
    interfaceHidden = false;
    showOrdersMenu = true;
    // The lower limit starts at its lowest allowed value and the upper one at its highest, the
    // widest span TakeClamped would accept.
    cameraMinHeight = kMinCameraLow;
    cameraMaxHeight = kMaxCameraHigh;
    ordersWhilePaused = true;
    autoPause = false;
    autoPauseInterval = kDefaultAutoPause;
    musicOn = true;
    vehicleSounds = true;
    ambience = kGunfireAmbience;
    germanVoicesNative = true;
    frenchVoicesNative = true;
    localSide = 0;
    scoreHandicap = {1, 1};
    timeLimitChoice = 0;
    fixedMorale = false;
    noSoldierVariation = false;
    allEnemiesVisible = false;
    announceEndCountdown = false;
    gameType = kBattle;
    accuracyLevel = kDefaultAccuracy;
    isSavedGame = false;
    gameSpeed = 1;
    scenarioName = QN_Util::String();
    selectedFileName = QN_Util::String();
    saveName = QN_Util::String();
    lineStrikeDelay = kDefaultDelay;
    barrageDelay = kDefaultDelay;
    smokeDelay = kDefaultDelay;
}

// The stream form: every streamed field, in file order.
template <class Fields, class Record>
void AIOptionsC::StreamFields(Fields& fields, Record& record) {
    // The sequence of calls is the file layout, so moving, adding or removing one changes how
    // existing files are read. A new field also has to be counted in kStreamedBytes and copied in
    // TakeClamped, or Load would drop it. The record is a template parameter so that both a const
    // and a mutable one fit.
    fields.Version(record.version);
    fields.Name(record.playerName);
    fields.Name(record.hostAddress);
    fields.Dword(record.soldierViewRange);
    fields.Byte(record.highResTextures);
    fields.Byte(record.showTrees);
    fields.Byte(record.showGroupMarkers);
    fields.Byte(record.showOrderMarkers);
    fields.Byte(record.showWeatherGlobe);
    fields.Byte(record.showGroupRing);
    fields.Byte(record.showJumpMap);
    fields.Byte(record.showOrdersMenu);
    fields.Dword(record.cameraMinHeight);
    fields.Dword(record.cameraMaxHeight);
    fields.Byte(record.ordersWhilePaused);
    fields.Byte(record.autoPause);
    fields.Dword(record.autoPauseInterval);
    fields.Dword(record.accuracyLevel);
    fields.Dword(record.gameSpeed);
    fields.Byte(record.musicOn);
    fields.Byte(record.vehicleSounds);
    fields.Dword(record.ambience);
    fields.Byte(record.germanVoicesNative);
    fields.Byte(record.frenchVoicesNative);
    // Side and rules, then the delays, close the layout; their place and order are part of it as
    // well.
    StreamSideAndRules(fields, record);
    StreamDelays(fields, record);
}

void AIOptionsC::Read(QN_Util::ObjectStream& stream) {
    // The base part comes first here and in Write, and the two must agree. No range is checked at
    // this point: that is left to TakeClamped, which works on the finished object.
    Object::Read(stream);
    ReadFields(stream, *this);
}

void AIOptionsC::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    WriteFields(stream, *this);
}

int AIOptionsC::GetMemorySize() const {
    return Object::GetMemorySize() + kMemoryBytes + playerName.Length() + hostAddress.Length();
}

int AIOptionsC::GetSerializedSize() const {
    // Only the two strings in StreamFields count, not the scenario or save names. A 5-letter
    // player name and a 9-letter host address give 86 + 5 + 9 = 100 bytes on top of the object
    // part.
    return Object::GetSerializedSize() + kStreamedBytes + playerName.Length() + hostAddress.Length();
}

// Each early return leaves the live record untouched, so a missing file or one with other content
// keeps the current options.
void AIOptionsC::Load() {
    QN_Util::ObjectStream stream;
    if (!stream.LoadFile(OptionsFileName)) {
        return;
    }
    const QN_Util::Object* first = stream.GetObject(0);
    // Comparing the class record's address accepts exactly this class, which is what makes the
    // static_cast below valid.
    if (first == nullptr || first->GetClassInfo() != &classInfo) {
        return;
    }
    TakeClamped(static_cast<const AIOptionsC&>(*first));
}

// Copies field by field instead of assigning the whole record, so each number passes its check and
// the fields not in the options file keep their live values. Switches and texts are taken as
// stored.
void AIOptionsC::TakeClamped(const AIOptionsC& stored) {
    version = stored.version;
    playerName = stored.playerName;
    hostAddress = stored.hostAddress;
    soldierViewRange = ClampedViewRange(stored.soldierViewRange);
    highResTextures = stored.highResTextures;
    showTrees = stored.showTrees;
    showGroupMarkers = stored.showGroupMarkers;
    showOrderMarkers = stored.showOrderMarkers;
    // Restored like the others: the player switched them off on purpose.
    showWeatherGlobe = stored.showWeatherGlobe;
    showGroupRing = stored.showGroupRing;
    showJumpMap = stored.showJumpMap;
    showOrdersMenu = stored.showOrdersMenu;
    // The two heights have separate limits, each clamped to its own low or high range.
    cameraMinHeight = std::clamp(stored.cameraMinHeight, kMinCameraLow, kMaxCameraLow);
    cameraMaxHeight = std::clamp(stored.cameraMaxHeight, kMinCameraHigh, kMaxCameraHigh);
    ordersWhilePaused = stored.ordersWhilePaused;
    autoPause = stored.autoPause;
    // Amounts move to the nearest limit: a stored interval of 5 becomes 10, and one of 500 becomes
    // 120.
    autoPauseInterval = std::clamp(stored.autoPauseInterval, kMinAutoPause, kMaxAutoPause);
    accuracyLevel = std::clamp(stored.accuracyLevel, 0, kMaxAccuracy);
    gameSpeed = std::clamp(stored.gameSpeed, 0, kMaxGameSpeed);
    musicOn = stored.musicOn;
    vehicleSounds = stored.vehicleSounds;
    ambience = CheckedAmbience(stored.ambience);
    germanVoicesNative = stored.germanVoicesNative;
    frenchVoicesNative = stored.frenchVoicesNative;
    localSide = CheckedSide(stored.localSide);
    // One handicap per side, each checked alone, so a bad value for one side does not discard the
    // other's.
    TakeHandicap(scoreHandicap[0], stored.scoreHandicap[0]);
    TakeHandicap(scoreHandicap[1], stored.scoreHandicap[1]);
    timeLimitChoice = CheckedTimeLimit(stored.timeLimitChoice);
    fixedMorale = stored.fixedMorale;
    noSoldierVariation = stored.noSoldierVariation;
    allEnemiesVisible = stored.allEnemiesVisible;
    announceEndCountdown = stored.announceEndCountdown;
    lineStrikeDelay = ClampedDelay(stored.lineStrikeDelay);
    barrageDelay = ClampedDelay(stored.barrageDelay);
    smokeDelay = ClampedDelay(stored.smokeDelay);
}

bool AIOptionsC::Save() const {
    // The stream writes a copy: it holds what it writes by reference, and the live record need not be counted.
    QN_Util::ObjectStream stream;
    stream.AddObject(new AIOptionsC(*this));
    const bool saved = stream.SaveFile(OptionsFileName);
    // A failed write is logged and reported to the caller; the live options stay in force either
    // way.
    if (!saved) {
        RV_GameSystem::GameSystemLog(QN_Util::String("GS Warning: Unable to write ") + OptionsFileName);
    }
    return saved;
}

// Takes the first scenario options object found and ignores objects of other classes. Without one,
// the answer is false and nothing has changed. Personal settings such as sound, camera and markers
// are not touched, so opening a saved game keeps them.
bool AIOptionsC::CopyFromStream(const QN_Util::ObjectStream& stream) {
    for (int index = 0; index < stream.GetObjectCount(); ++index) {
        const QN_Util::Object* object = stream.GetObject(index);
        if (object->GetClassInfo() != &ScenarioOptionsStreamer::classInfo) {
            continue;
        }
        // A saved game is outside input like the options file: its values get the same checks.
        const auto& choice = static_cast<const ScenarioOptionsStreamer&>(*object);
        localSide = CheckedSide(choice.localSide);
        TakeHandicap(scoreHandicap[0], choice.scoreHandicap[0]);
        TakeHandicap(scoreHandicap[1], choice.scoreHandicap[1]);
        timeLimitChoice = CheckedTimeLimit(choice.timeLimitChoice);
        fixedMorale = choice.fixedMorale;
        noSoldierVariation = choice.noSoldierVariation;
        allEnemiesVisible = choice.allEnemiesVisible;
        announceEndCountdown = choice.announceEndCountdown;
        // An unknown type keeps the live one, since the folder methods have no folder for it.
        if (choice.gameType >= kBattle && choice.gameType <= kBasicTraining) {
            gameType = choice.gameType;
        }
        accuracyLevel = std::clamp(choice.accuracyLevel, 0, kMaxAccuracy);
        gameSpeed = std::clamp(choice.gameSpeed, 0, kMaxGameSpeed);
        scenarioName = choice.scenarioName;
        selectedFileName = choice.selectedFileName;
        // The next automatic save goes under this name: one naming another folder would be written outside the save
        // folder, so the name held stays.
        if (RV_GameSystem::IsPlainEntryName(choice.saveName)) {
            saveName = choice.saveName;
        }
        lineStrikeDelay = ClampedDelay(choice.lineStrikeDelay);
        barrageDelay = ClampedDelay(choice.barrageDelay);
        smokeDelay = ClampedDelay(choice.smokeDelay);
        return true;
    }
    return false;
}

bool AIOptionsC::LoadFromFile(const QN_Util::String& path) {
    QN_Util::ObjectStream stream;
    // The record is touched only after the file has loaded, so a false answer means it is
    // unchanged: either the file could not be read or it held no scenario options.
    return stream.LoadFile(path) && CopyFromStream(stream);
}

// The counterpart of CopyFromStream: a field added to one must be added to the other, or it is
// lost between saving and loading. The saved-game flag is in neither, so setting it is left to the
// caller.
bool AIOptionsC::WriteScenarioOptions(QN_Util::ObjectStream& stream) const {
    // The RefPtr holds the new object while it is filled in and handed to the stream.
    QN_Util::RefPtr<ScenarioOptionsStreamer> choice(new ScenarioOptionsStreamer);
    choice->localSide = localSide;
    choice->scoreHandicap = scoreHandicap;
    choice->timeLimitChoice = timeLimitChoice;
    choice->fixedMorale = fixedMorale;
    choice->noSoldierVariation = noSoldierVariation;
    choice->allEnemiesVisible = allEnemiesVisible;
    choice->announceEndCountdown = announceEndCountdown;
    choice->gameType = gameType;
    choice->accuracyLevel = accuracyLevel;
    choice->gameSpeed = gameSpeed;
    choice->scenarioName = scenarioName;
    choice->selectedFileName = selectedFileName;
    choice->saveName = saveName;
    choice->lineStrikeDelay = lineStrikeDelay;
    choice->barrageDelay = barrageDelay;
    choice->smokeDelay = smokeDelay;
    stream.AddObject(choice.Get());
    return true;
}

// The folders end in a backslash so that a name can be appended directly. Only battles have a
// separate folder for saved games here; saves of operations and campaigns are found through
// GetSaveFolder.
QN_Util::String AIOptionsC::GetScenarioFolder() const {
    switch (gameType) {
        case kBattle:
            return isSavedGame ? "game\\save\\custombattles\\" : "game\\battles\\";
        case kOperation:
            return "game\\operations\\";
        case kCampaign:
            return "game\\campaigns\\";
        case kBasicTraining:
            return "game\\Basic\\";
        default:
            return QN_Util::String();
    }
}

QN_Util::String AIOptionsC::GetScenarioPath() const {
    // Battle files have one extension wherever a battle is written or looked for.
    return GetScenarioFolder() + scenarioName + ".btl";
}

QN_Util::String AIOptionsC::GetSaveFolder() const {
    switch (gameType) {
        case kOperation:
            return "game\\save\\operations\\";
        case kCampaign:
            return "game\\save\\campaigns\\";
        // Battles and basic training have no folder here; saved battles are reached through
        // GetScenarioFolder with the saved-game flag set.
        default:
            return QN_Util::String();
    }
}

// A campaign saved as "may" gives game\save\campaigns\may.sav. For game types without a save
// folder only the bare file name is left.
QN_Util::String AIOptionsC::GetSavePath() const {
    return GetSaveFolder() + saveName + ".sav";
}

// Folders and extensions must stay in step with the path methods above, or files written there
// would not be listed. Battles keep one extension in both states, while operations and campaigns
// switch to the save extension. The texts are literals, so the caller must not free them.
const char* AIOptionsC::GetFileMask() const {
    switch (gameType) {
        case kBattle:
            return isSavedGame ? "game\\save\\custombattles\\*.btl" : "game\\battles\\*.btl";
        case kOperation:
            return isSavedGame ? "game\\save\\operations\\*.sav" : "game\\operations\\*.op";
        case kCampaign:
            return isSavedGame ? "game\\save\\campaigns\\*.sav" : "game\\campaigns\\*.cpn";
        default:
            return "";
    }
}

// The three timer choices set the line strike, barrage and smoke delays in that order. They use
// the same clamp as loading, so a value set during play stays within the limits a reload would
// apply.
void AIOptionsC::SetTimerChoice1(std::uint32_t ms) {
    lineStrikeDelay = ClampedDelay(ms);
}

void AIOptionsC::SetTimerChoice2(std::uint32_t ms) {
    barrageDelay = ClampedDelay(ms);
}

void AIOptionsC::SetTimerChoice3(std::uint32_t ms) {
    smokeDelay = ClampedDelay(ms);
}

} // namespace QN_AI
