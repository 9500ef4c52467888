#pragma once
// The random generator seeded from the project's simulation seed: it draws the simulated data and
// the profile-centred subset selection of familial searching. It follows the C runtime's rand
// contract, kept here so that a seed gives the same draws on every platform and compiler. The
// state is 32 bits; each draw sets state = state * 214013 + 2531011 (mod 2^32) and returns bits 16
// to 30 (0 to 32767).

#include <cstdint>

class SimulationRandom {
 public:
  static constexpr int kMax = 32767;

  explicit SimulationRandom(std::uint32_t seed = 1) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

 private:
  std::uint32_t state_;
};
