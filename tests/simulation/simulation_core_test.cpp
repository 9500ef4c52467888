// The simulation's generator, draws, typings and likelihoods, checked against values worked out by
// hand from the draw order and the genetics, and against the case computation under dropout.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/project/dropout_likelihood.h"
#include "core/runtime/simulation_random.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_plan.h"
#include "simulation/simulation_run.h"
#include "simulation/simulation_test_support.h"

namespace {

using namespace simulation_test;

TEST(SimulationRandomTest, FollowsTheRuntimeRandContract) {
  SimulationRandom one(1);
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(one.Next(), expected);
  SimulationRandom other(1234);
  for (int expected : {4068, 213, 12761, 8758}) EXPECT_EQ(other.Next(), expected);
}

TEST(DrawFromCumulativeTest, TakesTheFirstEntryAboveTheDrawElseTheLast) {
  // srand(1) gives 41 first: u = 41 / 32768 = 0.00125.
  const std::vector<double> list = {0.00125, 0.5, 0.9};
  SimulationRandom r(1);
  EXPECT_EQ(DrawFromCumulative(list, r), 2);  // u equal to c_1 goes on to the next index
  SimulationRandom r2(1);
  r2.Next();  // 18467 / 32768 = 0.5636
  EXPECT_EQ(DrawFromCumulative(std::vector<double>{0.1, 0.2}, r2), 2);  // no entry above u: the length
}

TEST(SimulationRunTest, TestVectorGenotypesAndFirstRows) {
  auto project = PaternityCase();
  const std::string genotypes = TempPath("vector_genotypes.txt");
  SimulationRequest request;
  request.simulations = 100;
  request.seed = 1;
  request.genotype_file = true;
  request.genotype_path = genotypes;
  const SimulationResult result = RunSimulation(*project, request);
  ASSERT_EQ(result.outcome, SimulationOutcome::kFinished) << result.message;
  EXPECT_TRUE(result.genotypes_written);

  std::istringstream lines(ReadFile(genotypes));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "True pedigree\tSample\tM1 1\tM1 2\tM2 1\tM2 2\tAMEL 1\tAMEL 2");
  const char* expected[] = {"Paternity\tF\t11\t11\t9\t7\tX\tY", "Paternity\tC\t11\t10\t9\t8\tX\tX",
                            "Unrelated\tF\t13\t13\t7\t8\tX\tY", "Unrelated\tC\t12\t12\t7\t8\tX\tX"};
  for (const char* row : expected) {
    std::getline(lines, line);
    EXPECT_EQ(line, row);
  }
  int rows = 4;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 100 * 2 * 2);  // the warm-up pass is not written

  const PedigreeSimulationState& paternity = project->pedigrees.GetAt(1)->simulation;
  const PedigreeSimulationState& unrelated = project->pedigrees.GetAt(2)->simulation;
  ASSERT_EQ(paternity.rows, 100);
  ASSERT_EQ(paternity.columns, 2);
  // F 11/11, C 11/10 at M1; F 9/7, C 9/8 at M2.
  // Paternity: 0.2^2 * 0.1 * (2 * 0.2 * 0.5) * (0.5 * 0.3) = 1.2e-4;
  // unrelated: 0.2^2 * (2 * 0.2 * 0.1) * (2 * 0.2 * 0.5) * (2 * 0.2 * 0.3) = 3.84e-5; LR 3.125.
  EXPECT_NEAR(paternity.At(0, 0), std::log(1.2e-4), 1e-12);
  EXPECT_NEAR(paternity.At(0, 1), std::log(3.84e-5), 1e-12);
  EXPECT_NEAR(std::exp(paternity.At(0, 0) - paternity.At(0, 1)), 3.125, 1e-12);
  // F 13/13 and C 12/12 exclude paternity; unrelated: 0.16 * 0.09 * 0.3 * 0.3 = 0.001296.
  EXPECT_EQ(unrelated.At(0, 0), -INFINITY);
  EXPECT_NEAR(unrelated.At(0, 1), std::log(0.001296), 1e-12);
  std::remove(genotypes.c_str());
}

TEST(SimulationRunTest, SameSeedSameTablesAndFiles) {
  auto run = [](const std::string& tag, std::vector<double>& table, std::string& raw_text) {
    auto project = PaternityCase();
    SimulationRequest request;
    request.simulations = 150;
    request.seed = 77;
    request.raw_file = true;
    request.raw_path = TempPath("same_seed_raw_" + tag);
    ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
    table = project->pedigrees.GetAt(2)->simulation.log_likelihoods;
    raw_text = ReadFile(request.raw_path);
    std::remove(request.raw_path.c_str());
  };
  std::vector<double> a, b;
  std::string raw_a, raw_b;
  run("a", a, raw_a);
  run("b", b, raw_b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(raw_a, raw_b);
  const std::string header =
      "Simulation raw data, number of simulations: 150\n\n#Simulation\tMarker\tTRUE PED\t"
      "logLikelihod(Paternity)\tlogLikelihod(Unrelated)\tF\tAllele 1\tAllele2\tC\tAllele 1\tAllele2\t\n"
      "1\tM1\tPaternity\t";
  EXPECT_EQ(raw_a.substr(0, header.size()), header);
}

TEST(SimulationRunTest, RawDataRowsSkipExcludedSystemsAndWriteNaForZero) {
  auto project = PaternityCase();
  project->GetActiveSystems()->GetAt(1)->included = false;
  SimulationRequest request;
  request.simulations = 100;
  request.seed = 1;
  request.raw_file = true;
  request.raw_path = TempPath("raw_excluded.txt");
  ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
  std::istringstream lines(ReadFile(request.raw_path));
  std::string line;
  for (int i = 0; i < 4; ++i) std::getline(lines, line);
  // Pass 1, Paternity true, M2 only: F 9/7 (numbers 3, 1), C 9/8 (3, 2);
  // ln L: Paternity ln(0.2 * 0.15) = -3.50656, Unrelated ln(0.2 * 0.12) = -3.72970.
  EXPECT_EQ(line, "1\tM2\tPaternity\t-3.50656\t-3.7297\t\t3\t1\t\t3\t2\t");
  std::getline(lines, line);
  // Unrelated true: F 7/8 (1, 2), C 7/8: Paternity 0.3 * (0.5 * 0.5 + 0.5 * 0.3) = 0.12, Unrelated 0.09.
  EXPECT_EQ(line, "1\tM2\tUnrelated\t-2.12026\t-2.40795\t\t1\t2\t\t1\t2\t");
  int rows = 2;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 200);
  // The table holds M2 alone.
  EXPECT_NEAR(project->pedigrees.GetAt(1)->simulation.At(0, 0), std::log(0.03), 1e-12);
  std::remove(request.raw_path.c_str());
}

TEST(GenotypeSimulationTest, ThetaMakesAFounderHomozygoteMoreLikely) {
  auto project = MakeProject({{"A", {{"1", 0.1}, {"2", 0.9}}}});
  AddPerson(*project, "X", 1);
  AddPedigree(*project, "P1", {});
  project->GetParameters()->theta = 0.05;
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes g;
  SimulationRandom random(4321);
  const int n = 400000;
  int homozygous = 0;
  for (int i = 0; i < n; ++i) {
    SimulateDataSet(plan, plan.pedigrees[0], work, g, random);
    if (g.Allele(0, 0, 0) == 1 && g.Allele(0, 0, 1) == 1) ++homozygous;
  }
  // 0.1 * ((1 - 0.05) * 0.1 + 0.05) = 0.0145.
  const double p = 0.0145;
  EXPECT_NEAR(homozygous / double(n), p, 4 * std::sqrt(p * (1 - p) / n));
}

TEST(GenotypeSimulationTest, DropoutTurnsAHeterozygoteIntoAHomozygoteOrNothing) {
  auto project = MakeProject({{"A", {{"1", 0.5}, {"2", 0.5}}}});
  project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.2;
  AddPerson(*project, "X", 1);
  project->persons.GetAt(1)->consider_dropout = true;
  AddPedigree(*project, "P1", {});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes g;
  SimulationRandom random(99);
  int heterozygotes = 0, homozygous = 0, nothing = 0;
  for (int i = 0; i < 400000; ++i) {
    SimulateDataSet(plan, plan.pedigrees[0], work, g, random);
    // Draw again without dropout to see the true genotype: the same seed state is not kept, so
    // read the dropout mark and the alleles instead.
    const int a = g.Allele(0, 0, 0), b = g.Allele(0, 0, 1);
    if (!g.Dropped(0, 0)) {
      if (a != b) ++heterozygotes;
      continue;
    }
    if (a == kDroppedAllele) ++nothing; else ++homozygous;
  }
  // True genotypes: heterozygous with 0.5, homozygous with 0.5. A heterozygote keeps both alleles
  // with 0.64, shows one with 0.32 and none with 0.04; a homozygote shows one (marked) with 0.32
  // and none with 0.04.
  const double n = 400000;
  EXPECT_NEAR(heterozygotes / n, 0.5 * 0.64, 4 * std::sqrt(0.32 * 0.68 / n));
  EXPECT_NEAR(homozygous / n, 0.32, 4 * std::sqrt(0.32 * 0.68 / n));
  EXPECT_NEAR(nothing / n, 0.04, 4 * std::sqrt(0.04 * 0.96 / n));
}

TEST(GenotypeSimulationTest, ChildBeforeItsParentsInTheListIsDrawnAfterThem) {
  auto project = MakeProject({{"A", {{"1", 0.5}, {"2", 0.5}}}});
  AddPerson(*project, "Child", 0);
  AddPerson(*project, "Mother", 0);
  AddPerson(*project, "Father", 1);
  AddPedigree(*project, "Trio", {{1, 0}, {2, 0}});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  EXPECT_FALSE(plan.pedigrees[0].founder[0]);
  EXPECT_TRUE(plan.pedigrees[0].founder[1]);
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes g;
  SimulationRandom random(5);
  for (int i = 0; i < 200; ++i) {
    SimulateDataSet(plan, plan.pedigrees[0], work, g, random);
    // Without mutation the child's first allele is the mother's, the second the father's.
    const int c1 = g.Allele(0, 0, 0), c2 = g.Allele(0, 0, 1);
    EXPECT_TRUE(c1 == g.Allele(1, 0, 0) || c1 == g.Allele(1, 0, 1));
    EXPECT_TRUE(c2 == g.Allele(2, 0, 0) || c2 == g.Allele(2, 0, 1));
  }
}

TEST(GenotypeSimulationTest, SilentAlleleIsDrawnAndAlwaysPassedOnSilent) {
  auto project = MakeProject({{"A", {{"1", 0.3}, {"2", 0.3}}}});
  project->GetActiveSystems()->GetAt(1)->silent_frequency = 0.4;
  ASSERT_TRUE(project->ReloadSystems());
  AddPerson(*project, "Father", 1);
  AddPerson(*project, "Child", 0);
  AddPedigree(*project, "Paternity", {{0, 1}});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes g;
  SimulationRandom random(11);
  int silent_founder_alleles = 0;
  for (int i = 0; i < 20000; ++i) {
    SimulateDataSet(plan, plan.pedigrees[0], work, g, random);
    const int f1 = g.Allele(0, 0, 0), f2 = g.Allele(0, 0, 1);
    silent_founder_alleles += (f1 == 3) + (f2 == 3);
    if (f1 == 3 && f2 == 3) {
      EXPECT_EQ(g.Allele(1, 0, 0), 3);
    }
    if (f1 != 3 && f2 != 3) {
      EXPECT_NE(g.Allele(1, 0, 0), 3);
    }
  }
  // Entering the system normalised 0.5, 0.5 (from the first entry) and 0.4 to sum 1: the silent
  // allele's frequency is 0.4 / 1.4 = 2/7.
  const double p = 2.0 / 7.0;
  EXPECT_NEAR(silent_founder_alleles / 40000.0, p, 4 * std::sqrt(p * (1 - p) / 40000));
}

// The likelihood of a simulated data set with dropout persons equals the case computation under
// dropout over the same typings entered as the persons' own: as a rule the homozygotes' candidates
// enter the engine as weights in one pass; where a frequency is raised to the minor allele
// frequency, weights would not give the same sum, and each candidate is a pass of its own.
TEST(SimulatedLikelihoodTest, DropoutSumsEqualTheCaseComputation) {
  struct Typings {
    int f1, f2, c1, c2, m1, m2;
  };
  const Typings cases[] = {
      {1, 1, 1, 3, 2, 2},  // both dropout persons homozygous at system 1
      {1, 2, 3, 3, 2, 2},  // one heterozygous, one homozygous
      {kDroppedAllele, kDroppedAllele, 2, 2, 1, 2},  // F lost both alleles: untyped there
  };
  for (const bool raised : {false, true})
  for (const Typings& t : cases) {
    SCOPED_TRACE(raised);
    auto project = MakeProject({{"A", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                                {"B", {{"1", 0.6}, {"2", 0.4}}}});
    if (raised) {
      project->GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.15;
      ASSERT_TRUE(project->SetForceMinorAlleleFrequency(true));
    }
    project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.2;
    AddPerson(*project, "F", 1);
    AddPerson(*project, "C", 0);
    AddPerson(*project, "M", 0);
    project->persons.GetAt(1)->consider_dropout = true;
    project->persons.GetAt(3)->consider_dropout = true;
    AddPedigree(*project, "Trio", {{0, 1}, {2, 1}});
    AddPedigree(*project, "Mother only", {{2, 1}});
    AddPedigree(*project, "None", {});

    SimulationPlan plan;
    ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
    SimulatedGenotypes g;
    g.Reset(3, 2);
    const int values[3][2] = {{t.f1, t.f2}, {t.c1, t.c2}, {t.m1, t.m2}};
    for (int p = 0; p < 3; ++p) {
      g.Allele(p, 0, 0) = values[p][0];
      g.Allele(p, 0, 1) = values[p][1];
      g.Allele(p, 1, 0) = 1;
      g.Allele(p, 1, 1) = 2;
    }
    kinship_engine* engine = project->GetEngine(0);
    SimulatedLikelihood likelihood(engine, 3, 2, 0.0);
    ASSERT_EQ(likelihood.EnterTypings(plan, g), 0);
    ASSERT_EQ(likelihood.Compute(plan, g), 0);
    const std::vector<double> simulated = likelihood.Values();
    if (raised) {
      EXPECT_GT(likelihood.EngineCalls(), 1);
    } else {
      EXPECT_EQ(likelihood.EngineCalls(), 1);
    }

    // The same typings as the persons' own, computed as Calculate computes them.
    for (int p = 0; p < 3; ++p) {
      if (values[p][0] > 0) ASSERT_EQ(SetCaseGenotype(*project, p + 1, 1, values[p][0], values[p][1]), 0);
      else ASSERT_EQ(RemoveCaseGenotype(*project, p + 1, 1), 0);
      ASSERT_EQ(SetCaseGenotype(*project, p + 1, 2, 1, 2), 0);
    }
    DropoutRequest request;
    request.dropout_systems = {true, false};
    request.dropout_persons = {1, 3};
    std::vector<double> expected(6, 0.0), priors;
    ASSERT_EQ(ComputePedigreeLikelihoods(*project, request, expected, priors), kDropoutOk);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(simulated[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)],
                                            1e-15 + 1e-12 * expected[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(SimulatedLikelihoodTest, OneHomozygousDropoutPersonByHand) {
  // One person alone, homozygous 1/1 at a system of alleles 0.1, 0.2, 0.7 with d = 0.5: the
  // founder likelihood sums 0.75 * 0.01 + 0.25 * (2 * 0.1 * 0.2) + 0.25 * (2 * 0.1 * 0.7).
  auto project = MakeProject({{"A", {{"1", 0.1}, {"2", 0.2}, {"3", 0.7}}}});
  project->GetActiveSystems()->GetAt(1)->dropout_probability = 0.5;
  AddPerson(*project, "X", 1);
  AddPerson(*project, "Y", 0);
  project->persons.GetAt(1)->consider_dropout = true;
  AddPedigree(*project, "One", {});
  AddPedigree(*project, "Two", {{0, 1}});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  SimulatedGenotypes g;
  g.Reset(2, 1);
  g.Allele(0, 0, 0) = g.Allele(0, 0, 1) = 1;
  g.Allele(1, 0, 0) = kDroppedAllele;  // Y typed but showing nothing
  g.Allele(1, 0, 1) = kDroppedAllele;
  SimulatedLikelihood likelihood(project->GetEngine(0), 2, 1, 0.0);
  ASSERT_EQ(likelihood.EnterTypings(plan, g), 0);
  ASSERT_EQ(likelihood.Compute(plan, g), 0);
  EXPECT_EQ(likelihood.EngineCalls(), 1);  // the candidates as weights in one pass
  const double expected = 0.75 * 0.01 + 0.25 * 0.04 + 0.25 * 0.14;
  EXPECT_NEAR(likelihood.Values()[0], expected, 1e-15);
  EXPECT_NEAR(likelihood.Values()[1], expected, 1e-15);
}

class CancelAfter : public SimulationProgress {
 public:
  explicit CancelAfter(int asks) : asks_(asks) {}
  bool Cancelled() override { return --asks_ < 0; }

 private:
  int asks_;
};

TEST(SimulationRunTest, FinishedCancelledOrFailedTheEngineHoldsTheCaseAgain) {
  auto project = PaternityCase();
  const std::vector<double> before = EngineLikelihoods(*project);
  const std::string raw = TempPath("cancelled_raw.txt");
  std::remove(raw.c_str());

  SimulationRequest request;
  request.simulations = 100;
  request.raw_file = true;
  request.raw_path = raw;
  CancelAfter cancel(57);
  EXPECT_EQ(RunSimulation(*project, request, &cancel).outcome, SimulationOutcome::kCancelled);
  EXPECT_EQ(EngineLikelihoods(*project), before);
  for (const PedigreeRecord& p : project->pedigrees) {
    EXPECT_EQ(p.simulation.rows, 0);
    EXPECT_TRUE(p.simulation.log_likelihoods.empty());
  }
  EXPECT_EQ(ReadFile(raw), "<missing>");
  EXPECT_EQ(ReadFile(raw + ".part"), "<missing>");

  request.raw_file = false;
  EXPECT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
  EXPECT_EQ(EngineLikelihoods(*project), before);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);

  const std::vector<double> finished = project->pedigrees.GetAt(1)->simulation.log_likelihoods;

  // A theta the engine refuses makes every pass fail; a cancelled run keeps nothing either. Only
  // a finished run replaces the tables: the earlier run's stay as they were.
  project->GetParameters()->theta = 2.0;
  const SimulationResult failed = RunSimulation(*project, request);
  EXPECT_EQ(failed.outcome, SimulationOutcome::kFailed);
  EXPECT_NE(failed.message.find("No results were kept"), std::string::npos);
  project->GetParameters()->theta = 0.0;
  EXPECT_EQ(EngineLikelihoods(*project), before);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.log_likelihoods, finished);
  request.simulations = 200;
  CancelAfter cancel_again(57);
  EXPECT_EQ(RunSimulation(*project, request, &cancel_again).outcome, SimulationOutcome::kCancelled);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.log_likelihoods, finished);
}

TEST(SimulationRunTest, UnwritableFileIsReportedAndTheRunGoesOn) {
  auto project = PaternityCase();
  SimulationRequest request;
  request.simulations = 100;
  request.raw_file = true;
  request.raw_path = "/nonexistent-folder/raw.txt";
  const SimulationResult result = RunSimulation(*project, request);
  EXPECT_EQ(result.outcome, SimulationOutcome::kFinished);
  EXPECT_FALSE(result.raw_written);
  EXPECT_EQ(result.unwritable_path, "/nonexistent-folder/raw.txt");
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);
}

TEST(SimulationRunTest, TablesBeyondTheMemoryAreRefusedBeforeTheRun) {
  auto project = PaternityCase();
  const std::vector<double> before = EngineLikelihoods(*project);
  SimulationRequest request;
  request.simulations = 2147483647;  // 8 * 2^2 * N bytes: about 69 GB
  const SimulationResult result = RunSimulation(*project, request);
  EXPECT_EQ(result.outcome, SimulationOutcome::kFailed);
  EXPECT_NE(result.message.find("Not enough memory"), std::string::npos);
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 0);
  EXPECT_EQ(EngineLikelihoods(*project), before);
}

TEST(SimulationPlanTest, ExtraPersonsFollowTheNamedOnesFemalesFirst) {
  auto project = MakeProject({{"A", {{"1", 0.5}, {"2", 0.5}}}});
  AddPerson(*project, "C", 0);
  AddPerson(*project, "D", 0);
  // Extra female 2 is C's mother, extra male 3 her father and D's father.
  AddPedigree(*project, "Half sibs", {{2, 0}, {3, 0}, {3, 1}}, 1, 1);
  AddPedigree(*project, "None", {});
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  const SimulatedPedigree& p = plan.pedigrees[0];
  EXPECT_EQ(p.persons, 4);
  EXPECT_FALSE(p.male[2]);
  EXPECT_TRUE(p.male[3]);
  EXPECT_EQ(p.parent_count[0], 2);
  EXPECT_EQ(p.parents[0][0], 2);
  EXPECT_EQ(p.parents[0][1], 3);
  EXPECT_EQ(p.parent_count[1], 1);
  EXPECT_TRUE(p.founder[2]);
  EXPECT_TRUE(p.founder[3]);
}

}  // namespace
