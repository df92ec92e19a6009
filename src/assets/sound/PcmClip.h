#pragma once

#include <cstddef>
#include <vector>

namespace sound {

// Rendered sound, ready for an audio device: float samples in [-1, 1], interleaved when stereo.
struct PcmClip {
    std::vector<float> samples;
    int sampleRate = 48000;
    int channels = 1;

    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

}  // namespace sound
