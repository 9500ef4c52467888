// The familial-searching example: the database's matches to the crime stain are those the hand
// formulas give, and the planted brother and father head the list with the LRs quoted in the guide.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "app/example_test_support.h"
#include "search/familial_search.h"

using namespace example_test;

namespace {

void ExpectSameLr(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-10 * expected); }

struct Expected {
  std::string relationship;
  double k0, k1, k2;
};

using ExampleFamilialSearch = ExampleProjectTest;

TEST_F(ExampleFamilialSearch, RanksThePlantedBrotherAndFatherFirstWithTheHandLrs) {
  ProjectData* project = &Open("familial_search.gnr");
  ASSERT_EQ(project->GetMode(), 3);
  ASSERT_EQ(project->fs_database.GetCount(), 300);
  ASSERT_EQ(project->fs_profiles.GetCount(), 1);
  const std::vector<Frequencies> p = DatabaseFrequencies(*project);
  const int markers = MarkerCount(*project);

  // The search the guide runs: parent-child, siblings and half-siblings against unrelated, threshold 1.
  project->SetSearchOptions(1.0, 1, {"Parent-child", "Siblings", "Half-siblings"});
  const FamilialSearchSettings settings = ReadFamilialSearchSettings(*project, markers);
  const FamilialSearchModel model = FamilialSearchModel::Build(*project, settings);
  std::vector<FamilialMatch> matches;
  ASSERT_TRUE(SearchFamilialDatabase(model, MakeFamilialCandidates(model, project->fs_database), project->fs_profiles,
                                     settings, 1, nullptr, matches));
  SortFamilialMatches(matches, settings.threshold);

  // Every candidate by hand, with the relationships' IBD probabilities (parent-child shares one
  // allele for certain).
  const Profile stain = ProfileOf(*project->fs_profiles.GetAt(1), markers);
  const Expected relationships[] = {
      {"Parent-child", 0, 1, 0}, {"Siblings", 0.25, 0.5, 0.25}, {"Half-siblings", 0.5, 0.5, 0}};
  std::vector<std::pair<double, std::pair<std::string, std::string>>> expected;
  int c = 0;
  for (const PersonRecord& candidate : project->fs_database) {
    ++c;
    const Profile other = ProfileOf(candidate, markers);
    for (const Expected& r : relationships) {
      const double lr = PairLr(p, stain, other, [&](const Frequencies& f, const Genotype& a, const Genotype& b) {
        return IbdMarkerLr(f, a, b, r.k0, r.k1, r.k2);
      });
      if (lr >= 1.0) expected.push_back({lr, {candidate.name, r.relationship}});
    }
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  ASSERT_EQ(matches.size(), expected.size());
  for (std::size_t k = 0; k < matches.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(project->fs_database.GetAt(static_cast<int>(matches[k].candidate))->name, expected[k].second.first);
    EXPECT_EQ(FamilialRelationshipName(matches[k].Relationship()), expected[k].second.second);
    ExpectSameLr(matches[k].lr, expected[k].first);
  }
  // The guide's list: the brother as a sibling on top, then the father as parent.
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(expected[0].second, (std::pair<std::string, std::string>{"DB-0089", "Siblings"}));
  EXPECT_EQ(expected[1].second, (std::pair<std::string, std::string>{"DB-0213", "Parent-child"}));
  host.Finish();
}

}  // namespace
