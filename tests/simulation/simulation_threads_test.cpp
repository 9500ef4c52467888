// The simulation over several threads: the data sets are drawn in order on one thread and only
// their likelihoods are spread over the workers, so one, two and eight threads give the same
// tables and files to the last bit, on the example missing-person case, on a case with an identity
// relation and on a case whose typed persons may have lost alleles. A cancel while the likelihoods
// are computed keeps nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "case/pedigree_test_support.h"
#include "simulation/data_set_likelihoods.h"
#include "simulation/genotype_simulation.h"
#include "simulation/simulated_likelihood.h"
#include "simulation/simulation_plan.h"
#include "simulation/simulation_run.h"
#include "simulation/simulation_test_support.h"

namespace {

using namespace simulation_test;

struct RunOutput {
  std::vector<std::vector<double>> tables;
  std::string raw;
  std::string genotypes;
  int steps = 0;
  long engine_calls = 0;
};

class CountSteps : public SimulationProgress {
 public:
  void Step() override { ++steps; }
  int steps = 0;
};

RunOutput RunWith(ProjectData& project, int simulations, int threads) {
  // Named after the test and the process: the tests, and other builds' runs of them, may run at
  // the same time in separate processes.
  const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                           std::to_string(threads) + "_" + std::to_string(::getpid());
  const std::string raw = TempPath("raw_" + name + ".txt");
  const std::string genotypes = TempPath("genotypes_" + name + ".txt");
  SimulationRequest request;
  request.simulations = simulations;
  request.seed = 4711;
  request.threads = threads;
  request.raw_file = request.genotype_file = true;
  request.raw_path = raw;
  request.genotype_path = genotypes;
  CountSteps progress;
  const SimulationResult result = RunSimulation(project, request, &progress);
  EXPECT_EQ(result.outcome, SimulationOutcome::kFinished) << result.message;
  RunOutput out;
  for (const PedigreeRecord& p : project.pedigrees) out.tables.push_back(p.simulation.log_likelihoods);
  out.raw = ReadFile(raw);
  out.genotypes = ReadFile(genotypes);
  out.steps = progress.steps;
  out.engine_calls = result.engine_calls;
  std::remove(raw.c_str());
  std::remove(genotypes.c_str());
  return out;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Runs with 1, 2 and 8 threads and expects the same output; enough simulations for several
// batches of data sets, so that drawing one batch while another computes is part of it.
void ExpectSameForEveryThreadCount(ProjectData& project, int simulations) {
  const RunOutput one = RunWith(project, simulations, 1);
  ASSERT_EQ(one.tables.size(), static_cast<std::size_t>(project.pedigrees.GetCount()));
  ASSERT_EQ(one.tables[0].size(), static_cast<std::size_t>(simulations) * one.tables.size());
  EXPECT_GT(one.steps, 0);
  EXPECT_NE(one.raw.find("Simulation raw data"), std::string::npos);
  for (const int threads : {2, 8}) {
    SCOPED_TRACE(threads);
    const RunOutput many = RunWith(project, simulations, threads);
    ASSERT_EQ(many.tables.size(), one.tables.size());
    for (std::size_t t = 0; t < one.tables.size(); ++t) EXPECT_TRUE(SameBits(many.tables[t], one.tables[t])) << t;
    EXPECT_EQ(many.raw, one.raw);
    EXPECT_EQ(many.genotypes, one.genotypes);
    EXPECT_EQ(many.steps, one.steps);
    EXPECT_EQ(many.engine_calls, one.engine_calls);
  }
}

TEST(SimulationThreadsTest, MissingPersonExampleIsTheSameOnEveryThreadCount) {
  auto project = pedigree_test::ReadCase(std::string(GENARIUM_FIXTURES) + "/../../examples/missing_person.gnr");
  for (PersonRecord& person : project->persons) person.include_in_simulation = person.name != "Father";
  ExpectSameForEveryThreadCount(*project, 2500);
  // With theta the engine sums by its nested enumeration instead.
  project->GetParameters()->theta = 0.02;
  ExpectSameForEveryThreadCount(*project, 300);
}

TEST(SimulationThreadsTest, IdentityCaseIsTheSameOnEveryThreadCount) {
  // R is the father of C; under "Same person" R and S are one individual, typed twice with
  // dropout and typing errors.
  auto project = MakeProject({{"M1", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}},
                              {"M2", {{"1", 0.1}, {"2", 0.4}, {"3", 0.3}, {"4", 0.2}}}});
  AddPerson(*project, "R", 1);
  AddPerson(*project, "C", 0);
  AddPerson(*project, "S", 1);
  AddPedigree(*project, "Same person", {{0, 1}});
  ASSERT_EQ(AddPedigreeRelation(*project, 1, 0, 2, true), 0);
  AddPedigree(*project, "Unrelated", {{0, 1}});
  CalculationParameters& p = *project->GetParameters();
  p.typing_error = 0.01;
  p.dropout = 0.1;
  ExpectSameForEveryThreadCount(*project, 2100);
}

TEST(SimulationThreadsTest, DropoutCaseIsTheSameOnEveryThreadCount) {
  // Two typed persons may have lost alleles; a raised minimum frequency makes the engine sum the
  // candidate genotypes one pass each at the first system.
  auto project = MakeProject({{"A", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}},
                              {"B", {{"1", 0.6}, {"2", 0.4}}},
                              {"C", {{"1", 0.25}, {"2", 0.25}, {"3", 0.5}}}});
  project->GetActiveSystems()->GetAt(1)->minor_allele_frequency = 0.15;
  ASSERT_TRUE(project->SetForceMinorAlleleFrequency(true));
  for (int s = 1; s <= 3; ++s) project->GetActiveSystems()->GetAt(s)->dropout_probability = 0.2 * s;
  AddPerson(*project, "F", 1);
  AddPerson(*project, "C", 0);
  AddPerson(*project, "M", 0);
  project->persons.GetAt(1)->consider_dropout = true;
  project->persons.GetAt(2)->consider_dropout = true;
  AddPedigree(*project, "Trio", {{0, 1}, {2, 1}});
  AddPedigree(*project, "Mother only", {{2, 1}});
  AddPedigree(*project, "Half sibling", {{2, 1}, {3, 1}}, 0, 1);
  ExpectSameForEveryThreadCount(*project, 1500);
}

TEST(SimulationThreadsTest, TheTablesAreThoseOfTheCaseEngineItselfOneDataSetAfterTheOther) {
  // The workers compute on copies of the case engine; here the case engine itself takes the data
  // sets one after the other, drawn from the same seed, warm-up pass included.
  auto project = pedigree_test::ReadCase(std::string(GENARIUM_FIXTURES) + "/../../examples/missing_person.gnr");
  for (PersonRecord& person : project->persons) person.include_in_simulation = person.name != "Father";
  const int n = 700;
  const RunOutput pooled = RunWith(*project, n, 8);

  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  kinship_engine* engine = project->GetEngine(0);
  const int pedigrees = static_cast<int>(plan.pedigrees.size());
  const int systems = static_cast<int>(plan.systems.size());
  SimulatedLikelihood likelihood(engine, engine->pedigrees.pedigree_count, systems, plan.theta);
  ASSERT_EQ(likelihood.RemoveCaseTypings(plan), 0);
  SimulationRandom random(4711);
  SimulationWork work;
  work.Prepare(plan);
  SimulatedGenotypes genotypes;
  std::vector<std::vector<double>> tables(static_cast<std::size_t>(pedigrees),
                                          std::vector<double>(static_cast<std::size_t>(n * pedigrees), 0.0));
  for (int pass = 0; pass <= n; ++pass)
    for (int t = 0; t < pedigrees; ++t) {
      SimulateDataSet(plan, plan.pedigrees[static_cast<std::size_t>(t)], work, genotypes, random);
      ASSERT_EQ(likelihood.EnterTypings(plan, genotypes), 0);
      ASSERT_EQ(likelihood.Compute(plan, genotypes), 0);
      if (pass == 0) continue;
      for (int j = 0; j < pedigrees; ++j) {
        const int e = project->pedigrees.GetAt(j + 1)->index;
        double& cell = tables[static_cast<std::size_t>(t)][static_cast<std::size_t>((pass - 1) * pedigrees + j)];
        for (int i = 0; i < systems; ++i)
          if (plan.systems[static_cast<std::size_t>(i)].included)
            cell += std::log(likelihood.Values()[static_cast<std::size_t>(e * systems + i)]);
      }
    }
  for (int t = 0; t < pedigrees; ++t)
    EXPECT_TRUE(SameBits(pooled.tables[static_cast<std::size_t>(t)], tables[static_cast<std::size_t>(t)])) << t;
}

// Asks "cancelled?" `asks` times with no, then yes.
class CancelAfter : public SimulationProgress {
 public:
  explicit CancelAfter(long long asks) : asks_(asks) {}
  bool Cancelled() override { return --asks_ < 0; }

 private:
  long long asks_;
};

TEST(SimulationThreadsTest, CancelWhileTheLikelihoodsComputeKeepsNothing) {
  auto project = pedigree_test::ReadCase(std::string(GENARIUM_FIXTURES) + "/../../examples/missing_person.gnr");
  for (PersonRecord& person : project->persons) person.include_in_simulation = true;
  const std::vector<double> before = EngineLikelihoods(*project);
  const std::string raw = TempPath("threads_cancelled_raw_" + std::to_string(::getpid()) + ".txt");
  std::remove(raw.c_str());
  SimulationRequest request;
  request.simulations = 1000;
  request.threads = 8;
  request.raw_file = true;
  request.raw_path = raw;
  // One batch: every data set is drawn (one ask each), then the first ask while the workers
  // compute says yes.
  CancelAfter cancel(2 * 1001);
  EXPECT_EQ(RunSimulation(*project, request, &cancel).outcome, SimulationOutcome::kCancelled);
  for (const PedigreeRecord& p : project->pedigrees) {
    EXPECT_EQ(p.simulation.rows, 0);
    EXPECT_TRUE(p.simulation.log_likelihoods.empty());
  }
  EXPECT_EQ(ReadFile(raw), "<missing>");
  EXPECT_EQ(ReadFile(raw + ".part"), "<missing>");
  EXPECT_EQ(EngineLikelihoods(*project), before);
}

// Says go on until its n-th question, which throws.
class ThrowAt : public SimulationProgress {
 public:
  explicit ThrowAt(long long ask) : ask_(ask) {}
  bool Cancelled() override {
    if (--ask_ == 0) throw std::runtime_error("the progress window went away");
    return false;
  }

 private:
  long long ask_;
};

TEST(SimulationThreadsTest, AnExceptionWhileABatchComputesStopsItsWorkersFirstAndKeepsTheLastFinishedRun) {
  auto project = pedigree_test::ReadCase(std::string(GENARIUM_FIXTURES) + "/../../examples/missing_person.gnr");
  for (PersonRecord& person : project->persons) person.include_in_simulation = true;
  const RunOutput finished = RunWith(*project, 100, 2);
  const std::vector<double> before = EngineLikelihoods(*project);
  SimulationPlan plan;
  ASSERT_EQ(BuildSimulationPlan(*project, plan), "");
  const long long batch = static_cast<long long>(DataSetLikelihoods::BatchSize(plan));
  const int pedigrees = project->pedigrees.GetCount();
  SimulationRequest request;
  request.simulations = static_cast<int>(2 * batch / pedigrees);  // the warm-up pass makes it more than two batches
  request.threads = 8;
  // The first batch is drawn (one question per data set) and handed to the workers; the question
  // before the first data set of the next batch, drawn while they compute, throws.
  ThrowAt progress(batch + 1);
  SimulationResult result;
  EXPECT_NO_THROW(result = RunSimulation(*project, request, &progress));
  EXPECT_EQ(result.outcome, SimulationOutcome::kFailed);
  EXPECT_EQ(result.message, "The simulation stopped: the progress window went away. No results were kept.");
  int t = 0;
  for (const PedigreeRecord& p : project->pedigrees) {
    EXPECT_EQ(p.simulation.rows, 100);
    EXPECT_TRUE(SameBits(p.simulation.log_likelihoods, finished.tables[static_cast<std::size_t>(t++)]));
  }
  EXPECT_EQ(EngineLikelihoods(*project), before);
}

}  // namespace
