#include "tools/datakit/films/FilmTitles.h"

#include "tools/datakit/painting/LabelFont.h"
#include "tools/datakit/painting/PictureShading.h"

#include <algorithm>
#include <cmath>

namespace datakit {
namespace {

constexpr std::uint32_t kTitleInk = 0xF4ECD0;
constexpr std::uint32_t kShadowInk = 0x000000;
constexpr float kShadowStrength = 0.8f;
// The rounding of the font's pixels: the ink spread by a near-Gaussian blur (box blurs one after the other, each
// reaching this share of a font pixel), then what is still this dark is ink. Below one half, pixels that touch only
// at a corner join into one diagonal stroke.
constexpr float kRoundingReach = 0.3f;
constexpr std::int32_t kRoundingPasses = 3;
constexpr float kInkThreshold = 0.4f;
// The largest font pixel of each line, in shares of the film's height: a lone title may be larger than one under a
// caption.
constexpr float kLoneTitlePixel = 1.0f / 34.0f;
constexpr float kTitlePixel = 1.0f / 60.0f;
constexpr float kCaptionPixel = 1.0f / 120.0f;
// Scales are tried in these steps.
constexpr float kScaleStep = 0.25f;

// A grid of shares, rows top first.
struct Field {
    std::int32_t width;
    std::int32_t height;
    std::vector<float> values;

    float& At(std::int32_t x, std::int32_t y) {
        return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Each value the mean of those within `radius` of it across (or down), outside the field counting as none.
void BoxBlurLines(Field& field, std::int32_t radius, bool across) {
    const std::int32_t lines = across ? field.height : field.width;
    const std::int32_t length = across ? field.width : field.height;
    const auto at = [&field, across](std::int32_t line, std::int32_t k) -> float& {
        return across ? field.At(k, line) : field.At(line, k);
    };
    const float share = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<float> line(static_cast<std::size_t>(length));
    for (std::int32_t l = 0; l < lines; ++l) {
        for (std::int32_t k = 0; k < length; ++k) {
            line[static_cast<std::size_t>(k)] = at(l, k);
        }
        float sum = 0.0f;
        for (std::int32_t k = 0; k < std::min(radius, length); ++k) {
            sum += line[static_cast<std::size_t>(k)];
        }
        for (std::int32_t k = 0; k < length; ++k) {
            if (k + radius < length) {
                sum += line[static_cast<std::size_t>(k + radius)];
            }
            at(l, k) = sum * share;
            if (k - radius >= 0) {
                sum -= line[static_cast<std::size_t>(k - radius)];
            }
        }
    }
}

void BoxBlur(Field& field, std::int32_t radius) {
    BoxBlurLines(field, radius, true);
    BoxBlurLines(field, radius, false);
}

// A line's shadow: its ink spread soft round it and dropped down and right.
Coverage ShadowOf(const Coverage& ink, float scale) {
    const std::int32_t spread = std::max(1, static_cast<std::int32_t>(std::lround(scale * 0.45f)));
    const std::int32_t drop = std::max(1, static_cast<std::int32_t>(std::lround(scale * 0.3f)));
    const std::int32_t margin = 2 * spread;
    Field field{ink.width + 2 * margin, ink.height + 2 * margin, {}};
    field.values.assign(static_cast<std::size_t>(field.width) * static_cast<std::size_t>(field.height), 0.0f);
    for (std::int32_t y = 0; y < ink.height; ++y) {
        for (std::int32_t x = 0; x < ink.width; ++x) {
            field.At(x + margin, y + margin) = static_cast<float>(ink.At(x, y)) / 255.0f;
        }
    }
    BoxBlur(field, spread);
    BoxBlur(field, spread);
    Coverage shadow{ink.left - margin + drop, ink.top - margin + drop, field.width, field.height, {}};
    shadow.values.reserve(field.values.size());
    for (const float value : field.values) {
        // Held dark a little way out from the letters, so that they read over a bright sky.
        shadow.values.push_back(static_cast<std::uint8_t>(std::lround(std::min(value * 1.8f, 1.0f) * 255.0f)));
    }
    return shadow;
}

// The largest scale, in steps down from `largest`, at which the text fits the width.
float FittingScale(std::string_view text, std::int32_t width, float largest) {
    float scale = std::max(largest, kScaleStep);
    while (scale > kScaleStep && static_cast<float>(LabelWidth(text)) * scale > static_cast<float>(width)) {
        scale -= kScaleStep;
    }
    return scale;
}

void Blend(Picture& frame, const Coverage& coverage, std::uint32_t ink, float alpha) {
    for (std::int32_t y = 0; y < coverage.height; ++y) {
        for (std::int32_t x = 0; x < coverage.width; ++x) {
            const std::uint8_t value = coverage.At(x, y);
            const std::int32_t frameX = coverage.left + x;
            const std::int32_t frameY = coverage.top + y;
            if (value != 0 && frameX >= 0 && frameY >= 0 && frameX < frame.Width() && frameY < frame.Height()) {
                frame.Set(frameX, frameY,
                          BlendColour(frame.At(frameX, frameY), ink, alpha * static_cast<float>(value) / 255.0f));
            }
        }
    }
}

} // namespace

std::uint8_t Coverage::At(std::int32_t x, std::int32_t y) const {
    return values[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

Coverage SmoothLabel(std::int32_t left, std::int32_t top, std::string_view text, float scale,
                     std::int32_t supersample) {
    const std::int32_t fontPixel = std::max(1, static_cast<std::int32_t>(std::lround(scale * supersample)));
    Picture mask(LabelWidth(text, fontPixel), kLabelGlyphHeight * fontPixel);
    mask.Label(0, 0, text, 1, fontPixel);
    Field field{mask.Width(), mask.Height(), {}};
    field.values.reserve(mask.Pixels().size());
    for (const std::uint32_t pixel : mask.Pixels()) {
        field.values.push_back(pixel != 0 ? 1.0f : 0.0f);
    }
    const std::int32_t reach =
        std::max(1, static_cast<std::int32_t>(std::lround(static_cast<float>(fontPixel) * kRoundingReach)));
    for (std::int32_t pass = 0; pass < kRoundingPasses; ++pass) {
        BoxBlur(field, reach);
    }
    Coverage coverage{
        left, top, (mask.Width() + supersample - 1) / supersample, (mask.Height() + supersample - 1) / supersample, {}};
    coverage.values.assign(static_cast<std::size_t>(coverage.width) * static_cast<std::size_t>(coverage.height), 0);
    for (std::int32_t y = 0; y < coverage.height; ++y) {
        for (std::int32_t x = 0; x < coverage.width; ++x) {
            std::int32_t inked = 0;
            for (std::int32_t subY = y * supersample; subY < std::min((y + 1) * supersample, field.height); ++subY) {
                for (std::int32_t subX = x * supersample; subX < std::min((x + 1) * supersample, field.width); ++subX) {
                    inked += field.At(subX, subY) >= kInkThreshold ? 1 : 0;
                }
            }
            coverage.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(coverage.width) +
                            static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(inked * 255 / (supersample * supersample));
        }
    }
    return coverage;
}

FilmTitles::FilmTitles(const FilmPlan& plan) {
    const auto height = static_cast<float>(plan.height);
    const std::int32_t room = plan.width * 9 / 10;
    std::int32_t top = plan.height / 14;
    const auto addLine = [this, &plan, &top, room](std::string_view text, float largest) {
        const float scale = FittingScale(text, room, largest);
        const std::int32_t width = static_cast<std::int32_t>(std::lround(static_cast<float>(LabelWidth(text)) * scale));
        Coverage ink = SmoothLabel((plan.width - width) / 2, top, text, scale);
        top += ink.height + static_cast<std::int32_t>(std::lround(scale * 3.0f));
        Coverage shadow = ShadowOf(ink, scale);
        lines_.push_back({std::move(ink), std::move(shadow)});
    };
    if (!plan.caption.empty()) {
        addLine(plan.caption, height * kCaptionPixel);
    }
    if (!plan.title.empty()) {
        addLine(plan.title, height * (plan.caption.empty() ? kLoneTitlePixel : kTitlePixel));
    }
}

void FilmTitles::Paint(Picture& frame, float alpha) const {
    if (alpha <= 0.0f) {
        return;
    }
    for (const Line& line : lines_) {
        Blend(frame, line.shadow, kShadowInk, alpha * kShadowStrength);
    }
    for (const Line& line : lines_) {
        Blend(frame, line.ink, kTitleInk, alpha);
    }
}

} // namespace datakit
