// The DVI example: the victims that belong to a family are listed against it, the others against
// none, with the LRs of explicit sums over the untyped parents' genotypes and the posteriors of the
// prior the search uses (no match weighs 1/(N+1), each victim 1/(N+1), N = 6 victims).

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "app/example_test_support.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"

using namespace example_test;

namespace {

void ExpectSameValue(double actual, double expected) { EXPECT_NEAR(actual, expected, 1e-10 * expected); }

// The LR of victim u as the missing child of a family at every marker where u is typed: the
// family with u as a further child over the family and u unrelated. Where a direct reference (a
// sample of the missing person itself, here a toothbrush T) is typed, the relatives are counted
// once: T stands in the missing person's place in the reference, and the hypothesis carries the
// direct-match LR of u against T (with the program's error rates):
//   P(family, u as child) P(T) / (P(family, T as child) P(u)) x DM(T, u) / (P(T) P(u)),
// which is 1 / P(u) for equal typings without errors.
double FamilyLr(const std::vector<Frequencies>& p, const Profile& mother, const Profile& father,
                const std::vector<Profile>& children, const Profile* direct, const Profile& u,
                const DirectMatchErrors& errors) {
  double lr = 1.0;
  for (std::size_t m = 0; m < p.size(); ++m) {
    if (!u[m].Typed()) continue;
    auto family_with = [&](const Genotype* child) {
      std::vector<Genotype> all;
      for (const Profile& c : children) all.push_back(c[m]);
      if (child != nullptr) all.push_back(*child);
      return NuclearFamilyLikelihood(p[m], mother[m], father[m], all);
    };
    if (direct != nullptr && (*direct)[m].Typed()) {
      const Genotype& t = (*direct)[m];
      lr *= family_with(&u[m]) * GenotypeProbability(p[m], t) /
            (family_with(&t) * GenotypeProbability(p[m], u[m])) * DirectMatchMarkerLr(p[m], t, u[m], errors);
      continue;
    }
    lr *= family_with(&u[m]) / (family_with(nullptr) * GenotypeProbability(p[m], u[m]));
  }
  return lr;
}

// The same for a family that typed only half-siblings of the missing person through their
// untyped common parent: each child's other parent is a stranger.
double HalfSiblingLr(const std::vector<Frequencies>& p, const Profile& half_sibling, const Profile& u) {
  double lr = 1.0;
  for (std::size_t m = 0; m < p.size(); ++m) {
    if (!u[m].Typed()) continue;
    double with = 0.0, without = 0.0;
    for (const auto& [parent, weight] : AllGenotypes(p[m])) {
      const double sibling = weight * OneSharedAllele(p[m], parent, half_sibling[m]);
      without += sibling;
      with += sibling * OneSharedAllele(p[m], parent, u[m]);
    }
    lr *= with / (without * GenotypeProbability(p[m], u[m]));
  }
  return lr;
}

using ExampleDvi = ExampleProjectTest;

TEST_F(ExampleDvi, ListsTheVictimsOfTheFamiliesWithTheHandLrsAndPosteriors) {
  ProjectData* project = &Open("dvi.gnr");
  ASSERT_EQ(project->GetMode(), 2);
  ASSERT_EQ(project->unidentified_persons.GetCount(), 6);
  ASSERT_EQ(project->reference_families.GetCount(), 4);
  const std::vector<Frequencies> p = DatabaseFrequencies(*project);
  const int markers = MarkerCount(*project);
  const DirectMatchErrors errors = ProjectErrors(*project);
  auto member = [&](int family, const std::string& name) {
    return ProfileOf(Named(project->reference_families.GetAt(family)->persons, name), markers);
  };
  const Profile untyped(static_cast<std::size_t>(markers));
  const Profile toothbrush = member(2, "Toothbrush");

  // Every victim against every family by hand.
  std::map<std::pair<std::string, std::string>, double> lr;
  std::map<std::string, double> family_sum;  // sum of the LRs of a family's hypotheses
  for (const PersonRecord& victim : project->unidentified_persons) {
    const Profile u = ProfileOf(victim, markers);
    lr[{"Family Andersen", victim.name}] =
        FamilyLr(p, member(1, "Mother"), member(1, "Father"), {member(1, "Sister")}, nullptr, u, errors);
    lr[{"Family Berg", victim.name}] = FamilyLr(p, member(2, "Mother"), untyped, {}, &toothbrush, u, errors);
    lr[{"Family Costa", victim.name}] =
        FamilyLr(p, untyped, member(3, "Father"), {member(3, "Brother"), member(3, "Sister")}, nullptr, u, errors);
    lr[{"Family Dahl", victim.name}] = HalfSiblingLr(p, member(4, "Half-brother"), u);
  }
  for (const auto& [key, value] : lr) family_sum[key.first] += value;

  const DviSearchSettings settings = ReadDviSearchSettings(*project);
  ASSERT_EQ(settings.case_size, 6);
  ASSERT_EQ(settings.limit, 1.0);
  const DviSearchOutcome outcome = DviSearch(*project, settings, 1);
  ASSERT_TRUE(outcome.problems.empty());
  std::map<std::pair<std::string, std::string>, const PedigreeRecord*> listed;
  for (const auto& record : outcome.records) listed[{record->name, record->match_name}] = record.get();

  int expected_rows = 0;
  for (const auto& [key, value] : lr) {
    SCOPED_TRACE(key.first + " / " + key.second);
    if (value < settings.limit) {
      EXPECT_EQ(listed.count(key), 0u);
      continue;
    }
    ++expected_rows;
    ASSERT_EQ(listed.count(key), 1u);
    ExpectSameValue(listed[key]->lr, value);
    // N = n = 6: no match has prior weight N + 1 - n = 1, each victim 1: LR / (1 + sum of LRs).
    ExpectSameValue(listed[key]->posterior, value / (1.0 + family_sum[key.first]));
    ExpectSameValue(listed[key]->prior, 1.0 / 7.0);
  }
  EXPECT_EQ(static_cast<int>(outcome.records.size()), expected_rows);
  // The guide's story: each family finds its own victim; PM-01 belongs to none; PM-03 passes the
  // limit against the family with only a half-brother typed, but weighs far less there than PM-06.
  for (const auto& [family, victim] : {std::pair{"Family Andersen", "PM-02"}, {"Family Berg", "PM-04"},
                                        {"Family Costa", "PM-05"}, {"Family Dahl", "PM-06"}})
    EXPECT_EQ(listed.count({family, victim}), 1u) << family << " " << victim;
  for (const auto& [key, record] : listed) {
    EXPECT_NE(key.second, "PM-01");
    if (key.second == "PM-03") {
      EXPECT_EQ(key.first, "Family Dahl");
    }
  }
  const std::pair<std::string, std::string> weak{"Family Dahl", "PM-03"}, own{"Family Dahl", "PM-06"};
  ASSERT_EQ(listed.count(weak), 1u);
  EXPECT_LT(listed[weak]->posterior, 0.1);
  EXPECT_GT(listed[own]->posterior, 0.5);
  host.Finish();
}

}  // namespace
