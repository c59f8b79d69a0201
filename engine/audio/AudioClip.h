// A sound: decoded 16-bit samples with their rate and channel count. Clips are shared assets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples; // interleaved
    /// Length in seconds.
    float length() const {
        return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels)
                                              : 0.0f;
    }
    /// A clip of `seconds` of silence (headless stand-in and tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds, int sampleRate = 8000);
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace engine
