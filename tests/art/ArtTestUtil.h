#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/Image.h"

namespace arttest {

// Pixels with any coverage.
inline int CoveredPixels(const engine::Image& image) {
    int covered = 0;
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        covered += image.rgba[i] > 8 ? 1 : 0;
    return covered;
}

// Mean absolute difference of premultiplied channels (0..255) over the pixels where either
// picture is drawn: how differently two pictures of the same size look where they have ink.
inline double Difference(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 255;
    double sum = 0;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (a.rgba[i + 3] == 0 && b.rgba[i + 3] == 0) continue;
        ++drawn;
        const double aa = a.rgba[i + 3] / 255.0, ba = b.rgba[i + 3] / 255.0;
        double d = std::abs(a.rgba[i + 3] - b.rgba[i + 3] * 1.0);
        for (int c = 0; c < 3; ++c)
            d += std::abs(a.rgba[i + c] * aa - b.rgba[i + c] * ba);
        sum += d / 4;
    }
    return drawn == 0 ? 0 : sum / drawn;
}

// Average of (red - blue) over the drawn pixels, weighted by coverage: warm pictures score
// above cool ones.
inline double Warmth(const engine::Image& image) {
    double sum = 0, weight = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const double a = image.rgba[i + 3] / 255.0;
        sum += (image.rgba[i] - image.rgba[i + 2] * 1.0) * a;
        weight += a;
    }
    return weight > 0 ? sum / weight : 0;
}

}  // namespace arttest
