#pragma once

namespace platform {

/// Two-dimensional gradient noise; smooth, with values in about [0, 1].
class Perlin {
public:
    static float Noise(float x, float y);
};

}  // namespace platform
