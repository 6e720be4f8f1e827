#include "tools/datakit/films/FilmScenes.h"

#include "tools/datakit/painting/NormandyScene.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/painting/ProceduralNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace datakit {
namespace {

// The landscape is this much larger than the film each way, so that the view can travel over it.
constexpr float kLandOversize = 1.3f;
// Where the painted landscape's horizon lies, down from its top (0-1).
constexpr float kLandHorizon = 0.46f;
constexpr std::uint32_t kOvercast = 0x8C8C88;
constexpr std::uint32_t kDarkSmoke = 0x2C2A28;
constexpr std::uint32_t kPaleSmoke = 0x9A968E;
constexpr std::uint32_t kPlaneGrey = 0x34383C;
// The titles fade in over this part of the film.
constexpr float kTitleFadeStart = 0.12f;
constexpr float kTitleFadeLength = 0.3f;

struct SideLook {
    std::uint32_t uniform;
    std::uint32_t helmet;
    std::uint32_t tank;
};
// Olive drab and khaki against field grey.
constexpr SideLook kAlliedLook{0x6E6840, 0x4B5320, 0x4A5030};
constexpr SideLook kGermanLook{0x5E6458, 0x3E4244, 0x5C5E56};

const SideLook& LookOf(FilmSide side) {
    return side == FilmSide::Allied ? kAlliedLook : kGermanLook;
}

FilmSide OtherSide(FilmSide side) {
    return side == FilmSide::Allied ? FilmSide::German : FilmSide::Allied;
}

float Fraction(float value) {
    return value - std::floor(value);
}

// Where the view of the landscape lies: its centre (0-1 of the landscape each way) and its width (0-1 of the
// landscape's).
struct Shot {
    float centreU;
    float centreV;
    float span;
};

// The view's move over the whole film, from the first shot to the last; each keeps the view inside the landscape
// (a centre at least half the span from either edge).
std::array<Shot, 2> MoveOf(FilmScene scene) {
    switch (scene) {
        case FilmScene::Flight:
            return {{{0.5f, 0.5f, 0.96f}, {0.58f, 0.6f, 0.7f}}};
        case FilmScene::Bombers:
            return {{{0.61f, 0.5f, 0.76f}, {0.39f, 0.5f, 0.76f}}};
        case FilmScene::Victory:
            return {{{0.4f, 0.56f, 0.8f}, {0.58f, 0.54f, 0.74f}}};
        case FilmScene::Draw:
            return {{{0.44f, 0.56f, 0.8f}, {0.56f, 0.56f, 0.8f}}};
        case FilmScene::Defeat:
            break;
    }
    return {{{0.56f, 0.6f, 0.82f}, {0.46f, 0.6f, 0.7f}}};
}

// The view of the landscape in one frame: which landscape pixel lies at the frame's corner and how many frame pixels
// one landscape pixel spans.
struct View {
    float left;
    float top;
    float scale;

    float ToX(float landX) const { return (landX - left) * scale; }
    float ToY(float landY) const { return (landY - top) * scale; }
};

View ViewAt(const Picture& land, const FilmPlan& plan, float progress) {
    const std::array<Shot, 2> move = MoveOf(plan.scene);
    // At an even pace, so that every frame shows the view moved on; the German side's films the other way.
    const float t = plan.side == FilmSide::Allied ? progress : 1.0f - progress;
    const auto along = [t](float from, float to) { return from + (to - from) * t; };
    const auto landWidth = static_cast<float>(land.Width());
    const auto landHeight = static_cast<float>(land.Height());
    const float viewWidth = along(move[0].span, move[1].span) * landWidth;
    const float viewHeight = viewWidth * static_cast<float>(plan.height) / static_cast<float>(plan.width);
    const float left = std::clamp(along(move[0].centreU, move[1].centreU) * landWidth - viewWidth / 2.0f, 0.0f,
                                  std::max(landWidth - viewWidth, 0.0f));
    const float top = std::clamp(along(move[0].centreV, move[1].centreV) * landHeight - viewHeight / 2.0f, 0.0f,
                                 std::max(landHeight - viewHeight, 0.0f));
    return {left, top, static_cast<float>(plan.width) / viewWidth};
}

// `from` moved `weight` 256ths of the way to `to`, channel by channel: the frames' many blends done in integers.
std::uint32_t Mix(std::uint32_t from, std::uint32_t to, std::uint32_t weight) {
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t redBlue = ((from & 0xFF00FFu) * keep + (to & 0xFF00FFu) * weight) >> 8 & 0xFF00FFu;
    const std::uint32_t green = ((from & 0x00FF00u) * keep + (to & 0x00FF00u) * weight) >> 8 & 0x00FF00u;
    return redBlue | green;
}

std::uint32_t WeightOf(float alpha) {
    return static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 256.0f);
}

// Where a frame pixel's row or column falls between two of the landscape's: the nearer-to-the-origin one, the other
// and how far (in 256ths) towards the other.
struct Between {
    std::int32_t first;
    std::int32_t second;
    std::uint32_t weight;
};

std::vector<Between> SpansOf(std::int32_t count, float origin, float scale, std::int32_t last) {
    std::vector<Between> spans(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        const float at =
            std::clamp(origin + (static_cast<float>(k) + 0.5f) / scale - 0.5f, 0.0f, static_cast<float>(last));
        const auto first = static_cast<std::int32_t>(at);
        spans[static_cast<std::size_t>(k)] = {first, std::min(first + 1, last),
                                              WeightOf(at - static_cast<float>(first))};
    }
    return spans;
}

// The view of the landscape over the whole frame, each frame pixel blended from the four landscape pixels around
// the point it shows.
void PaintView(Picture& frame, const Picture& land, const View& view) {
    const std::int32_t width = frame.Width();
    const std::int32_t height = frame.Height();
    const std::vector<Between> columns = SpansOf(width, view.left, view.scale, land.Width() - 1);
    const std::vector<Between> rows = SpansOf(height, view.top, view.scale, land.Height() - 1);
    const std::uint32_t* pixels = land.Pixels().data();
    const auto stride = static_cast<std::size_t>(land.Width());
    for (std::int32_t y = 0; y < height; ++y) {
        const Between& row = rows[static_cast<std::size_t>(y)];
        const std::uint32_t* upper = pixels + static_cast<std::size_t>(row.first) * stride;
        const std::uint32_t* lower = pixels + static_cast<std::size_t>(row.second) * stride;
        for (std::int32_t x = 0; x < width; ++x) {
            const Between& column = columns[static_cast<std::size_t>(x)];
            const auto left = static_cast<std::size_t>(column.first);
            const auto right = static_cast<std::size_t>(column.second);
            frame.Set(x, y,
                      Mix(Mix(upper[left], upper[right], column.weight), Mix(lower[left], lower[right], column.weight),
                          row.weight));
        }
    }
}

// A disc laid over the picture, `alpha` at its middle; a soft one thins out towards its edge, as smoke or a glow.
void BlendDisc(Picture& picture, float centreX, float centreY, float radius, std::uint32_t colour, float alpha,
               bool soft) {
    const auto top = std::max(static_cast<std::int32_t>(std::floor(centreY - radius)), 0);
    const auto bottom = std::min(static_cast<std::int32_t>(std::ceil(centreY + radius)), picture.Height() - 1);
    const auto left = std::max(static_cast<std::int32_t>(std::floor(centreX - radius)), 0);
    const auto right = std::min(static_cast<std::int32_t>(std::ceil(centreX + radius)), picture.Width() - 1);
    const float outer = (radius + 0.5f) * (radius + 0.5f);
    const float inner = std::max(radius - 0.5f, 0.0f) * std::max(radius - 0.5f, 0.0f);
    const float squared = std::max(radius * radius, 0.25f);
    for (std::int32_t y = top; y <= bottom; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - centreY;
        for (std::int32_t x = left; x <= right; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centreX;
            const float distance = dx * dx + dy * dy;
            if (distance >= outer) {
                continue;
            }
            // Soft discs thin out towards their edge; hard ones blend only their rim.
            const float rim = distance > inner ? radius + 0.5f - std::sqrt(distance) : 1.0f;
            const float falloff = soft ? std::max(1.0f - distance / squared, 0.0f) : 1.0f;
            picture.Set(x, y, Mix(picture.At(x, y), colour, WeightOf(alpha * std::min(rim, 1.0f) * falloff)));
        }
    }
}

void FillBox(Picture& picture, float left, float top, float right, float bottom, std::uint32_t colour) {
    picture.Fill(
        static_cast<std::int32_t>(std::lround(left)), static_cast<std::int32_t>(std::lround(top)),
        std::max(static_cast<std::int32_t>(std::lround(right)), static_cast<std::int32_t>(std::lround(left)) + 1),
        std::max(static_cast<std::int32_t>(std::lround(bottom)), static_cast<std::int32_t>(std::lround(top)) + 1),
        colour);
}

// A column of smoke from a fire at (x, y) in frame pixels: puffs that rise `rise` pixels, drift `drift` pixels
// with the wind and swell to `size` pixels across while they thin out, one after the other.
struct Smoke {
    float x;
    float y;
    float rise;
    float drift;
    float size;
    std::uint32_t near;
    std::uint32_t far;
    float density;
};

void PaintSmoke(Picture& frame, const Smoke& smoke, float seconds) {
    constexpr std::int32_t kPuffs = 14;
    constexpr float kPuffsPerSecond = 0.3f;
    // The oldest puffs, highest up, first: the newer ones cover them.
    std::array<float, kPuffs> ages{};
    for (std::int32_t puff = 0; puff < kPuffs; ++puff) {
        ages[static_cast<std::size_t>(puff)] =
            Fraction(static_cast<float>(puff) / static_cast<float>(kPuffs) + seconds * kPuffsPerSecond);
    }
    std::sort(ages.begin(), ages.end(), std::greater<>());
    for (const float age : ages) {
        const float sway = std::sin(age * 9.0f + seconds) * smoke.size * 0.08f;
        const float x = smoke.x + smoke.drift * age * age + sway;
        const float y = smoke.y - smoke.rise * age;
        const float radius = smoke.size * (0.18f + 0.5f * age);
        const float alpha = smoke.density * (1.0f - age) * std::min(1.0f, age * 8.0f + 0.2f);
        BlendDisc(frame, x, y, radius, BlendColour(smoke.near, smoke.far, age), alpha, true);
    }
}

// A plane seen from below as it flies to the left, its nose at (x, y), `length` pixels long; a bomber has four
// engines on its wider wings.
void PaintPlane(Picture& frame, float x, float y, float length, bool bomber) {
    const float body = std::max(1.0f, length / 9.0f);
    const float halfSpan = length * (bomber ? 0.32f : 0.24f);
    const float chord = length * (bomber ? 0.16f : 0.14f);
    FillBox(frame, x + body / 2.0f, y - body / 2.0f, x + length, y + body / 2.0f, kPlaneGrey);
    BlendDisc(frame, x + body / 2.0f, y, body / 2.0f, kPlaneGrey, 1.0f, false);
    const auto rows = static_cast<std::int32_t>(std::ceil(halfSpan));
    for (std::int32_t row = -rows; row <= rows; ++row) {
        const float sweep = std::abs(static_cast<float>(row)) * 0.35f;
        const float wingLeft = x + length * 0.3f + sweep;
        FillBox(frame, wingLeft, y + static_cast<float>(row), wingLeft + chord, y + static_cast<float>(row) + 1.0f,
                kPlaneGrey);
        if (std::abs(row) <= rows * 2 / 5) {
            const float tailLeft = x + length * 0.84f + sweep;
            FillBox(frame, tailLeft, y + static_cast<float>(row), tailLeft + chord * 0.6f,
                    y + static_cast<float>(row) + 1.0f, kPlaneGrey);
        }
    }
    if (bomber) {
        for (const float out : {-0.8f, -0.45f, 0.45f, 0.8f}) {
            const float engineY = y + halfSpan * out;
            BlendDisc(frame, x + length * 0.28f + std::abs(halfSpan * out) * 0.35f, engineY, body * 0.55f, 0x202428,
                      1.0f, false);
        }
    }
}

// Planes crossing the sky from right to left in a V: `count` of them, the whole crossing taking `crossing` seconds.
void PaintFormation(Picture& frame, float seconds, std::int32_t count, bool bombers, float crossing) {
    const auto width = static_cast<float>(frame.Width());
    const auto height = static_cast<float>(frame.Height());
    const float length = width * (bombers ? 0.11f : 0.07f);
    const float lead = width + length - (width + 4.0f * length) * seconds / crossing;
    for (std::int32_t plane = 0; plane < count; ++plane) {
        const auto rank = static_cast<float>((plane + 1) / 2);
        const float side = plane % 2 == 0 ? 1.0f : -1.0f;
        PaintPlane(frame, lead + rank * length * 1.1f, height * 0.16f + side * rank * length * 0.45f, length, bombers);
    }
}

// A man `height` pixels tall standing at (x, foot), facing right; `stride` -1 to 1 swings his legs as he walks.
void PaintSoldier(Picture& frame, float x, float foot, float height, const SideLook& look, float stride) {
    const float width = height * 0.26f;
    const float hip = foot - height * 0.46f;
    const float legWidth = std::max(1.0f, width * 0.42f);
    const std::uint32_t trousers = ShadeColour(look.uniform, 0.8f);
    for (const float swing : {stride, -stride}) {
        const float legX = x + swing * width * 0.6f - legWidth / 2.0f;
        FillBox(frame, legX, hip, legX + legWidth, foot, trousers);
    }
    FillBox(frame, x - width / 2.0f, foot - height * 0.8f, x + width / 2.0f, hip + 1.0f, look.uniform);
    // The pack on his back and the rifle held across him.
    FillBox(frame, x - width * 0.85f, foot - height * 0.78f, x - width * 0.45f, foot - height * 0.55f,
            ShadeColour(look.uniform, 0.65f));
    const float rifle = std::max(1.0f, height * 0.025f);
    for (std::int32_t step = 0; step <= 6; ++step) {
        const float along = static_cast<float>(step) / 6.0f;
        FillBox(frame, x + width * (0.1f + 0.9f * along), foot - height * (0.5f + 0.4f * along),
                x + width * (0.1f + 0.9f * along) + rifle, foot - height * (0.5f + 0.4f * along) + rifle, 0x2E2418);
    }
    FillBox(frame, x - width * 0.3f, foot - height * 0.88f, x + width * 0.3f, foot - height * 0.78f, 0xC89C78);
    BlendDisc(frame, x, foot - height * 0.88f, std::max(1.0f, height * 0.13f), look.helmet, 1.0f, false);
}

// The side's flag, in flag coordinates 0-1 across from the pole and down.
std::uint32_t FlagColour(FilmSide side, float u, float v) {
    if (side == FilmSide::Allied) {
        if (u < 0.4f && v < 0.54f) {
            const bool star = Fraction(u * 12.0f) < 0.4f && Fraction(v * 9.0f) < 0.4f;
            return star ? 0xF0F0EC : 0x2A3A78;
        }
        return static_cast<std::int32_t>(v * 13.0f) % 2 == 0 ? 0xB0303A : 0xF0F0EC;
    }
    // The cross of the German army on field grey.
    const float across = std::abs(u - 0.5f) * 1.6f;
    const float down = std::abs(v - 0.5f);
    const float arm = std::max(std::min(across, down), 0.0f);
    const float reach = std::max(across, down);
    if (arm < 0.08f && reach < 0.36f) {
        return 0x141414;
    }
    if (arm < 0.13f && reach < 0.41f) {
        return 0xEEEEE8;
    }
    return 0x707868;
}

// A flagpole with the side's flag `raised` (0-1) of the way up it, waving.
void PaintFlag(Picture& frame, float poleX, float poleTop, float poleBottom, float raised, FilmSide side,
               float seconds) {
    const float flagWidth = (poleBottom - poleTop) * 0.42f;
    const float flagHeight = flagWidth * 0.62f;
    const float pole = std::max(1.5f, flagWidth * 0.04f);
    FillBox(frame, poleX - pole, poleTop, poleX, poleBottom, 0xD8D2C0);
    FillBox(frame, poleX, poleTop, poleX + pole * 0.6f, poleBottom, 0x7C786C);
    BlendDisc(frame, poleX, poleTop, pole * 1.4f, 0xC8A848, 1.0f, false);
    const float top = poleBottom - flagHeight - raised * (poleBottom - flagHeight - poleTop - pole * 2.0f);
    const auto columns = static_cast<std::int32_t>(flagWidth);
    const auto rows = static_cast<std::int32_t>(flagHeight);
    for (std::int32_t column = 0; column < columns; ++column) {
        const float u = static_cast<float>(column) / flagWidth;
        const float phase = u * 7.0f - seconds * 7.0f;
        const float wave = std::sin(phase) * u * flagHeight * 0.1f;
        const float light = 0.85f + 0.2f * std::cos(phase);
        for (std::int32_t row = 0; row < rows; ++row) {
            const float v = static_cast<float>(row) / flagHeight;
            frame.Set(static_cast<std::int32_t>(poleX + pole) + column,
                      static_cast<std::int32_t>(std::lround(top + static_cast<float>(row) + wave)),
                      ShadeColour(FlagColour(side, u, v), light));
        }
    }
}

// The burnt-out wreck of the side's tank, `length` pixels long on the ground at (centre, base), its turret knocked
// askew, burning at its engine deck with black smoke going up.
void PaintWreck(Picture& frame, float centre, float base, float length, FilmSide side, float seconds) {
    const SideLook& look = LookOf(side);
    const std::uint32_t charred = BlendColour(look.tank, 0x1C1A18, 0.55f);
    const float half = length / 2.0f;
    const float fireX = centre + length * 0.3f;
    const float fireY = base - length * 0.27f;
    BlendDisc(frame, fireX, fireY, length * 0.9f, 0xE07020, 0.28f, true);
    FillBox(frame, centre - half, base - length * 0.13f, centre + half, base, 0x1A1816);
    for (std::int32_t wheel = 0; wheel < 5; ++wheel) {
        BlendDisc(frame, centre - half * 0.78f + static_cast<float>(wheel) * half * 0.39f, base - length * 0.065f,
                  length * 0.05f, 0x2C2A26, 1.0f, false);
    }
    FillGradient(frame,
                 {static_cast<std::int32_t>(centre - half * 0.96f), static_cast<std::int32_t>(base - length * 0.27f),
                  static_cast<std::int32_t>(centre + half * 0.96f), static_cast<std::int32_t>(base - length * 0.13f)},
                 ShadeColour(charred, 1.3f), charred);
    // The turret pushed back and down at one side, its gun hanging.
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(length * 0.12f); ++row) {
        const float tilt = static_cast<float>(row) * 0.25f;
        FillBox(frame, centre - length * 0.24f + tilt, base - length * 0.38f + static_cast<float>(row),
                centre + length * 0.1f + tilt, base - length * 0.38f + static_cast<float>(row) + 1.0f,
                ShadeColour(charred, 0.9f));
    }
    for (std::int32_t step = 0; step < static_cast<std::int32_t>(length * 0.4f); ++step) {
        const auto along = static_cast<float>(step);
        FillBox(frame, centre - length * 0.24f - along, base - length * 0.33f + along * 0.3f,
                centre - length * 0.24f - along + 1.0f,
                base - length * 0.33f + along * 0.3f + std::max(1.0f, length * 0.025f), 0x1E1C1A);
    }
    // The side's marking, scorched, on the hull.
    const float markX = centre - length * 0.1f;
    const float markY = base - length * 0.2f;
    if (side == FilmSide::Allied) {
        BlendDisc(frame, markX, markY, length * 0.05f, 0xC8C4B8, 0.6f, false);
    } else {
        FillBox(frame, markX - length * 0.05f, markY - length * 0.015f, markX + length * 0.05f, markY + length * 0.015f,
                0xC8C4B8);
        FillBox(frame, markX - length * 0.015f, markY - length * 0.05f, markX + length * 0.015f, markY + length * 0.05f,
                0xC8C4B8);
    }
    PaintSmoke(frame,
               {fireX, fireY - length * 0.2f, static_cast<float>(frame.Height()) * 0.8f, length * 1.2f, length * 0.9f,
                kDarkSmoke, 0x6A625C, 0.85f},
               seconds);
    // Flames that flicker: tongues of fire rising and falling each at its own pace.
    for (std::int32_t tongue = 0; tongue < 7; ++tongue) {
        const auto k = static_cast<float>(tongue);
        const float flicker = 0.55f + 0.45f * std::sin(seconds * (9.0f + k * 1.7f) + k * 2.1f);
        const float x = fireX + (k - 3.0f) * length * 0.035f;
        const float tall = length * 0.3f * flicker;
        for (std::int32_t layer = 0; layer < 4; ++layer) {
            const float up = static_cast<float>(layer) / 4.0f;
            BlendDisc(frame, x + std::sin(seconds * 5.0f + k + up * 3.0f) * length * 0.01f, fireY - tall * up,
                      length * 0.045f * (1.0f - up * 0.6f), BlendColour(0xFFE890, 0xD03010, up), 0.9f, false);
        }
    }
}

// Fire and smoke far off, beyond the hedges, fixed to the landscape.
void PaintFarSmoke(Picture& frame, const Picture& land, const View& view, float u, float seconds) {
    const auto landWidth = static_cast<float>(land.Width());
    const auto landHeight = static_cast<float>(land.Height());
    const float x = view.ToX(u * landWidth);
    const float y = view.ToY((kLandHorizon + 0.04f) * landHeight);
    BlendDisc(frame, x, y, landWidth * 0.012f * view.scale, 0xF08030, 0.8f, true);
    PaintSmoke(frame,
               {x, y, landHeight * 0.4f * view.scale, landWidth * 0.08f * view.scale, landWidth * 0.09f * view.scale,
                0x3C3834, kPaleSmoke, 0.7f},
               seconds);
}

// Men marching across the fields to the right, in two ranks; the nearer larger.
void PaintAdvance(Picture& frame, FilmSide side, std::int32_t men, float seconds) {
    const auto width = static_cast<float>(frame.Width());
    const auto height = static_cast<float>(frame.Height());
    for (std::int32_t man = 0; man < men; ++man) {
        const bool nearRank = man % 2 == 0;
        const float size = height * (nearRank ? 0.13f : 0.085f);
        const float speed = width * (nearRank ? 0.07f : 0.05f);
        const float start = width * (0.06f + 0.17f * static_cast<float>(man / 2)) - width * (nearRank ? 0.0f : 0.05f);
        const float x = start + speed * seconds;
        const float foot = height * (nearRank ? 0.9f : 0.76f) -
                           std::abs(std::sin(seconds * 6.0f + static_cast<float>(man))) * size * 0.03f;
        PaintSoldier(frame, x, foot, size, LookOf(side), std::sin(seconds * 6.0f + static_cast<float>(man)));
    }
}

// Two groups of men watching each other across the field, fixed to the landscape, each side at its own hedge.
void PaintStandoff(Picture& frame, const Picture& land, const View& view, FilmSide side) {
    const auto landWidth = static_cast<float>(land.Width());
    const auto landHeight = static_cast<float>(land.Height());
    for (std::int32_t man = 0; man < 3; ++man) {
        const auto k = static_cast<float>(man);
        PaintSoldier(frame, view.ToX(landWidth * (0.3f + 0.035f * k)), view.ToY(landHeight * (0.78f + 0.02f * k)),
                     landHeight * 0.1f * view.scale, LookOf(side), 0.0f);
        PaintSoldier(frame, view.ToX(landWidth * (0.66f + 0.03f * k)), view.ToY(landHeight * (0.64f + 0.01f * k)),
                     landHeight * 0.07f * view.scale, LookOf(OtherSide(side)), 0.0f);
    }
}

// Smoke drifting across the field with the wind, in front of the far hedges.
void PaintDriftingSmoke(Picture& frame, float seconds) {
    const auto width = static_cast<float>(frame.Width());
    const auto height = static_cast<float>(frame.Height());
    for (std::int32_t puff = 0; puff < 9; ++puff) {
        const auto k = static_cast<float>(puff);
        const float x = Fraction(k / 9.0f + seconds * 0.06f) * width * 1.4f - width * 0.2f;
        const float y = height * (0.56f + 0.05f * std::sin(k * 2.3f));
        BlendDisc(frame, x, y, width * (0.08f + 0.03f * std::sin(k * 1.3f)), kPaleSmoke, 0.45f, true);
    }
}

// Guns firing beyond the hills: a flash on the horizon now and then.
void PaintGunFlashes(Picture& frame, const Picture& land, const View& view, float seconds) {
    const auto landWidth = static_cast<float>(land.Width());
    const auto landHeight = static_cast<float>(land.Height());
    for (std::int32_t gun = 0; gun < 3; ++gun) {
        const auto k = static_cast<float>(gun);
        const float shot = Fraction(seconds * 0.8f + k * 0.37f);
        if (shot < 0.12f) {
            BlendDisc(frame, view.ToX(landWidth * (0.2f + 0.27f * k)), view.ToY(landHeight * (kLandHorizon - 0.03f)),
                      landWidth * 0.02f * view.scale, 0xFFE0A0, 0.8f * (1.0f - shot / 0.12f), true);
        }
    }
}

} // namespace

FilmPainter::FilmPainter(const FilmPlan& plan)
    : plan_(plan), titles_(plan),
      land_(static_cast<std::int32_t>(static_cast<float>(std::max(plan.width, 1)) * kLandOversize),
            static_cast<std::int32_t>(static_cast<float>(std::max(plan.height, 1)) * kLandOversize)) {
    PaintNormandyScene(land_, {0, 0, land_.Width(), land_.Height()}, plan.scene == FilmScene::Defeat);
    if (plan.scene == FilmScene::Draw) {
        for (std::int32_t y = 0; y < land_.Height(); ++y) {
            for (std::int32_t x = 0; x < land_.Width(); ++x) {
                land_.Set(x, y, BlendColour(land_.At(x, y), kOvercast, 0.3f));
            }
        }
    }
}

Picture FilmPainter::Frame(std::int32_t index) const {
    Picture frame(plan_.width, plan_.height);
    PaintFrame(index, frame);
    return frame;
}

void FilmPainter::PaintFrame(std::int32_t index, Picture& frame) const {
    const float progress =
        plan_.frameCount > 1 ? static_cast<float>(index) / static_cast<float>(plan_.frameCount - 1) : 0.0f;
    const float seconds = static_cast<float>(index) / static_cast<float>(std::max(plan_.framesPerSecond, 1));
    const View view = ViewAt(land_, plan_, progress);
    PaintView(frame, land_, view);
    const auto width = static_cast<float>(plan_.width);
    const auto height = static_cast<float>(plan_.height);
    switch (plan_.scene) {
        case FilmScene::Flight:
            PaintFarSmoke(frame, land_, view, 0.3f, seconds);
            PaintFormation(frame, seconds, 2, false, 2.0f);
            break;
        case FilmScene::Bombers:
            PaintFarSmoke(frame, land_, view, 0.5f, seconds);
            PaintGunFlashes(frame, land_, view, seconds);
            PaintFormation(frame, seconds, 5, true, 3.0f);
            break;
        case FilmScene::Victory:
            PaintFarSmoke(frame, land_, view, 0.7f, seconds);
            PaintAdvance(frame, plan_.side, plan_.major ? 8 : 4, seconds);
            PaintFlag(frame, width * 0.8f, height * 0.3f, height * 0.95f,
                      SmoothStep(progress / (plan_.major ? 0.7f : 1.0f)) * (plan_.major ? 1.0f : 0.75f), plan_.side,
                      seconds);
            if (plan_.major) {
                PaintFormation(frame, seconds, 3, false, 2.0f);
            }
            break;
        case FilmScene::Draw:
            PaintStandoff(frame, land_, view, plan_.side);
            PaintDriftingSmoke(frame, seconds);
            PaintGunFlashes(frame, land_, view, seconds);
            break;
        case FilmScene::Defeat:
            if (plan_.major) {
                PaintWreck(frame, width * 0.22f, height * 0.74f, width * 0.22f, plan_.side, seconds + 0.7f);
            }
            PaintWreck(frame, width * 0.6f, height * 0.93f, width * 0.42f, plan_.side, seconds);
            break;
    }
    // The titles fade in.
    titles_.Paint(frame, std::clamp((progress - kTitleFadeStart) / kTitleFadeLength, 0.0f, 1.0f));
}

} // namespace datakit
