#pragma once
// The game's one source of randomness. Our own generator and range mapping so
// that the same seed gives the same run with any compiler or library.
#include <cstdint>

namespace dusk {

class Random {
public:
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint64_t nextU64();
    // Integer in [a, b): the upper bound is excluded; returns a when b <= a.
    int range(int a, int b);
    // Real in [a, b]: both bounds included.
    float range(float a, float b);
    // Real in [0, 1], both included.
    float value();

private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

}  // namespace dusk
