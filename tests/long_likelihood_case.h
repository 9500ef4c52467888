#pragma once
// A case whose every (pedigree, marker) likelihood under theta runs for many seconds because of its
// shape, for the tests of a stop that comes in the middle of one likelihood: twenty persons in four
// generations, eight of them typed, six untyped founders whose alleles reach the typed ones, one
// marker of 16 alleles with stepwise mutation. Under theta the likelihood sums over the partitions
// of those founder alleles into blocks of equal alleles, one elimination each, thousands of them;
// at theta 0 it is one elimination, done at once. The pedigrees are
// "X is a son" (X the son of Father and Mother) and "Unrelated" (the known relations alone).
// Only data here: the engine's tests and the case window's tests each enter it their own way.

#include <array>
#include <vector>

namespace long_likelihood {

struct Member {
  const char* name;
  int sex;     // 1 male, 0 female
  int father;  // 0-based position, -1 none
  int mother;
  bool typed;
};

constexpr int kFather = 2;
constexpr int kMother = 3;
constexpr int kX = 19;  // no parents among the known relations
constexpr int kAlleles = 16;
constexpr double kTheta = 0.03;
constexpr double kMutationRate = 0.002;
constexpr double kMutationRange = 0.1;

inline const std::vector<Member>& Family() {
  static const std::vector<Member> family = {
      {"Grandfather", 1, -1, -1, false},       {"Grandmother", 0, -1, -1, false},
      {"Father", 1, 0, 1, false},              {"Mother", 0, -1, -1, true},
      {"Aunt", 0, 0, 1, true},                 {"Uncle", 1, 0, 1, false},
      {"Aunt's husband", 1, -1, -1, false},    {"Uncle's wife", 0, -1, -1, false},
      {"Sister", 0, 2, 3, true},               {"Brother", 1, 2, 3, true},
      {"Cousin 1", 0, 6, 4, false},            {"Cousin 2", 1, 6, 4, true},
      {"Cousin 3", 1, 5, 7, true},             {"Cousin 4", 0, 5, 7, false},
      {"Cousin 1's husband", 1, -1, -1, false}, {"Cousin 3's wife", 0, -1, -1, false},
      {"Second cousin 1", 1, 14, 10, true},    {"Second cousin 2", 0, 12, 15, false},
      {"Aunt 2", 0, 0, 1, false},              {"X", 1, -1, -1, true},
  };
  return family;
}

// Uneven frequencies (weights 1..11 in a pattern), summing to 1.
inline std::vector<double> Frequencies() {
  std::vector<double> p(kAlleles);
  double sum = 0.0;
  for (int a = 0; a < kAlleles; ++a) sum += p[a] = 1.0 + (a * 5) % 11;
  for (double& f : p) f /= sum;
  return p;
}

// Every member's two alleles (0-based), dropped down the family from the founders with X a true son
// of Father and Mother: a fixed sequence of draws, so that every run enters the same case. Only
// the typed members' are entered.
inline std::vector<std::array<int, 2>> Genotypes() {
  const std::vector<Member>& family = Family();
  unsigned draw = 12345;
  auto next = [&draw](unsigned range) {
    draw = draw * 1103515245u + 12345u;
    return static_cast<int>((draw >> 16) % range);
  };
  std::vector<std::array<int, 2>> alleles(family.size());
  for (std::size_t i = 0; i < family.size(); ++i) {
    const Member& m = family[i];
    const int father = static_cast<int>(i) == kX ? kFather : m.father;
    const int mother = static_cast<int>(i) == kX ? kMother : m.mother;
    auto from = [&](int parent) {
      if (parent < 0) return next(kAlleles);
      return alleles[static_cast<std::size_t>(parent)][static_cast<std::size_t>(next(2))];
    };
    alleles[i] = {from(father), from(mother)};
  }
  return alleles;
}

}  // namespace long_likelihood
