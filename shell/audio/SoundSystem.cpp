/*
 * Plays battle effects and voices by turning an id and a nation into a file name, and a world
 * position into a distance and a pan, all handed to the audio layer's channel functions. A random
 * cue first picks an id from its variant group and then takes the same path. Without a running
 * battle, starting a sound yields no channel before the id is even looked at. Resuming picks music
 * or ambience by the current screen and the options.
 */
#include "shell/audio/SoundSystem.h"

#include "gamedata/AIOptionsC.h"
#include "shell/audio/Audio.h"
#include "shell/audio/SoundScene.h"
#include "shell/audio/SoundVariantTable.h"
#include "shell/base/SharedState.h"
#include "util/VectorAngles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string_view>

namespace shell {
namespace {

constexpr std::int32_t kFrenchNation = 3;
constexpr std::int32_t kGermanNation = 4;
// Indexed by nation, so the order must match the constants above: 3 is Fr and 4 is Ger.
constexpr std::array<std::string_view, 5> kNationFolders = {"Amr", "Brit", "Can", "Fr", "Ger"};
constexpr std::string_view kEnglishVoices = "Eng";

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
constexpr float kSixteenthTurn = 0.39269903f;
// The pan of each pair of sixteenths, from straight ahead round to the right: 0-1 ahead, 3-5 a quarter turn, 7-9
// behind, 11-13 the other quarter turn.
constexpr std::array<std::int32_t, 9> kSectorPans = {0, 500, 1000, 500, 0, -500, -1000, -500, 0};

constexpr const char* kBirdsAmbience = "birds.wav";
constexpr const char* kGunfireAmbience = "amb_gunshotsnobirds(lower).wav";
constexpr std::int32_t kBirdsSetting = 0;
constexpr std::int32_t kGunfireSetting = 1;

// Which of a cue's variants plays is this machine's own business: the draw stays off the lock-step generators, so
// an acknowledgement only the ordering machine plays moves nothing the other machine must match.
std::uint32_t NextVariantDraw() {
    // Default-seeded and kept between calls, so each run of the program draws the same sequence.
    static std::minstd_rand generator;
    return static_cast<std::uint32_t>(generator());
}

bool BattleRunning() {
    const SoundScene* scene = soundScene.Get();
    return scene != nullptr && scene->BattleRunning();
}

engine::Vector3 CameraPosition() {
    const SoundScene* scene = soundScene.Get();
    return scene != nullptr ? scene->CameraPosition() : engine::Vector3{0.0f, 0.0f, 0.0f};
}

float CameraYaw() {
    const SoundScene* scene = soundScene.Get();
    return scene != nullptr ? scene->CameraYaw() : 0.0f;
}

std::int32_t Truncated(float value) {
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::string> SoundSystem::SoundFileName(std::int32_t id, std::int32_t nation) {
    if (id < kFirstSoundId || id > kLastSoundId) {
        return std::nullopt;
    }
    // Effects ignore the nation. Their ids stay below 1000, so three digits fill the buffer
    // exactly: 7 gives Snd007.wav.
    if (id < kFirstVoiceId) {
        char name[sizeof "Snd000.wav"];
        std::snprintf(name, sizeof name, "Snd%03d.wav", id);
        return std::string(name);
    }
    if (nation < 0 || nation >= static_cast<std::int32_t>(kNationFolders.size())) {
        return std::nullopt;
    }
    std::string folder(kNationFolders[nation]);
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    const bool native = options != nullptr && ((nation == kFrenchNation && options->frenchVoicesNative) ||
                                               (nation == kGermanNation && options->germanVoicesNative));
    // Missing options count as not native: id 1000 for nation 4 then gives Voice\GerEng\1000.wav,
    // while nation 1 gives Voice\Brit\1000.wav.
    if ((nation == kFrenchNation || nation == kGermanNation) && !native) {
        folder += kEnglishVoices;
    }
    // Below the effects folder, so without the leading separator the name would otherwise start with.
    return "Voice\\" + folder + "\\" + std::to_string(id) + ".wav";
}

std::int32_t SoundSystem::PlaySoundAt(std::int32_t id, const engine::Vector3& position, bool loop, bool takeOldest,
                                      std::int32_t nation) {
    if (!BattleRunning()) {
        return kNoChannel;
    }
    const std::optional<std::string> name = SoundFileName(id, nation);
    if (!name) {
        return kInvalidSound;
    }
    return play_wav_at(*name, DistanceFromCamera(position), GetPan(position), loop, takeOldest);
}

std::int32_t SoundSystem::PlayRandomSound(std::int32_t group, std::int32_t nation, const engine::Vector3& position,
                                          bool loop) {
    if (!BattleRunning()) {
        return kNoChannel;
    }
    const std::uint32_t draw = NextVariantDraw();
    const std::optional<SoundVariants> variants = SoundVariantGroup(group);
    if (!variants) {
        return kInvalidSound;
    }
    // Group 1 holds 1000, 1001 and 1002, so a draw of 5 plays 1002 (5 % 3 = 2). Group 0 gives id
    // 0, which PlaySoundAt answers with kInvalidSound.
    return PlaySoundAt((*variants)[draw % kSoundVariants], position, loop, true, nation);
}

std::int32_t SoundSystem::UpdatePositional(std::int32_t channel, const engine::Vector3& position, bool keepPlaying) {
    return update_channel_at(channel, DistanceFromCamera(position), GetPan(position), keepPlaying);
}

std::int32_t SoundSystem::StopSound(std::int32_t channel) {
    return stop_channel(channel);
}

bool SoundSystem::IsPlaying(std::int32_t channel) const {
    // The bounds reject kInvalidSound and kNoChannel, so a play call's result can be passed in
    // unchecked.
    return channel >= 0 && channel < kNoChannel && is_channel_playing(channel);
}

void SoundSystem::PauseAudio() {
    stop_music();
    reset_channels();
}

void SoundSystem::ResumeAudio() {
    stop_music();
    if (is_music_playing()) {
        return;
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    if (ScreenState == kBattleScreen) {
        // An ambience setting other than these two starts nothing; musicOn counts only outside the
        // battle screen.
        if (options->ambience == kBirdsSetting) {
            play_music(kBirdsAmbience);
        } else if (options->ambience == kGunfireSetting) {
            play_music(kGunfireAmbience);
        }
    } else if (options->musicOn) {
        play_music(kMenuMusic);
    }
}

std::int32_t SoundSystem::GetPan(const engine::Vector3& position) const {
    const engine::Vector3 camera = CameraPosition();
    const engine::Vector3 toCamera{camera.x - position.x, camera.y - position.y, camera.z - position.z};
    float angle = CameraYaw() - QN_Util::VectorYaw(toCamera);
    // With both yaws within one turn the difference lies between minus one and plus one turn, so a
    // single correction brings it into range.
    if (angle < 0.0f) {
        angle += kTurn;
    } else if (angle >= kTurn) {
        angle -= kTurn;
    }
    // A quarter turn, 1.5708, is sector 4; (4 + 1) / 2 = 2.5 floors to entry 2, a pan of 1000.
    // Just under a full turn is nearly sector 16 and gives entry 8, the same 0 as entry 0.
    const float sector = angle / kSixteenthTurn;
    // Sector values below 1 are the first entry; each further pair of sixteenths the next.
    const auto entry = static_cast<std::size_t>(std::floor((sector + 1.0f) / 2.0f));
    return kSectorPans[std::min(entry, kSectorPans.size() - 1)];
}

std::int32_t SoundSystem::DistanceFromCamera(const engine::Vector3& position) const {
    const engine::Vector3 camera = CameraPosition();
    // Both coordinates are truncated before subtracting: camera (10.9, 5.2) and position (3.1,
    // 20.8) in x and z give 10 - 3 = 7 and |5 - 20| = 15, so the distance is 15.
    const std::int32_t dx = std::abs(Truncated(camera.x) - Truncated(position.x));
    const std::int32_t dz = std::abs(Truncated(camera.z) - Truncated(position.z));
    return std::max(dx, dz);
}

} // namespace shell
