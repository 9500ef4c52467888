// The blind-search example: its identical pair and its parent-child pair, and nothing else, pass
// the default threshold, with the LRs the hand formulas give.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "app/example_test_support.h"
#include "search/blind_scan.h"

using namespace example_test;

namespace {

void ExpectSameLr(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-10 * expected); }

using ExampleBlindSearch = ExampleProjectTest;

TEST_F(ExampleBlindSearch, FindsTheIdenticalAndTheParentChildPairWithTheHandLrs) {
  ProjectData* project = &Open("blind_search.gnr");
  ASSERT_EQ(project->persons.GetCount(), 30);
  const std::vector<Frequencies> p = DatabaseFrequencies(*project);
  const int markers = MarkerCount(*project);
  const DirectMatchErrors errors = ProjectErrors(*project);
  const auto direct_match = [&](const Frequencies& f, const Genotype& g1, const Genotype& g2) {
    return DirectMatchMarkerLr(f, g1, g2, errors);
  };

  // The search the guide runs: Parent-Child and Direct-match against unrelated, threshold 1.
  const std::vector<BlindRelationship> chosen{BlindRelationship::ParentChild, BlindRelationship::DirectMatch};
  const BlindScanModel model = BlindScanModel::Build(*project, 1, markers);
  std::vector<BlindMatch> matches;
  ASSERT_TRUE(ScanBlindPairs(model, MakeBlindScanData(model, project->persons), chosen, 1.0, 1, nullptr, matches));
  std::map<std::tuple<std::string, std::string, std::string>, double> found;
  for (const BlindMatch& m : matches)
    found[{project->persons.GetAt(static_cast<int>(m.person1))->name,
           project->persons.GetAt(static_cast<int>(m.person2))->name, BlindRelationshipName(m.Relationship())}] = m.lr;

  // Every pair by hand: the pairs above 1 are exactly the program's matches.
  std::map<std::tuple<std::string, std::string, std::string>, double> expected;
  const auto parent_child = [](const Frequencies& f, const Genotype& g1, const Genotype& g2) {
    return OneSharedAllele(f, g1, g2) / GenotypeProbability(f, g2);
  };
  for (int i = 1; i <= 30; ++i)
    for (int j = i + 1; j <= 30; ++j) {
      const PersonRecord& one = *project->persons.GetAt(i);
      const PersonRecord& two = *project->persons.GetAt(j);
      const Profile a = ProfileOf(one, markers), b = ProfileOf(two, markers);
      const double pc = PairLr(p, a, b, parent_child);
      const double dm = PairLr(p, a, b, direct_match);
      if (pc > 1.0) expected[{one.name, two.name, "Parent-Child"}] = pc;
      if (dm > 1.0) expected[{one.name, two.name, "Direct-match"}] = dm;
    }
  ASSERT_EQ(found.size(), expected.size());
  for (const auto& [key, lr] : expected) {
    SCOPED_TRACE(std::get<0>(key) + " / " + std::get<1>(key) + " " + std::get<2>(key));
    ASSERT_EQ(found.count(key), 1u);
    ExpectSameLr(found[key], lr);
  }

  // The pairs the guide names, by hand: one person typed twice (13 markers in common; each marker
  // a sum over his true genotype with the program's error rates) and a father with his son
  // (paternity index: 1 / (2 p) or 1 / (4 p) per marker, from what he passes).
  const Profile s07 = ProfileOf(Named(project->persons, "Sample 07"), markers);
  const Profile s23 = ProfileOf(Named(project->persons, "Sample 23"), markers);
  const Profile s12 = ProfileOf(Named(project->persons, "Sample 12"), markers);
  const Profile s28 = ProfileOf(Named(project->persons, "Sample 28"), markers);
  double identical = 1.0, paternity = 1.0;
  int shared_markers = 0;
  for (int m = 0; m < markers; ++m) {
    const Frequencies& f = p[static_cast<std::size_t>(m)];
    if (s23[static_cast<std::size_t>(m)].Typed()) {
      ++shared_markers;
      ASSERT_EQ(s07[static_cast<std::size_t>(m)], s23[static_cast<std::size_t>(m)]);
      identical *= DirectMatchMarkerLr(f, s07[static_cast<std::size_t>(m)], s23[static_cast<std::size_t>(m)], errors);
    }
    // The child's allele from the father, x: the father passes it with probability 1/2 or 1; the
    // child's other allele y comes from the mother.
    const Genotype father = s12[static_cast<std::size_t>(m)], child = s28[static_cast<std::size_t>(m)];
    double numerator = Passes(father, child.a) * f[static_cast<std::size_t>(child.b)];
    if (child.a != child.b) numerator += Passes(father, child.b) * f[static_cast<std::size_t>(child.a)];
    paternity *= numerator / GenotypeProbability(f, child);
  }
  EXPECT_EQ(shared_markers, 13);
  ExpectSameLr(found[{"Sample 07", "Sample 23", "Direct-match"}], identical);
  ExpectSameLr(found[{"Sample 12", "Sample 28", "Parent-Child"}], paternity);
  // The identical pair also passes as parent and child (they share every allele); no other pair passes.
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(found.count({"Sample 07", "Sample 23", "Parent-Child"}), 1u);
  host.Finish();
}

}  // namespace
