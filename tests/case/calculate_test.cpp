// Calculate in the pedigrees window, run as a user runs it, with every value checked against a
// computation by hand: the example paternity case, full siblings against half siblings against
// unrelated, generated pedigrees with their priors, a person marked for dropout with the sweep
// table, and an identity (direct-match) pedigree; then the failures Calculate must report.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "case/add_pedigree_dlg.h"
#include "case/pedigree_calculation.h"
#include "case_test_support.h"
#include "core/engine/engine.h"
#include "core/project/case_edits.h"
#include "pedigree_test_support.h"
#include "file_test_support.h"

namespace {

using namespace pedigree_test;

constexpr int kList = res::IDC_PEDS_LIST;

// The pedigree record named `name`.
const PedigreeRecord* Named(const ProjectData& project, const std::string& name) {
  for (const PedigreeRecord& r : project.pedigrees)
    if (r.GetName() == name) return &r;
  ADD_FAILURE() << "no pedigree " << name;
  return nullptr;
}

TEST(CalculateTest, ExamplePaternityCaseGivesThePaternityIndexWorkedOutByHand) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  ASSERT_EQ(project->pedigrees.GetCount(), 2);
  RunWindow(host, *project, [&](Driver& d) {
    EXPECT_EQ(d.row_count(kList), 2);
    EXPECT_EQ(d.cell(kList, 0, 1), "");  // no results before the calculation
    Calculate(host, d);
    // D3S1358: mother 15/16, child 15/17, alleged father 17/18: the father gives 17, PI = 0.5 / p17.
    // vWA: mother 16/17, child 16/19, father 19/19: PI = 1 / p19. FGA: mother 21/24, child 22/24,
    // father 22/25: PI = 0.5 / p22.
    const double pi = (0.5 / 0.2) * (1.0 / 0.2) * (0.5 / 0.2);
    const PedigreeRecord* paternity = Named(*project, "Paternity");
    const PedigreeRecord* unrelated = Named(*project, "Unrelated");
    EXPECT_NEAR(paternity->lr, pi, 1e-9 * pi);
    EXPECT_TRUE(unrelated->reference);  // no flag: the first from the second on
    EXPECT_DOUBLE_EQ(unrelated->lr, 1.0);
    EXPECT_NEAR(paternity->system_lrs[0], 2.5, 1e-12);
    EXPECT_NEAR(paternity->system_lrs[1], 5.0, 1e-12);
    EXPECT_NEAR(paternity->system_lrs[2], 2.5, 1e-12);
    // Posteriors from the priors the calculation stored and the LRs.
    const double sum = paternity->prior * pi + unrelated->prior;
    EXPECT_NEAR(paternity->posterior, paternity->prior * pi / sum, 1e-12);
    EXPECT_NEAR(paternity->prior + unrelated->prior, 1.0, 1e-12);
    // The list: name, prior, posterior, LR with the project's decimals, ln likelihood.
    EXPECT_EQ(d.column_titles(kList),
              (std::vector<std::string>{"Pedigree", "Prior", "Posterior", "Likelihood Ratio", "Ln likelihood"}));
    EXPECT_EQ(d.cell(kList, 0, 0), "Paternity");
    EXPECT_EQ(d.cell(kList, 0, 3), "31.25");
    EXPECT_EQ(d.cell(kList, 1, 3), "1");
    EXPECT_NEAR(Number(d.cell(kList, 0, 4)), paternity->ln_likelihood, 1e-5 * std::fabs(paternity->ln_likelihood));
    // Unrelated still holds the known relation mother -> child: P(mother) P(child | mother) P(father)
    // per system, the child's paternal allele from the population.
    const double d3 = GenotypeProbability(0.25, 0.25, false) * (0.5 * 0.2) * GenotypeProbability(0.2, 0.18, false);
    const double vwa = GenotypeProbability(0.2, 0.28, false) * (0.5 * 0.2) * GenotypeProbability(0.2, 0.2, true);
    const double fga = GenotypeProbability(0.18, 0.14, false) * (0.5 * 0.2) * GenotypeProbability(0.2, 0.2, false);
    const double unrelated_likelihood = d3 * vwa * fga;
    EXPECT_NEAR(unrelated->ln_likelihood, std::log(unrelated_likelihood), 1e-9);
  });
  host.Finish();
}

// The tutorial's paternity case with, in turn, a mutation rate of the alleged father, theta and
// dropout of the alleged father: the numbers the tutorial gives, each worked out by hand there.
TEST(CalculateTest, TutorialCaseWithMutationThetaAndDropoutGivesTheHandComputedLrs) {
  struct Variant {
    const char* what;
    std::function<void(ProjectData&)> set;
    double d3, vwa, fga;  // per-marker paternity indices by hand
  };
  const double a = 0.005, theta = 0.01, D = 0.1;
  // Dropout at vWA: the father seen 19/19 is 19/19 with weight 1 - D^2 or 19/j with D (1 - D);
  // he passes 19 with 1 or 1/2, and the child's paternal 19 has frequency 0.2 under Unrelated.
  const double others = 0.1 + 0.2 + 0.28 + 0.22;
  const double vwa_dropout = ((1 - D * D) * 0.04 + D * (1 - D) * 2 * 0.2 * others * 0.5) /
                             (0.2 * ((1 - D * D) * 0.04 + D * (1 - D) * 2 * 0.2 * others));
  const Variant variants[] = {
      // Equal-probability model for men only: the father keeps his allele with 1 - a and gives
      // each of the marker's other n - 1 alleles with a / (n - 1); the mother passes hers as seen.
      {"male mutation rate 0.005",
       [&](ProjectData& p) {
         for (AlleleSystem& s : *p.GetActiveSystems()) {
           s.male_model = 1;
           s.male_rate = a;
         }
       },
       0.5 * (1 - a + a / 4) / 0.2, (1 - a) / 0.2, 0.5 * (1 - a + a / 5) / 0.2},
      // The same model with the unknown father of "Unrelated" an untyped person of the case: his
      // alleles come from the frequencies and then mutate, so the child's paternal allele has
      // p (1 - a) + (1 - p) a / (n - 1) there: 0.2 at D3S1358 and vWA (n = 5), 0.1998 at FGA.
      {"male mutation rate 0.005, the unrelated father a person of the case",
       [&](ProjectData& p) {
         for (AlleleSystem& s : *p.GetActiveSystems()) {
           s.male_model = 1;
           s.male_rate = a;
         }
         ASSERT_EQ(AddCasePerson(p, "Unknown father", 1, -1, false), 0);
         int unrelated = 0;
         for (int k = 1; k <= p.pedigrees.GetCount(); ++k)
           if (p.pedigrees.GetAt(k)->GetName() == "Unrelated") unrelated = k;
         ASSERT_EQ(AddPedigreeRelation(p, unrelated, 3, 1, false), 0);  // engine positions: 0-based
       },
       0.5 * (1 - a + a / 4) / 0.2, (1 - a) / 0.2,
       0.5 * (1 - a + a / 5) / (0.2 * (1 - a) + 0.8 * a / 5)},
      // The child's paternal allele drawn after the four founder alleles.
      {"theta 0.01", [&](ProjectData& p) { p.GetParameters()->theta = theta; },
       (1 + 3 * theta) / (2 * (theta + (1 - theta) * 0.2)), (1 + 3 * theta) / (2 * theta + (1 - theta) * 0.2),
       (1 + 3 * theta) / (2 * (theta + (1 - theta) * 0.2))},
      {"alleged father marked for dropout, vWA dropout probability 0.1",
       [&](ProjectData& p) {
         p.persons.GetAt(3)->consider_dropout = true;
         p.GetActiveSystems()->GetAt(2)->dropout_probability = D;
       },
       2.5, vwa_dropout, 2.5},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    HeadlessHost host;
    auto project = ReadCase(ExamplePath());
    ASSERT_EQ(project->persons.GetAt(3)->GetName(), "Alleged father");
    ASSERT_EQ(project->GetActiveSystems()->GetAt(2)->GetName(), "vWA");
    v.set(*project);
    ASSERT_TRUE(project->ReloadSystems(UserMessages()));
    RunWindow(host, *project, [&](Driver& d) { Calculate(host, d); });
    host.Finish();
    const PedigreeRecord* paternity = Named(*project, "Paternity");
    const double lr = v.d3 * v.vwa * v.fga;
    EXPECT_NEAR(paternity->system_lrs[0], v.d3, 1e-9 * v.d3);
    EXPECT_NEAR(paternity->system_lrs[1], v.vwa, 1e-9 * v.vwa);
    EXPECT_NEAR(paternity->system_lrs[2], v.fga, 1e-9 * v.fga);
    EXPECT_NEAR(paternity->lr, lr, 1e-9 * lr);
    EXPECT_NEAR(paternity->posterior, lr / (lr + 1), 1e-9);  // the two pedigrees at prior 1/2
  }
}

// The likelihood of two persons' genotypes at one system given their IBD probabilities k0, k1,
// k2 (Hardy-Weinberg, theta 0), brute force over which alleles are shared.
double PairLikelihood(const std::vector<double>& p, int a1, int a2, int b1, int b2, double k0, double k1, double k2) {
  auto geno = [&](int x, int y) { return x == y ? p[x] * p[x] : 2 * p[x] * p[y]; };
  // One allele IBD: P(B | A, 1 shared): the shared allele is one of A's (1/2 each), the other from the population.
  double one = 0.0;
  for (int shared : {a1, a2}) {
    // B = {shared, other}: the other allele is B's allele that is not the shared one.
    double ways = 0.0;
    if (b1 == shared) ways += p[b2];
    if (b2 == shared) ways += p[b1];
    if (b1 == shared && b2 == shared) ways = p[shared];  // homozygote: counted once
    one += 0.5 * ways;
  }
  const bool same = (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
  return geno(a1, a2) * (k0 * geno(b1, b2) + k1 * one + k2 * (same ? 1.0 : 0.0));
}

// Adds a pedigree in the add dialog: extra persons, then relations {parent entry, child entry}.
void AddPedigree(HeadlessHost& host, Driver& d, const std::string& name, int extra_females, int extra_males,
                 const std::vector<std::pair<int, int>>& relations) {
  host.script().dialog("Add Pedigree", [&](Driver& a) {
    a.type(res::IDC_ADDPED_NAME, name);
    if (extra_females + extra_males > 0) {
      host.script().dialog("Extra persons", [&](Driver& x) {
        for (int i = 0; i < extra_females; ++i) x.click(res::IDC_EXTRA_ADD_FEMALE);
        for (int i = 0; i < extra_males; ++i) x.click(res::IDC_EXTRA_ADD_MALE);
        x.escape();
      });
      a.click(res::IDC_ADDPED_EXTRA);
    }
    for (const auto& [parent, child] : relations) {
      a.select(res::IDC_ADDPED_PARENT, parent);
      a.select(res::IDC_ADDPED_CHILD, child);
      a.click(res::IDC_ADDPED_ADD);
    }
    a.click(res::IDC_ADDPED_CLOSE);
    EXPECT_TRUE(a.ended());
  });
  d.click(res::IDC_PEDS_ADD);
}

TEST(CalculateTest, FullSiblingsHalfSiblingsAndUnrelatedGivePosteriorsFromPriorsAndHandLrs) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  // D3S1358 12 (0.1), 14 (0.2), 15 (0.3), 16 (0.4); vWA 16 (0.25), 17 (0.25), 18 (0.5).
  case_test::AddPerson(*project, "A", 1, {{1, 1, 3}, {2, 1, 3}});
  case_test::AddPerson(*project, "B", 1, {{1, 1, 3}, {2, 3, 3}});
  CalculationParameters& p = *project->GetParameters();
  p.generation_parameter = 1.0;
  p.promiscuity = 0.5;
  RunWindow(host, *project, [&](Driver& d) {
    // Combo entries: 1 A, 2 B, then the pedigree's extra females, then its extra males.
    AddPedigree(host, d, "Full siblings", 1, 1, {{3, 1}, {3, 2}, {4, 1}, {4, 2}});
    AddPedigree(host, d, "Half siblings", 0, 1, {{3, 1}, {3, 2}});
    AddPedigree(host, d, "Unrelated", 0, 0, {});
    ASSERT_EQ(d.row_count(kList), 3);
    Calculate(host, d);
  });
  host.Finish();
  const std::vector<double> d3{0.1, 0.2, 0.3, 0.4};
  const std::vector<double> vwa{0.25, 0.25, 0.5};
  auto likelihood = [&](double k0, double k1, double k2) {
    return PairLikelihood(d3, 0, 2, 0, 2, k0, k1, k2) * PairLikelihood(vwa, 0, 2, 2, 2, k0, k1, k2);
  };
  const double fs = likelihood(0.25, 0.5, 0.25), hs = likelihood(0.5, 0.5, 0.0), un = likelihood(1, 0, 0);
  const PedigreeRecord* full = Named(*project, "Full siblings");
  const PedigreeRecord* half = Named(*project, "Half siblings");
  const PedigreeRecord* unrelated = Named(*project, "Unrelated");
  // The reference is the second pedigree (no flag set before).
  EXPECT_TRUE(half->reference);
  EXPECT_NEAR(full->lr, fs / hs, 1e-9 * fs / hs);
  EXPECT_NEAR(half->lr, 1.0, 1e-12);
  EXPECT_NEAR(unrelated->lr, un / hs, 1e-9 * un / hs);
  EXPECT_NEAR(full->ln_likelihood, std::log(fs), 1e-9);
  // Priors: generation parameter 1, promiscuity 0.5 for the one half-sibling pair: 1, 0.5, 1.
  EXPECT_NEAR(full->prior, 1 / 2.5, 1e-12);
  EXPECT_NEAR(half->prior, 0.5 / 2.5, 1e-12);
  EXPECT_NEAR(unrelated->prior, 1 / 2.5, 1e-12);
  const double sum = 0.4 * fs + 0.2 * hs + 0.4 * un;
  EXPECT_NEAR(full->posterior, 0.4 * fs / sum, 1e-12);
  EXPECT_NEAR(half->posterior, 0.2 * hs / sum, 1e-12);
  EXPECT_NEAR(unrelated->posterior, 0.4 * un / sum, 1e-12);
}

// The reference has prior 0 (half siblings without promiscuity) and the only other pedigree an LR
// below the range of a double: the posteriors come from the kept ln LR, not from an LR read as 0.
// 100 systems, alleles 1 and 2 of frequency 1e-4, both men typed 1/2 everywhere: per system the
// unrelated likelihood over the half-sibling one is 1 / (1/2 + 1/2 (p1 + p2) / (4 p1 p2)).
TEST(CalculateTest, PosteriorsFollowTheKeptLnLrWhenEveryOtherLrIsBelowTheRange) {
  HeadlessHost host;
  std::vector<std::pair<std::string, case_test::AlleleTable>> systems;
  for (int s = 1; s <= 100; ++s) systems.push_back({"S" + std::to_string(s), {{"1", 1e-4}, {"2", 1e-4}, {"3", 0.9998}}});
  auto project = case_test::MakeProject(systems);
  std::vector<std::vector<int>> typings;
  for (int s = 1; s <= 100; ++s) typings.push_back({s, 1, 2});
  case_test::AddPerson(*project, "A", 1, typings);
  case_test::AddPerson(*project, "B", 1, typings);
  CalculationParameters& p = *project->GetParameters();
  p.generation_parameter = 1.0;
  p.promiscuity = 0.0;
  RunWindow(host, *project, [&](Driver& d) {
    AddPedigree(host, d, "Unrelated", 0, 0, {});
    AddPedigree(host, d, "Half siblings", 0, 1, {{3, 1}, {3, 2}});
    Calculate(host, d);
    ASSERT_EQ(d.row_count(kList), 2);
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(d.cell(kList, row, 2), d.cell(kList, row, 0) == "Unrelated" ? ">0.999999" : "0");
  });
  host.Finish();
  const PedigreeRecord* unrelated = Named(*project, "Unrelated");
  const PedigreeRecord* half = Named(*project, "Half siblings");
  ASSERT_TRUE(half->reference);
  EXPECT_EQ(half->prior, 0.0);
  const double per_system = 1.0 / (0.5 + 0.5 * (2e-4) / (4 * 1e-4 * 1e-4));
  EXPECT_EQ(unrelated->lr, 0.0);
  EXPECT_NEAR(unrelated->ln_lr, 100 * std::log(per_system), 1e-9 * 100 * std::fabs(std::log(per_system)));
  EXPECT_EQ(unrelated->posterior, 1.0);
  EXPECT_EQ(half->posterior, 0.0);
}

// The relations of a record as {parent, child} pairs.
std::set<std::pair<int, int>> Links(const PedigreeRecord& r) {
  std::set<std::pair<int, int>> links;
  for (const RelationRecord& rel : r.relations) links.insert({rel.parent, rel.child});
  return links;
}

TEST(CalculateTest, GeneratedPedigreesOfTwoPersonsAndOneExtraFemaleWithTheirPriors) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  // X (female, 1950) and Y (male, 1980), no DNA data: posteriors are the priors.
  case_test::AddPerson(*project, "X", 0, {}, 1950);
  case_test::AddPerson(*project, "Y", 1, {}, 1980);
  CalculationParameters& p = *project->GetParameters();
  p.generation_parameter = 0.5;
  p.promiscuity = 0.5;
  p.max_generations = -1;
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Generate Pedigrees", [](Driver& g) {
      EXPECT_EQ(g.text(res::IDC_GEN_FEMALES), "0");
      g.type(res::IDC_GEN_FEMALES, "1");
      g.click(ui::IDOK);
    });
    d.click(res::IDC_PEDS_GENERATE);
    // By hand: unrelated; X mother of Y; an extra mother E of both (half siblings); X mother of E,
    // E mother of Y (X the grandmother). E as a mere extra ancestor of one person is dropped.
    ASSERT_EQ(d.row_count(kList), 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(d.cell(kList, row, 0), "Ped " + std::to_string(row + 1));
    EXPECT_EQ(d.text(res::IDC_PEDS_COUNT), "Number of pedigrees: 4");
    Calculate(host, d);
  });
  host.Finish();
  // Priors: g^G h^H: unrelated 1; parent 0.5 (G 1); half siblings 0.5 (H 1); grandmother 0.25 (G 2).
  const std::map<std::set<std::pair<int, int>>, double> expected{
      {{}, 1 / 2.25}, {{{0, 1}}, 0.5 / 2.25}, {{{2, 0}, {2, 1}}, 0.5 / 2.25}, {{{0, 2}, {2, 1}}, 0.25 / 2.25}};
  std::set<std::set<std::pair<int, int>>> seen;
  for (const PedigreeRecord& r : project->pedigrees) {
    const auto found = expected.find(Links(r));
    ASSERT_NE(found, expected.end()) << r.GetName();
    seen.insert(found->first);
    EXPECT_NEAR(r.prior, found->second, 1e-12) << r.GetName();
    EXPECT_NEAR(r.posterior, found->second, 1e-12) << r.GetName();
    EXPECT_EQ(r.extra_females, found->first.size() == 2 ? 1 : 0);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST(CalculateTest, DropoutPersonGivesTheSweepTableAndTheLastValuesLr) {
  HeadlessHost host;
  auto project = case_test::MakeProject({{"S", {{"a", 0.1}, {"b", 0.2}, {"c", 0.3}, {"d", 0.4}}}});
  // Father a/b; child seen a/a but marked for dropout: its truth may be a/j.
  case_test::AddPerson(*project, "Father", 1, {{1, 1, 2}});
  case_test::AddPerson(*project, "Child", 1, {{1, 1, 1}});
  project->persons.GetAt(2)->consider_dropout = true;
  ASSERT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 1, false), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  project->dropout_step = 0.1;
  const std::filesystem::path table = std::filesystem::temp_directory_path() /
                                      ("genarium-sweep-" + std::to_string(::getpid()) + ".txt");
  RunWindow(host, *project, [&](Driver& d) {
    host.script().message("Save project before calculations?").answer(ui::IDNO);
    host.script().dialog("Dropout", [&](Driver& x) {
      EXPECT_EQ(x.text(res::IDC_DROPOUT_STEP), "0.1");
      x.type(res::IDC_DROPOUT_LOWER, "0");
      x.type(res::IDC_DROPOUT_HIGHER, "0.2");
      host.script().file().choose(table.string());
      host.script().message("The LR reported in the pedigree window is\nfor the last dropout value, i.e. High");
      x.click(res::IDC_DROPOUT_CALCULATE);
    });
    d.click(res::IDC_PEDS_CALCULATE);
  });
  host.Finish();
  const std::vector<double> f{0.1, 0.2, 0.3, 0.4};
  // By hand: the observation a/a arises from a/a with 1 - D^2 and from each a/j with D (1 - D).
  auto lr = [&](double D) {
    double numerator = (1 - D * D) * 0.5 * f[0];     // father gives a, mother a
    double denominator = (1 - D * D) * f[0] * f[0];
    for (int j = 1; j < 4; ++j) {
      const double child_given_father = 0.5 * f[j] + (j == 1 ? 0.5 * f[0] : 0.0);
      numerator += D * (1 - D) * child_given_father;
      denominator += D * (1 - D) * 2 * f[0] * f[j];
    }
    return numerator / denominator;
  };
  std::ifstream in(table);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "Probability\tLR");
  std::vector<std::pair<double, double>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::istringstream cells(line);
    double value = 0, ratio = 0;
    cells >> value >> ratio;
    rows.push_back({value, ratio});
  }
  ASSERT_EQ(rows.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(rows[k].first, 0.1 * k, 1e-9);
    EXPECT_NEAR(rows[k].second, lr(0.1 * k), 1e-5 * lr(0.1 * k));
  }
  EXPECT_NEAR(Named(*project, "Father-child")->lr, lr(0.2), 1e-9 * lr(0.2));
  std::filesystem::remove(table);
}

TEST(CalculateTest, IdentityPedigreeTakesTheDirectMatchOverTheUnrelatedLikelihood) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Stain", 1, {{1, 1, 3}, {2, 1, 3}});
  case_test::AddPerson(*project, "Suspect", 1, {{1, 1, 3}, {2, 1, 3}});
  RunWindow(host, *project, [&](Driver& d) {
    host.script().dialog("Add Pedigree", [&](Driver& a) {
      a.type(res::IDC_ADDPED_NAME, "Same person");
      a.select(res::IDC_ADDPED_PARENT, 1);
      a.select(res::IDC_ADDPED_CHILD, 2);
      a.click(res::IDC_ADDPED_DIRECT);
      a.click(res::IDC_ADDPED_ADD);
      EXPECT_EQ(a.cell(res::IDC_ADDPED_LIST, 0, 2), "Yes");
      a.click(res::IDC_ADDPED_CLOSE);
    });
    d.click(res::IDC_PEDS_ADD);
    AddPedigree(host, d, "Unrelated", 0, 0, {});
    Calculate(host, d);
  });
  host.Finish();
  // The engine sees two unrelated persons; the identity turns P(A) P(B) into P(A) for B = A:
  // the LR against unrelated is 1 / P(B) per system.
  const double d3 = GenotypeProbability(0.1, 0.3, false), vwa = GenotypeProbability(0.25, 0.5, false);
  const PedigreeRecord* same = Named(*project, "Same person");
  EXPECT_NEAR(same->lr, 1 / (d3 * vwa), 1e-9 / (d3 * vwa));
  EXPECT_NEAR(same->system_likelihoods[0], d3, 1e-12);
  EXPECT_NEAR(same->system_lrs[1], 1 / vwa, 1e-9);
  // The engine's pedigree holds no link between the two.
  const Pedigree* engine_pedigree = pedigree_set_at(&project->GetEngine(0)->pedigrees, same->index);
  ASSERT_NE(engine_pedigree, nullptr);
  EXPECT_EQ(engine_pedigree->father[1], -1);
}

TEST(CalculateTest, ZeroLikelihoodShowsMinusInfinityAndLrZero) {
  HeadlessHost host;
  auto project = case_test::TwoSystemProject();
  case_test::AddPerson(*project, "Father", 1, {{1, 1, 1}});
  case_test::AddPerson(*project, "Child", 1, {{1, 2, 2}});
  ASSERT_EQ(AddCasePedigree(*project, "Unrelated", 0, 0), 0);
  ASSERT_EQ(AddCasePedigree(*project, "Father-child", 0, 0), 0);
  ASSERT_EQ(AddPedigreeRelation(*project, 2, 0, 1, false), 0);
  RunWindow(host, *project, [&](Driver& d) {
    Calculate(host, d);
    // Father 12/12 cannot have a 14/14 child without mutation.
    EXPECT_EQ(d.cell(kList, 1, 4), "-inf");
    EXPECT_EQ(d.cell(kList, 1, 3), "0");
    EXPECT_EQ(d.cell(kList, 0, 3), "1");  // the reference: the first record
  });
  host.Finish();
  const PedigreeRecord* child = Named(*project, "Father-child");
  EXPECT_EQ(child->system_likelihoods[0], -1.0);
  EXPECT_EQ(child->system_lrs[1], -1.0);  // vWA: nobody typed
}

TEST(CalculateTest, WithoutCaseDnaOnlyPriorsCount) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  project->GetParameters()->use_case_dna = false;
  RunWindow(host, *project, [&](Driver& d) { Calculate(host, d); });
  host.Finish();
  for (const PedigreeRecord& r : project->pedigrees) {
    EXPECT_EQ(r.ln_likelihood, 0.0);
    EXPECT_EQ(r.lr, 1.0);
    EXPECT_NEAR(r.posterior, r.prior, 1e-12);
    for (double v : r.system_lrs) EXPECT_EQ(v, 1.0);
    for (double v : r.system_likelihoods) EXPECT_EQ(v, -1.0);
  }
}

TEST(CalculateTest, RefusedComputationIsReportedAndShowsNoResult) {
  struct Case {
    const char* what;
    std::function<void(ProjectData&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases{
      {"negative generation parameter", [](ProjectData& p) { p.GetParameters()->generation_parameter = -1; },
       "The calculation failed.\nThe calculation was refused: the generation parameter, the inbreeding or "
       "promiscuity parameter, theta or the maximum generations is out of range."},
      {"no prior above zero",
       [](ProjectData& p) {
         // The alleged father is no is-child: as a father he makes one generation, beyond the maximum.
         p.GetParameters()->max_generations = 0;
         RemoveCasePedigree(p, 2);
         ASSERT_EQ(AddPedigreeRelation(p, 1, 0, 2, false), 0);  // mother of the alleged father as well
       },
       "The calculation failed.\nNo pedigree has a prior above zero: check the prior parameters and the pedigrees."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost host;
    auto project = ReadCase(ExamplePath());
    // An earlier calculation's results must not stay on show.
    RunWindow(host, *project, [&](Driver& d) { Calculate(host, d); });
    ASSERT_TRUE(ResultsAvailable(*project));
    c.spoil(*project);
    RunWindow(host, *project, [&](Driver& d) {
      host.script().message("Save project before calculations?").answer(ui::IDNO);
      host.script().message(c.message).expect_caption("Error");
      d.click(res::IDC_PEDS_CALCULATE);
      EXPECT_EQ(d.cell(kList, 0, 3), "");
    });
    host.Finish();
    EXPECT_FALSE(ResultsAvailable(*project));
  }
}

TEST(CalculateTest, SaveQuestionCancelledOrFailedStopsTheCalculation) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  case_test::UseProgramDirectMatchSettings(*project);
  RunWindow(host, *project, [&](Driver& d) {
    host.script().message("Save project before calculations?").answer(ui::IDYES);
    host.script().file().cancel();
    d.click(res::IDC_PEDS_CALCULATE);
    EXPECT_FALSE(ResultsAvailable(*project));
    const std::string unwritable = "/nonexistent-folder/case.gnr";
    host.script().message("Save project before calculations?").answer(ui::IDYES);
    host.script().file().choose(unwritable);
    host.script()
        .message("The project could not be saved to " + unwritable + "\n" +
                 test_files::NoFolderReason("/nonexistent-folder", "case.gnr"))
        .expect_caption("Error");
    d.click(res::IDC_PEDS_CALCULATE);
  });
  host.Finish();
  EXPECT_FALSE(ResultsAvailable(*project));
  EXPECT_FALSE(project->saved_under_name);
}

TEST(CalculateTest, SaveBeforeCalculationNamesTheProjectAfterTheFile) {
  HeadlessHost host;
  auto project = ReadCase(ExamplePath());
  case_test::UseProgramDirectMatchSettings(*project);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("genarium-calc-" + std::to_string(::getpid()) + ".gnr");
  RunWindow(host, *project, [&](Driver& d) {
    host.script().message("Save project before calculations?").answer(ui::IDYES);
    host.script().file().choose(file.string());
    d.click(res::IDC_PEDS_CALCULATE);
  });
  host.Finish();
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(project->saved_under_name);
  EXPECT_EQ(project->GetName(), file.stem().string());
  EXPECT_TRUE(ResultsAvailable(*project));
  std::filesystem::remove(file);
}

}  // namespace
