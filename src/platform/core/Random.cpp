/*
 * Expands a 64-bit seed into four state words and draws every number from them. Both range() forms
 * and value() draw through nextU64(), so an added or dropped draw shifts all later results.
 */
#include "platform/core/Random.h"

namespace dusk {
namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // From an all-zero state the generator would return zero forever; mixing avoids that even for
    // seed 0.
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::nextU64() {  // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widening first keeps b - a from overflowing int when the bounds are far apart.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For a span of 10 the limit is UINT64_MAX - 5; the six values from there up are drawn again,
    // since they would favour remainders 0 to 5.
    uint64_t r;
    do r = nextU64();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() {
    constexpr uint32_t kMax = (1u << 24) - 1;  // 24 bits fit a float exactly
    // Dividing by kMax rather than 2^24 makes exactly 1 reachable.
    return static_cast<float>(static_cast<uint32_t>(nextU64() >> 40) & kMax) / static_cast<float>(kMax);
}

float Random::range(float a, float b) {
    float v = a + (b - a) * value();
    // Rounding in the sum can land just past a bound, so the result is clamped, whichever bound is
    // larger.
    if (a <= b) return v < a ? a : (v > b ? b : v);
    return v < b ? b : (v > a ? a : v);
}

}  // namespace dusk
