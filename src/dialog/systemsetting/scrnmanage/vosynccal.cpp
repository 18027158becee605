#include "dialog/systemsetting/scrnmanage/vosynccal.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr float kCellGranularity = 8.0f;       // pixels
constexpr float kMinVBlankUs = 460.0f;         // minimum vertical blanking, microseconds
constexpr float kHBlankPixels = 160.0f;        // fixed horizontal blanking
constexpr float kVFrontPorchLines = 3.0f;
constexpr float kMinVBackPorchLines = 6.0f;
constexpr std::uint32_t kSlowestClockKHz = 24999;

// Vertical sync width in lines, chosen by the aspect ratio whose rounded
// width matches; the order of the ratios matters (15:9 after 5:4).
float vSyncLines(float height, float roundedWidth)
{
    struct Ratio
    {
        float a;
        float b;
        float syncLines;
    };
    static const Ratio ratios[] = {{4, 3, 4}, {16, 9, 5}, {16, 10, 6}, {5, 4, 7}, {15, 9, 7}};
    for (const Ratio& r : ratios) {
        const float widthByRatio = (height * r.a) / r.b;
        if (kCellGranularity * std::floor(widthByRatio / kCellGranularity) == roundedWidth) {
            return r.syncLines;
        }
    }
    return 10.0f;
}
} // namespace

std::int64_t VoTimingClockKHz(int width, int height, float frameRate)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float roundedWidth = kCellGranularity * std::floor(((w + kCellGranularity) - 1.0f) / kCellGranularity);
    const float syncLines = vSyncLines(h, roundedWidth);
    const float activeLines = std::floor(h);
    const float linePeriodUs = ((1000000.0f / frameRate) - kMinVBlankUs) / (activeLines + 0.0f + 0.0f);
    const float blankLines = std::floor(kMinVBlankUs / linePeriodUs) + 1.0f;
    const float minBlankLines = syncLines + kVFrontPorchLines + kMinVBackPorchLines;
    const float actualBlankLines = minBlankLines > blankLines ? minBlankLines : blankLines;
    // The unrounded width and height enter the clock, not the rounded ones.
    const float clockKHz = std::floor(((h + actualBlankLines) * (w + kHBlankPixels)) * frameRate / 1000.0f);
    // Converting a value out of range would be undefined.
    if (!(std::fabs(clockKHz) < 9.0e18f)) {
        return INT64_MAX;
    }
    return static_cast<std::int64_t>(clockKHz);
}

bool GetVoTimingIsOver(int width, int height, float frameRate)
{
    // The nodes read the clock as an unsigned 32-bit number: a negative
    // clock counts as huge.
    const std::int64_t clockKHz = VoTimingClockKHz(width, height, frameRate);
    return clockKHz >= 0 && clockKHz <= kSlowestClockKHz;
}
