// A small deterministic random source. The standard distributions differ between library
// implementations, so the archive would not be the same for a seed everywhere; this one is
// plain integer arithmetic (splitmix64 seeding, xoshiro256** steps) plus simple transforms.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace scopra::archive {

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed);

    // A source of its own for a numbered sub-task, so that one task's draws do not shift
    // another's.
    RandomSource Fork(uint64_t stream) const;

    uint64_t NextU64();
    // Uniform in [lo, hi] (inclusive); lo when hi < lo.
    int Int(int lo, int hi);
    // Uniform in [0, 1).
    double Unit();
    double Real(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Standard normal (Box-Muller), scaled.
    double Normal(double mean = 0.0, double sigma = 1.0);
    bool Chance(double probability) { return Unit() < probability; }

    template <typename T>
    const T& Pick(std::span<const T> items) {
        return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

  private:
    RandomSource() = default;
    std::array<uint64_t, 4> state_{};
    uint64_t seed_ = 0;
};

}  // namespace scopra::archive
