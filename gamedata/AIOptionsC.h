#pragma once

#include "util/2d/TextureFolderChoice.h"
#include "util/Installed.h"
#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace QN_AI {

// Texts every user of the options record shares.
inline constexpr const char* UninitializedString = "UNINITIALIZED STRING";
inline constexpr const char* DefaultPlayerName = "Player";
inline constexpr const char* DefaultHostAddress = "0.0.0.0";
inline constexpr const char* OptionsFileName = "options.sav";

// The player's settings and the current game choice: one record for the whole run, kept in "options.sav".
// The game-choice part travels inside saved games as a `ScenarioOptionsStreamer` (stream class
// "_ScenarioOptionsStreamer").
class AIOptionsC : public QN_Util::Object, public QN_Util::TextureFolderChoice {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "AIOptionsC"};

    // Names longer than this are cut when read: the options file and saved games are outside input.
    static constexpr int kMaxNameLength = 255;
    static constexpr std::uint32_t kMinDelayMs = 1000;
    static constexpr std::uint32_t kMaxDelayMs = 999000;
    // The ranges the camera heights and the view range are held in.
    static constexpr float kMaxViewRange = 300.0F;
    static constexpr std::int32_t kMinCameraLow = 2;
    static constexpr std::int32_t kMaxCameraLow = 25;
    static constexpr std::int32_t kMinCameraHigh = 60;
    static constexpr std::int32_t kMaxCameraHigh = 100;
    // The ambience played at battle load.
    static constexpr std::int32_t kNoAmbience = -1;
    static constexpr std::int32_t kBirdsAmbience = 0;
    static constexpr std::int32_t kGunfireAmbience = 1;

    AIOptionsC() { SetDefaults(); }

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    bool UsesHighResTextures() const override { return highResTextures; }

    void SetDefaults();
    // Takes over the values of "options.sav", clamped to their ranges; keeps every value when the file is
    // missing or broken or does not begin with an options record.
    void Load();
    // Writes the record alone to "options.sav"; an earlier file stays whole unless the new one was written
    // completely. A failure goes to the game system's log; false then.
    bool Save() const;

    // The game choice of the first `ScenarioOptionsStreamer` among the stream's objects, checked like Load's
    // values; false, changing nothing, when the stream holds none.
    bool CopyFromStream(const QN_Util::ObjectStream& stream);
    // Reads an object-stream file (a saved game) and applies CopyFromStream; false when it cannot be read.
    bool LoadFromFile(const QN_Util::String& path);
    // Adds a companion holding the game choice to the stream being built.
    bool WriteScenarioOptions(QN_Util::ObjectStream& stream) const;

    // File names of the current choice, by game type and saved-game flag; empty for an unknown game type.
    QN_Util::String GetScenarioFolder() const;
    QN_Util::String GetScenarioPath() const;
    QN_Util::String GetSaveFolder() const;
    QN_Util::String GetSavePath() const;
    const char* GetFileMask() const;

    std::int32_t GetGameSpeed() const { return gameSpeed; }
    std::int32_t GetTimeLimitIndex() const { return timeLimitChoice; }
    void SetTimerChoice1(std::uint32_t ms);
    void SetTimerChoice2(std::uint32_t ms);
    void SetTimerChoice3(std::uint32_t ms);

    std::int32_t version;
    QN_Util::String playerName;
    QN_Util::String hostAddress;
    float soldierViewRange;
    bool highResTextures;
    bool showTrees;
    bool showGroupMarkers;
    bool showOrderMarkers;
    bool showWeatherGlobe;
    bool showGroupRing;
    bool showJumpMap;
    std::int32_t jumpMapRotation;
    bool showMessagePanel;
    bool interfaceHidden;
    bool showOrdersMenu;
    std::int32_t cameraMinHeight;
    std::int32_t cameraMaxHeight;
    bool ordersWhilePaused;
    bool autoPause;
    std::int32_t autoPauseInterval;
    bool musicOn;
    bool vehicleSounds;
    std::int32_t ambience;
    bool germanVoicesNative;
    bool frenchVoicesNative;
    std::int32_t localSide;
    std::array<std::int32_t, 2> scoreHandicap;
    std::int32_t timeLimitChoice;
    bool fixedMorale;
    bool noSoldierVariation;
    bool allEnemiesVisible;
    bool announceEndCountdown;
    std::int32_t gameType;
    std::int32_t accuracyLevel;
    bool isSavedGame;
    std::int32_t gameSpeed;
    QN_Util::String scenarioName;
    QN_Util::String selectedFileName;
    QN_Util::String saveName;
    std::uint32_t lineStrikeDelay;
    std::uint32_t barrageDelay;
    std::uint32_t smokeDelay;

    // Every streamed field, in stream order (see StreamFields.h).
    template <class Fields, class Record>
    static void StreamFields(Fields& fields, Record& record);

private:
    // Load's rules for the values of a stored record.
    void TakeClamped(const AIOptionsC& stored);
};

// The one options record: start-up creates it and installs it here, and holds a reference of its own while it is
// installed; empty until then.
inline QN_Util::Installed<AIOptionsC, QN_Util::RefPtr<AIOptionsC>> TheOptions;

int RegisterClass_AIOptionsC();

} // namespace QN_AI
