#include "tools/datakit/sounds/GameSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>

namespace datakit {
namespace {

constexpr std::int32_t kMsPerSecond = 1000;
constexpr float kFullScale = 32767.0f;

// The menu music: a short tune of tones that loops.
PcmSound MenuMusic() {
    constexpr std::array<float, 8> kTune = {262.0f, 330.0f, 392.0f, 523.0f, 392.0f, 330.0f, 294.0f, 247.0f};
    constexpr std::int32_t kNoteMs = 400;
    std::vector<float> mix;
    std::int32_t at = 0;
    for (const float note : kTune) {
        MixIn(mix, Sine(note, kNoteMs, 0.3f), at);
        MixIn(mix, Sine(note / 2.0f, kNoteMs, 0.2f), at);
        at += SamplesFor(kNoteMs);
    }
    return ToPcm(mix);
}

// A bed of whole periods over the loop's length, so that the loop's end meets its start without a step.
std::vector<float> LoopBed(std::int32_t loopMs, std::initializer_list<std::pair<float, float>> partials) {
    std::vector<float> mix(static_cast<std::size_t>(SamplesFor(loopMs)), 0.0f);
    const float seconds = static_cast<float>(loopMs) / kMsPerSecond;
    for (const auto& [hertz, level] : partials) {
        const float whole = std::round(hertz * seconds) / seconds;
        for (std::size_t i = 0; i < mix.size(); ++i) {
            mix[i] +=
                level * std::sin(2.0f * std::numbers::pi_v<float> * whole * static_cast<float>(i) / kGameSoundRate);
        }
    }
    return mix;
}

// Birdsong: phrases of quick rising and falling notes, a trill and a two-note call, all ending inside the loop.
PcmSound Birds() {
    constexpr std::int32_t kLoopMs = 6000;
    std::vector<float> mix(static_cast<std::size_t>(SamplesFor(kLoopMs)), 0.0f);
    struct Phrase {
        std::int32_t atMs;
        float hertz;
        std::int32_t notes;
        std::int32_t noteMs;
    };
    constexpr std::array<Phrase, 6> kPhrases = {{
        {200, 2600.0f, 4, 70},
        {1100, 3400.0f, 10, 35},
        {2300, 2200.0f, 2, 180},
        {3000, 2900.0f, 5, 60},
        {4100, 3800.0f, 8, 40},
        {4900, 2400.0f, 2, 200},
    }};
    for (const Phrase& phrase : kPhrases) {
        for (std::int32_t n = 0; n < phrase.notes; ++n) {
            const float pitch = phrase.hertz * (1.0f + 0.06f * static_cast<float>(n % 3));
            const bool rising = n % 2 == 0;
            MixIn(mix, Chirp(rising ? pitch : pitch * 1.3f, rising ? pitch * 1.3f : pitch, phrase.noteMs, 0.22f),
                  SamplesFor(phrase.atMs + n * (phrase.noteMs + 15)));
        }
    }
    return ToPcm(mix);
}

// Far-off fighting under a low rumble: single shots, a machine-gun burst and the thump of a shell, each dying away
// inside the loop.
PcmSound DistantGunfire() {
    constexpr std::int32_t kLoopMs = 6000;
    Noise noise;
    std::vector<float> mix = LoopBed(kLoopMs, {{31.0f, 0.03f}, {47.0f, 0.02f}});
    for (const std::int32_t ms : {300, 1900, 2050, 4400}) {
        MixIn(mix, Bang(noise, 300, 0.35f, 0.9f), SamplesFor(ms));
    }
    for (std::int32_t shot = 0; shot < 7; ++shot) {
        MixIn(mix, Bang(noise, 120, 0.2f, 0.92f), SamplesFor(3000 + 110 * shot));
    }
    MixIn(mix, Bang(noise, 900, 0.5f, 0.98f), SamplesFor(900));
    return ToPcm(mix);
}

// A short dry click: a tick of noise over a quickly damped knock.
PcmSound Click() {
    constexpr std::int32_t kClickMs = 25;
    Noise noise;
    std::vector<float> mix(static_cast<std::size_t>(SamplesFor(kClickMs)), 0.0f);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float t = static_cast<float>(i) / kGameSoundRate;
        const float knock = std::sin(2.0f * std::numbers::pi_v<float> * 1400.0f * t) * std::exp(-t * 400.0f);
        mix[i] = 0.6f * knock + 0.4f * noise.Next() * std::exp(-t * 1500.0f);
    }
    mix.back() = 0.0f;
    return ToPcm(mix);
}

PcmSound Rifle() {
    Noise noise;
    return ToPcm(Bang(noise, 300, 0.9f, 0.3f));
}

PcmSound MachineGun() {
    Noise noise;
    std::vector<float> mix;
    for (std::int32_t shot = 0; shot < 6; ++shot) {
        MixIn(mix, Bang(noise, 90, 0.8f, 0.3f), SamplesFor(100 * shot));
    }
    return ToPcm(mix);
}

PcmSound Explosion() {
    Noise noise;
    return ToPcm(Bang(noise, 1200, 1.0f, 0.95f));
}

PcmSound Static() {
    Noise noise;
    return ToPcm(Bang(noise, 150, 0.5f, 0.0f));
}

// A steady engine hum, whole periods long so that it loops without a step.
PcmSound EngineLoop() {
    std::vector<float> mix = Sine(49.0f, 1000, 0.4f);
    MixIn(mix, Sine(98.0f, 1000, 0.2f), 0);
    return ToPcm(mix);
}

// A voice line: syllables of a pitch that tells the nation and a number of syllables that tells the line.
PcmSound VoiceLine(float pitch, std::int32_t syllables) {
    std::vector<float> mix;
    for (std::int32_t s = 0; s < syllables; ++s) {
        const float rise = 1.0f + 0.1f * static_cast<float>(s % 3);
        MixIn(mix, Chirp(pitch * rise, pitch * rise * 0.8f, 160, 0.4f), SamplesFor(200 * s));
        MixIn(mix, Chirp(pitch * rise * 3.0f, pitch * rise * 2.5f, 160, 0.15f), SamplesFor(200 * s));
    }
    return ToPcm(mix);
}

struct NationVoice {
    std::string_view folder;
    float pitch;
};

constexpr std::array<NationVoice, 7> kVoices = {
    NationVoice{"amr", 140.0f}, {"brit", 160.0f}, {"can", 180.0f},   {"fr", 200.0f},
    {"freng", 210.0f},          {"ger", 120.0f},  {"gereng", 130.0f}};
// The first lines of the spoken cues, of the single-line cues and of the later cues.
constexpr std::array<std::int32_t, 5> kVoiceIds = {1000, 1001, 1002, 1100, 1200};

} // namespace

PcmSound ToneSound(std::int32_t hertz, std::int32_t milliseconds, std::int16_t amplitude) {
    return ToPcm(Sine(static_cast<float>(hertz), milliseconds, static_cast<float>(amplitude) / kFullScale));
}

std::vector<SoundFileSample> SampleSoundFiles() {
    std::vector<SoundFileSample> files{
        {"data/music/music0.wav", WavFile(MenuMusic())},
        {"data/music/birds.wav", WavFile(Birds())},
        {"data/music/amb_gunshotsnobirds(lower).wav", WavFile(DistantGunfire())},
        {"data/effects/snd001.wav", WavFile(Rifle())},
        {"data/effects/snd002.wav", WavFile(MachineGun())},
        {"data/effects/snd003.wav", WavFile(Explosion())},
        {"data/effects/snd004.wav", WavFile(EngineLoop())},
        {"data/effects/clickd.wav", WavFile(ToneSound(1800, 30, 12000))},
        {"data/effects/clicka.wav", WavFile(ToneSound(1200, 30, 12000))},
        {"data/effects/clickc.wav", WavFile(ToneSound(1500, 30, 12000))},
        {"data/effects/clickf.wav", WavFile(Click())},
        {"data/effects/highbeep.wav", WavFile(ToneSound(3000, 60, 8000))},
        {"data/effects/quickstatic.wav", WavFile(Static())},
    };
    for (std::int32_t test = 0; test < 5; ++test) {
        files.push_back(
            {"data/effects/test" + std::to_string(test) + ".wav", WavFile(ToneSound(440 + 110 * test, 300, 12000))});
    }
    for (const NationVoice& voice : kVoices) {
        for (std::size_t line = 0; line < kVoiceIds.size(); ++line) {
            files.push_back(
                {"data/effects/voice/" + std::string(voice.folder) + "/" + std::to_string(kVoiceIds[line]) + ".wav",
                 WavFile(VoiceLine(voice.pitch, static_cast<std::int32_t>(line) + 2))});
        }
    }
    return files;
}

} // namespace datakit
