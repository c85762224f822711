/*
 * Seeds four state words from one seed with splitmix64 and steps them with xoshiro256**. Int,
 * Unit, Normal, Real, Chance and Pick all draw from NextU64, so the sequence depends only on the
 * seed and the order of draws.
 */
#include "random_source.h"

#include <cmath>
#include <numbers>

namespace scopra::archive {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

RandomSource::RandomSource(uint64_t seed) : seed_(seed) {
    uint64_t x = seed;
    for (auto& word : state_)
        word = SplitMix(x);
}

RandomSource RandomSource::Fork(uint64_t stream) const {
    // A child depends only on the parent's seed and the stream number, not on draws already taken,
    // so forks can be made in any order.
    uint64_t x = seed_ ^ (stream * 0xD1B54A32D192ED03ull);
    return RandomSource(SplitMix(x));
}

uint64_t RandomSource::NextU64() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int RandomSource::Int(int lo, int hi) {
    if (hi <= lo)
        return lo;
    // The span is computed in 64 bits, so Int(INT_MIN, INT_MAX) still gets a span of 2^32.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(NextU64() % span));
}

double RandomSource::Unit() {
    // The top 53 bits, scaled by 2^-53, give a multiple of 2^-53 below 1.
    return static_cast<double>(NextU64() >> 11) * 0x1.0p-53;
}

double RandomSource::Normal(double mean, double sigma) {
    double u1 = Unit();
    // u1 is kept above 0 so that log(u1) stays finite.
    if (u1 < 1e-300)
        u1 = 1e-300;
    const double u2 = Unit();
    return mean + sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

}  // namespace scopra::archive
