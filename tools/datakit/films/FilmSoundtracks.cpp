/*
 * Builds a film's sound as one float mix, entirely from computed waves and noise. Wind is laid
 * first over the whole length, the plan's scene then chooses the engines, thumps, crackling or
 * horn calls added at fixed millisecond offsets, and the mix is finally cut to length, faded at
 * both ends and turned into PCM. One noise source feeds wind, guns, bangs and fire in turn, so
 * reordering those calls changes what the later ones draw.
 */
#include "tools/datakit/films/FilmSoundtracks.h"

#include "tools/datakit/sounds/SoundParts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace datakit {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr std::int32_t kSwellInMs = 60;
constexpr std::int32_t kDieAwayMs = 300;

float Seconds(std::size_t sample) {
    return static_cast<float>(sample) / static_cast<float>(kGameSoundRate);
}

// Wind over open ground: noise smoothed twice, gusting slowly.
std::vector<float> Wind(Noise& noise, std::size_t samples, float level) {
    std::vector<float> wave(samples);
    float low = 0.0f;
    float lower = 0.0f;
    for (std::size_t i = 0; i < samples; ++i) {
        // Each step closes 8% of the gap to its input, so quick changes are lost and slow ones
        // stay. The factor 6 below makes up for the loudness this takes away.
        low += (noise.Next() - low) * 0.08f;
        lower += (low - lower) * 0.08f;
        // Swings between 0.3 and 1.0, one gust in about 2.2 seconds.
        const float gust = 0.65f + 0.35f * std::sin(kTwoPi * 0.45f * Seconds(i) + 1.0f);
        wave[i] = level * 6.0f * gust * lower;
    }
    return wave;
}

// The drone of aero engines, two a little out of tune so that they beat, loudest at `loudest` (0-1 of the sound)
// when they pass overhead; `steady` keeps them at one level.
std::vector<float> Drone(std::size_t samples, float hertz, float level, float loudest, bool steady) {
    std::vector<float> wave(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        const float t = Seconds(i);
        const float along = static_cast<float>(i) / static_cast<float>(samples) - loudest;
        // A bell curve around the pass: with `loudest` at 0.45 the sound starts at exp(-0.45 *
        // 0.45 * 6), about 0.3 of its full level, and reaches 1 at 45% of its length.
        const float swell = steady ? 1.0f : std::exp(-along * along * 6.0f);
        // The second tone is 3.5% higher, so at 82 Hz the two beat nearly three times a second.
        // The weights 1, 1, 0.5 and 0.25 add up to the 2.75 divided out below, which keeps the sum
        // within -1 to 1.
        const float engines = std::sin(kTwoPi * hertz * t) + std::sin(kTwoPi * hertz * 1.035f * t) +
                              0.5f * std::sin(kTwoPi * hertz * 2.0f * t) + 0.25f * std::sin(kTwoPi * hertz * 3.02f * t);
        wave[i] = level * swell * engines / 2.75f;
    }
    return wave;
}

// Fire crackling: sharp ticks of noise at uneven times.
std::vector<float> Crackle(Noise& noise, std::size_t samples, float level) {
    std::vector<float> wave(samples, 0.0f);
    std::size_t at = 0;
    while (at < samples) {
        MixIn(wave, Bang(noise, 12, level * (0.5f + 0.5f * std::abs(noise.Next())), 0.1f),
              static_cast<std::int32_t>(at));
        // The fixed 25 ms keeps the loop moving on even when the noise gives 0.
        at += static_cast<std::size_t>(
            SamplesFor(25) + static_cast<std::int32_t>(std::abs(noise.Next()) * static_cast<float>(SamplesFor(90))));
    }
    wave.resize(samples);
    return wave;
}

// A horn's note: a tone rich in overtones that sounds in quickly, wavers a little and dies away.
std::vector<float> Horn(float hertz, std::int32_t milliseconds, float level) {
    std::vector<float> wave(static_cast<std::size_t>(SamplesFor(milliseconds)));
    const float attack = 0.03f;
    const float length = static_cast<float>(milliseconds) / 1000.0f;
    float phase = 0.0f;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const float t = Seconds(i);
        // The phase is summed step by step because the pitch wavers by 0.4%, 5.5 times a second:
        // taking it as pitch times t would make the wobble grow with time.
        phase += kTwoPi * hertz * (1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t)) / kGameSoundRate;
        float tone = 0.0f;
        for (std::int32_t overtone = 1; overtone <= 6; ++overtone) {
            tone += std::sin(phase * static_cast<float>(overtone)) / std::pow(static_cast<float>(overtone), 1.3f);
        }
        const float rise = std::min(t / attack, 1.0f);
        const float fall = std::clamp((length - t) / 0.08f, 0.0f, 1.0f);
        wave[i] = level * rise * fall * (0.85f + 0.15f * std::exp(-t * 6.0f)) * tone / 2.0f;
    }
    return wave;
}

struct Note {
    // Semitones above the call's first note.
    std::int32_t step;
    std::int32_t milliseconds;
};

// Notes played one after the other from `atMs`, each `root` Hz moved up by its step; a chord holds its notes
// together after the last.
void MixCall(std::vector<float>& mix, float root, std::int32_t atMs, std::initializer_list<Note> notes, float level) {
    std::int32_t ms = atMs;
    for (const Note& note : notes) {
        const float hertz = root * std::pow(2.0f, static_cast<float>(note.step) / 12.0f);
        // The extra 40 ms lets a note run into the next: its 80 ms fall is half done when the next
        // one starts.
        MixIn(mix, Horn(hertz, note.milliseconds + 40, level), SamplesFor(ms));
        ms += note.milliseconds;
    }
}

// Far-off guns: the thump of a shell now and then.
void MixDistantGuns(std::vector<float>& mix, Noise& noise, std::initializer_list<std::int32_t> atMs, float level) {
    for (const std::int32_t ms : atMs) {
        MixIn(mix, Bang(noise, 500, level, 0.985f), SamplesFor(ms));
    }
}

// Each side's calls in a key of its own.
float RootOf(FilmSide side) {
    return side == FilmSide::Allied ? 262.0f : 220.0f;
}

} // namespace

PcmSound FilmSoundtrack(const FilmPlan& plan) {
    // A negative frame count gives an empty sound, and a frame rate below 1 counts as 1, which
    // avoids dividing by zero.
    const std::size_t samples = static_cast<std::size_t>(std::max(plan.frameCount, 0)) *
                                static_cast<std::size_t>(kGameSoundRate / std::max(plan.framesPerSecond, 1));
    Noise noise;
    std::vector<float> mix = Wind(noise, samples, plan.scene == FilmScene::Draw ? 0.35f : 0.22f);
    const float root = RootOf(plan.side);
    switch (plan.scene) {
        case FilmScene::Flight:
            MixIn(mix, Drone(samples, 82.0f, 0.22f, 0.45f, false), 0);
            MixDistantGuns(mix, noise, {250, 1100, 1500}, 0.5f);
            break;
        case FilmScene::Bombers:
            MixIn(mix, Drone(samples, 68.0f, 0.4f, 0.55f, false), 0);
            MixDistantGuns(mix, noise, {700, 1000, 1350, 1600}, 0.6f);
            break;
        case FilmScene::Victory:
            if (plan.major) {
                MixCall(mix, root, 150, {{0, 120}, {4, 120}, {7, 120}, {12, 260}, {7, 120}, {12, 700}}, 0.32f);
                // With the Allied root these hold 330 Hz and 262 Hz under the call's final 524 Hz:
                // twelve steps above half the root is the root itself.
                MixCall(mix, root, 830, {{4, 700}}, 0.2f);
                MixCall(mix, root / 2.0f, 830, {{12, 700}}, 0.2f);
            } else {
                MixCall(mix, root, 200, {{0, 150}, {4, 150}, {7, 150}, {12, 900}}, 0.32f);
            }
            break;
        case FilmScene::Draw:
            MixDistantGuns(mix, noise, {300, 900, 1600}, 0.45f);
            MixCall(mix, root * 0.75f, 450, {{0, 450}, {7, 800}}, 0.2f);
            break;
        case FilmScene::Defeat:
            MixIn(mix, Crackle(noise, samples, 0.3f), 0);
            if (plan.major) {
                MixIn(mix, Bang(noise, 1200, 0.9f, 0.95f), 0);
            }
            MixCall(mix, root * (plan.major ? 0.5f : 0.75f), 350, {{7, 450}, {3, 450}, {0, 900}}, 0.26f);
            break;
    }
    mix.resize(samples, 0.0f);
    const std::size_t swellIn = static_cast<std::size_t>(SamplesFor(kSwellInMs));
    const std::size_t dieAway = static_cast<std::size_t>(SamplesFor(kDieAwayMs));
    for (std::size_t i = 0; i < samples; ++i) {
        const float in = std::min(1.0f, static_cast<float>(i) / static_cast<float>(swellIn));
        // 0 at the last sample, as `in` is at the first. In a film under 360 ms the two ramps
        // overlap and multiply. With no samples the loop is skipped, so samples - 1 never wraps
        // round.
        const float out = std::min(1.0f, static_cast<float>(samples - 1 - i) / static_cast<float>(dieAway));
        mix[i] *= in * out;
    }
    return ToPcm(mix);
}

} // namespace datakit
