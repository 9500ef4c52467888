// The DVI example: the victims that belong to a family are listed against it, the others against
// none, with the LRs of explicit sums over the untyped parents' genotypes and the posteriors of the
// prior the search uses (no match weighs 1/(N+1), each victim 1/(N+1), N = 6 victims).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "app/example_test_support.h"
#include "dvi/confirm_match_dlg.h"
#include "dvi/dvi_record_stamp.h"
#include "dvi/dvi_search.h"
#include "resources/dvi_results_templates.h"
#include "resources/report_templates.h"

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

// The number that follows the first `label` at or after position `from`.
double NumberAfter(const std::string& text, const std::string& label, std::size_t from = 0) {
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no " << label;
    return std::nan("");
  }
  return std::strtod(text.c_str() + at + label.size(), nullptr);
}

// Confirm match > Report of each family's own victim. The two pedigrees' likelihoods at a marker,
// by hand: the reference pedigree (the family, with a direct reference in the missing person's
// place, and the victim u unrelated) and the tested one (u in the missing person's place), which
// carries the direct-match factor of the toothbrush T, as Calculate puts an identity's factor into
// its pedigree: P(family, u as child) P(T) x DM(T, u) / (P(T) P(u)). Their logs summed are the
// report's ln likelihoods, their ratios its rows, which multiply to its LR; the posterior ratio is
// LR / (1 + the family's other LRs), N + 1 - n = 1 being no match's weight.
TEST_F(ExampleDvi, MatchReportsPrintTheLikelihoodsAndPosteriorRatiosOfTheirOwnValues) {
  ProjectData* project = &Open("dvi.gnr");
  const std::vector<Frequencies> p = DatabaseFrequencies(*project);
  const int markers = MarkerCount(*project);
  const DirectMatchErrors errors = ProjectErrors(*project);
  const Profile untyped(static_cast<std::size_t>(markers));
  auto member = [&](int family, const std::string& name) {
    return ProfileOf(Named(project->reference_families.GetAt(family)->persons, name), markers);
  };
  struct Pedigrees {
    double tested = 1.0, reference = 1.0;
  };
  // By family: the two pedigrees' likelihoods at marker m for victim u.
  using Marker = std::function<Pedigrees(std::size_t m, const Profile& u)>;
  const auto nuclear = [&](const Profile& mother, const Profile& father, std::vector<Profile> children,
                           const Profile* direct) -> Marker {
    return [&, mother, father, children, direct](std::size_t m, const Profile& u) {
      std::vector<Genotype> typed;
      for (const Profile& c : children) typed.push_back(c[m]);
      const double alone = NuclearFamilyLikelihood(p[m], mother[m], father[m], typed);
      const bool t = direct != nullptr && (*direct)[m].Typed();
      Pedigrees l;
      l.reference = alone;
      if (t) {
        std::vector<Genotype> with_t = typed;  // T in the missing person's place
        with_t.push_back((*direct)[m]);
        l.reference = NuclearFamilyLikelihood(p[m], mother[m], father[m], with_t);
      }
      if (!u[m].Typed()) {
        l.tested = l.reference;
        return l;
      }
      l.reference *= GenotypeProbability(p[m], u[m]);
      std::vector<Genotype> with_u = typed;
      with_u.push_back(u[m]);
      l.tested = NuclearFamilyLikelihood(p[m], mother[m], father[m], with_u);
      if (t)
        l.tested *= GenotypeProbability(p[m], (*direct)[m]) * DirectMatchMarkerLr(p[m], (*direct)[m], u[m], errors);
      return l;
    };
  };
  const Profile toothbrush = member(2, "Toothbrush");
  const Profile half_brother = member(4, "Half-brother");
  const Marker half_siblings = [&](std::size_t m, const Profile& u) {
    double with = 0.0, without = 0.0;
    for (const auto& [parent, weight] : AllGenotypes(p[m])) {
      const double sibling = weight * OneSharedAllele(p[m], parent, half_brother[m]);
      without += sibling;
      if (u[m].Typed()) with += sibling * OneSharedAllele(p[m], parent, u[m]);
    }
    if (!u[m].Typed()) return Pedigrees{without, without};
    return Pedigrees{with, without * GenotypeProbability(p[m], u[m])};
  };
  struct Family {
    std::string name, victim;
    Marker marker;
  };
  const std::vector<Family> families = {
      {"Family Andersen", "PM-02", nuclear(member(1, "Mother"), member(1, "Father"), {member(1, "Sister")}, nullptr)},
      {"Family Berg", "PM-04", nuclear(member(2, "Mother"), untyped, {}, &toothbrush)},
      {"Family Costa", "PM-05",
       nuclear(untyped, member(3, "Father"), {member(3, "Brother"), member(3, "Sister")}, nullptr)},
      {"Family Dahl", "PM-06", half_siblings}};

  DviSearchOutcome outcome = DviSearch(*project, ReadDviSearchSettings(*project), 1);
  ASSERT_TRUE(outcome.problems.empty());
  for (auto& record : outcome.records) project->dvi_matches.Append(std::move(record));
  bool near_one = false;
  for (const Family& family : families) {
    SCOPED_TRACE(family.name);
    double lr = 1.0, ln_tested = 0.0, ln_reference = 0.0, others = 0.0;
    std::vector<double> rows;
    for (const PersonRecord& victim : project->unidentified_persons) {
      const Profile u = ProfileOf(victim, markers);
      double victim_lr = 1.0;
      for (std::size_t m = 0; m < p.size(); ++m) {
        const Pedigrees l = family.marker(m, u);
        victim_lr *= l.tested / l.reference;
        if (victim.name != family.victim) continue;
        ln_tested += std::log(l.tested);
        ln_reference += std::log(l.reference);
        rows.push_back(l.tested / l.reference);
      }
      if (victim.name == family.victim) lr = victim_lr;
      else others += victim_lr;
    }
    const double odds = lr / (1.0 + others);
    near_one = near_one || odds > 1e9;

    int position = 0, found = 0;
    for (const PedigreeRecord& r : project->dvi_matches) {
      ++position;
      if (r.name == family.name && r.match_name == family.victim) found = position;
    }
    ASSERT_GT(found, 0);
    const std::string path = folder.File(family.victim + ".txt");  // a fresh file: no question to replace
    host.script().dialog("Confirm match", [&](ui::headless::Driver& c) {
      host.script().dialog("Export results", [](ui::headless::Driver& r) {
        r.select(res::IDC_REPORT_TYPE, 2);
        r.select(res::IDC_REPORT_CONTENTS, 2);  // Moderate
        r.click(res::IDC_REPORT_SAVE);
      });
      host.script().file().choose(path);
      c.click(res::IDC_CONFIRM_REPORT);
      c.click(res::IDC_CONFIRM_CANCEL);
    });
    CConfirmMatchDlg dialog;
    dialog.RunForMatch(found, project, &project->dvi_matches);
    ItemList<PedigreeRecord> pedigrees;
    ItemList<PersonRecord> persons;
    dialog.BuildReportCase(pedigrees, persons);
    const PedigreeRecord& reference = *pedigrees.GetAt(1);
    const PedigreeRecord& tested = *pedigrees.GetAt(2);

    // Every row is the hand marker LR, and the rows multiply to the LR.
    ASSERT_EQ(tested.system_likelihoods.size(), rows.size());
    double product = 1.0;
    for (std::size_t m = 0; m < rows.size(); ++m) {
      const double row = tested.system_likelihoods[m] / reference.system_likelihoods[m];
      EXPECT_NEAR(row, rows[m], 1e-10 * rows[m]) << m;
      product *= row;
    }
    ExpectSameValue(product, lr);
    ExpectSameValue(tested.lr, lr);
    EXPECT_NEAR(tested.ln_likelihood, ln_tested, 1e-10 * std::abs(ln_tested));
    EXPECT_NEAR(reference.ln_likelihood, ln_reference, 1e-10 * std::abs(ln_reference));
    EXPECT_NEAR(tested.posterior / reference.posterior, odds, 1e-9 * odds);

    const std::string text = ReadText(path);
    const std::size_t second = text.find("| Pedigree: " + tested.name);
    ASSERT_NE(second, std::string::npos) << text;
    // As printed, to the report's digits.
    EXPECT_NEAR(NumberAfter(text, "| Ln likelihood: "), ln_reference, 1e-8 * std::abs(ln_reference)) << text;
    EXPECT_NEAR(NumberAfter(text, "| Ln likelihood: ", second), ln_tested, 1e-8 * std::abs(ln_tested));
    const double digits = std::pow(10.0, 1 - project->decimals);
    EXPECT_NEAR(NumberAfter(text, "| Posterior ratio versus " + reference.name + ": ", second), odds, digits * odds);
    // The toothbrush is a sample of the missing person: in the tested pedigree, of the victim. The
    // report names the settings its direct-match factor was computed with; the others have none.
    const std::string relations = text.substr(second, text.find("| Prior probability", second) - second);
    const bool direct = family.victim == "PM-04";
    EXPECT_EQ(relations.find("Toothbrush                PM-04 (Direct/Identity)\n") != std::string::npos ||
                  relations.find("PM-04                     Toothbrush (Direct/Identity)\n") != std::string::npos,
              direct)
        << relations;
    EXPECT_EQ(text.find("| Direct/Identity matches: typing error = 0.001, dropout probability = 0.1, "
                        "dropin parameter = 0.01\n") != std::string::npos,
              direct);
  }
  EXPECT_TRUE(near_one);  // a posterior so near 1 that 1 - p has lost digits
}

}  // namespace
