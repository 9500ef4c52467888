// LR statistics, limits and the results files over tables filled by hand, and the LR distributions
// of a simulated trio against their exact values (worked out by summing over every genotype of the
// trio: P(LR = 0 | unrelated) = 0.336, mean LR 1 and 1.845, and so on).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "io/reports/report_sections.h"
#include "simulation/lr_statistics.h"
#include "simulation/simulation_output.h"
#include "simulation/simulation_run.h"
#include "simulation/simulation_test_support.h"

namespace {

using namespace simulation_test;

// Fills a table by hand: one row per entry, each row the likelihoods (not logs) of the pedigrees.
void FillTable(PedigreeSimulationState& table, const std::vector<std::vector<double>>& rows) {
  table.rows = static_cast<int>(rows.size());
  table.columns = static_cast<int>(rows[0].size());
  table.log_likelihoods.clear();
  for (const auto& row : rows)
    for (double v : row) table.log_likelihoods.push_back(std::log(v));
}

// Two pedigrees A and B. With A true the LRs of A against B are 2, 4, 1, 8; with B true 0.5, 0
// (A's likelihood 0), 0.25 and infinity (B's likelihood 0).
std::unique_ptr<ProjectData> HandTableCase() {
  auto project = MakeProject({{"M1", {{"10", 0.5}, {"11", 0.5}}}, {"M2", {{"7", 1.0}}}});
  project->GetActiveSystems()->GetAt(2)->included = false;
  AddPerson(*project, "Father", 1);
  AddPerson(*project, "Child", 0);
  AddPedigree(*project, "A", {{0, 1}});
  AddPedigree(*project, "B", {});
  FillTable(project->pedigrees.GetAt(1)->simulation, {{0.02, 0.01}, {0.04, 0.01}, {0.01, 0.01}, {0.08, 0.01}});
  FillTable(project->pedigrees.GetAt(2)->simulation, {{0.01, 0.02}, {0.0, 0.01}, {0.01, 0.04}, {0.01, 0.0}});
  return project;
}

TEST(LrStatisticsTest, PairsInComputationOrder) {
  // P = 3, numerator 2 (1-based): (2 vs 1 | 1), (2 vs 1 | 2), (2 vs 3 | 2), (2 vs 3 | 3).
  const std::vector<LrPair> pairs = PairsOfNumerator(1, 3);
  ASSERT_EQ(pairs.size(), 4u);
  const int expected[4][3] = {{1, 0, 0}, {1, 0, 1}, {1, 2, 1}, {1, 2, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pairs[static_cast<std::size_t>(i)].numerator, expected[i][0]);
    EXPECT_EQ(pairs[static_cast<std::size_t>(i)].denominator, expected[i][1]);
    EXPECT_EQ(pairs[static_cast<std::size_t>(i)].truth, expected[i][2]);
  }
}

TEST(LrStatisticsTest, StatisticsOfHandTables) {
  auto project = HandTableCase();
  const PedigreeSimulationState& a = project->pedigrees.GetAt(1)->simulation;
  const PedigreeSimulationState& b = project->pedigrees.GetAt(2)->simulation;
  std::vector<double> scratch;

  const LrStatistics ab_a = ComputeLrStatistics(a, {0, 1, 0}, false, scratch);  // 1, 2, 4, 8
  EXPECT_EQ(ab_a.kept, 4);
  EXPECT_NEAR(ab_a.mean, 3.75, 1e-12);
  EXPECT_NEAR(ab_a.median, 3.0, 1e-12);
  EXPECT_NEAR(ab_a.stdev, std::sqrt(28.75 / 3), 1e-12);
  EXPECT_NEAR(ab_a.min, 1.0, 1e-12);
  EXPECT_NEAR(ab_a.max, 8.0, 1e-12);
  EXPECT_NEAR(ab_a.p95, 4.0, 1e-12);  // index floor(3.8) - 1 = 2
  EXPECT_NEAR(ab_a.p5, 1.0, 1e-12);   // index -1, taken as the smallest

  const LrStatistics ab_b = ComputeLrStatistics(b, {0, 1, 1}, false, scratch);  // 0, 0.25, 0.5, inf
  EXPECT_EQ(ab_b.min, 0.0);
  EXPECT_EQ(ab_b.max, INFINITY);
  EXPECT_EQ(StatisticCellText(ab_b.mean), "NaN/Inf");
  EXPECT_EQ(StatisticCellText(ab_b.stdev), "NaN/Inf");
  EXPECT_NEAR(ab_b.median, 0.375, 1e-12);

  // On the log10 scale the zero is minus infinity and the infinite LR plus infinity: no mean.
  const LrStatistics log_b = ComputeLrStatistics(b, {0, 1, 1}, true, scratch);
  EXPECT_EQ(log_b.min, -INFINITY);
  EXPECT_FALSE(log_b.MeanDefined());
  EXPECT_EQ(StatisticCellText(log_b.min), "-inf");
  const LrStatistics log_a = ComputeLrStatistics(a, {1, 0, 0}, true, scratch);  // B vs A: log10 of 1/2 .. 1/8
  EXPECT_NEAR(log_a.min, -std::log10(8.0), 1e-12);
  EXPECT_NEAR(log_a.max, 0.0, 1e-12);
  EXPECT_TRUE(log_a.MeanDefined());

  // A row where both likelihoods are 0 has no LR: left out and counted.
  PedigreeSimulationState both;
  FillTable(both, {{0.0, 0.0}, {0.02, 0.01}});
  const LrStatistics left = ComputeLrStatistics(both, {0, 1, 0}, false, scratch);
  EXPECT_EQ(left.kept, 1);
  EXPECT_EQ(left.left_out, 1);
  EXPECT_NEAR(left.mean, 2.0, 1e-12);
}

TEST(LrStatisticsTest, PercentilesOfAHundredRows) {
  PedigreeSimulationState table;
  std::vector<std::vector<double>> rows;
  for (int k = 100; k >= 1; --k) rows.push_back({0.001 * k, 0.001});  // LRs 100 .. 1
  FillTable(table, rows);
  std::vector<double> scratch;
  const LrStatistics st = ComputeLrStatistics(table, {0, 1, 0}, false, scratch);
  EXPECT_NEAR(st.p99, 99.0, 1e-9);  // the 99th smallest
  EXPECT_NEAR(st.p5, 5.0, 1e-9);    // the 5th smallest
  EXPECT_NEAR(st.p1, 1.0, 1e-9);
  EXPECT_NEAR(st.median, 50.5, 1e-9);
  EXPECT_EQ(StatisticCellText(st.median), "50.5");
}

TEST(LrStatisticsTest, LimitsCountNaturalLrsWhateverTheScale) {
  auto project = HandTableCase();
  const PedigreeSimulationState& a = project->pedigrees.GetAt(1)->simulation;
  const PedigreeSimulationState& b = project->pedigrees.GetAt(2)->simulation;
  EXPECT_EQ(CountLrAtOrAbove(a, 0, 1, 3.0).at_or_above, 2);  // 4 and 8
  EXPECT_EQ(CountLrAtOrAbove(b, 0, 1, 3.0).at_or_above, 1);  // the infinite LR; the zero does not count
  EXPECT_EQ(CountLrAtOrAbove(b, 0, 1, -1.0).at_or_above, 4); // a negative limit takes every LR
  EXPECT_EQ(CountLrAtOrAbove(a, 0, 1, 1e300).at_or_above, 0);
}

TEST(SimulationOutputTest, LrFileOfHandTables) {
  auto project = HandTableCase();
  const std::string path = TempPath("lrs.txt");
  ASSERT_EQ(WriteSimulationLrFile(*project, path, false), 0);
  EXPECT_EQ(ReadFile(path),
            "Raw data LR:s for the simulated pedigrees\n\n"
            "Pedigree (Numerator):\tA\tA\t|\tB\tB\t|\t\n"
            "Versus (Denumerator):\tB\tB\t|\tA\tA\t|\t\n"
            "True:\tA\tB\t\tA\tB\t\t\n"
            "\t2\t0.5\t\t0.5\t2\t\t\n"
            "\t4\t0\t\t0.25\tinf\t\t\n"
            "\t1\t0.25\t\t1\t4\t\t\n"
            "\t8\tinf\t\t0.125\t0\t\t\n");
  // "Use log10(LR)" writes log10 values.
  ASSERT_EQ(WriteSimulationLrFile(*project, path, true), 0);
  std::istringstream lines(ReadFile(path));
  std::string line;
  for (int i = 0; i < 6; ++i) std::getline(lines, line);
  EXPECT_EQ(line, "\t0.30103\t-0.30103\t\t-0.30103\t0.30103\t\t");
  std::remove(path.c_str());
  EXPECT_EQ(WriteSimulationLrFile(*project, "/nonexistent-folder/lrs.txt", false), -1);
}

TEST(SimulationOutputTest, ReportOfHandTables) {
  auto project = HandTableCase();
  std::ostringstream persons, known, relations_a, relations_b;
  WritePersonsTable(persons, project->persons);
  WriteRelationsTable(known, 0, project->known_relations, project->persons, false);
  WriteRelationsTable(relations_a, 0, project->pedigrees.GetAt(1)->relations, project->persons, false);
  WriteRelationsTable(relations_b, 0, project->pedigrees.GetAt(2)->relations, project->persons, false);
  const std::string rule = "*----------------------------------------------------------------------\n";
  const std::string expected =
      rule + "| DNA SIMULATION REPORT\n| Generated by Genarium, version 3.1.9.2\n| Date: <date>\n" + rule +
      "| Database: Sim db\n" + rule + "\n" + rule + "| List of included systems\n" + rule + "| M1\n" + rule + "\n" +
      rule + "| List of involved persons\n" + rule + persons.str() + rule + rule + "\n" +
      "| List of fixed relations\n|\n" + known.str() + rule + "\n" + rule +
      "| Pedigree: A\n|\n" + relations_a.str() + "|\n| -------------\n" +
      "| Pedigree: B\n|\n" + relations_b.str() + "|\n| -------------\n" + rule + "\n" + rule +
      "| Simulation results\n" + rule +
      "| Hypothesis    Versus        Median  Mean   95%    5%     Stdev\n"
      "| ----------    ------        ------  ---    ---    --     --\n"
      // (B vs A | A): 1/2, 1/4, 1, 1/8; (B vs A | B): 2, inf, 4, 0.
      "| B             A (TRUE)      0.375   0.4688 0.5    0.125  0.387  \n"
      "| B (TRUE)      A             3       NaN/Inf 4      0      NaN/Inf \n"
      "| --------------\n"
      // (A vs B | A): 2, 4, 1, 8; (A vs B | B): 0.5, 0, 0.25, inf.
      "| A (TRUE)      B             3       3.75   4      1      3.096  \n"
      "| A             B (TRUE)      0.375   NaN/Inf 0.5    0      NaN/Inf \n";
  std::ostringstream out;
  WriteSimulationReportText(out, *project, false, "<date>\n");
  EXPECT_EQ(out.str(), expected);

  // Every statistic switched on; the underline stays.
  CalculationParameters& s = *project->GetParameters();
  s.show_max = s.show_min = s.show_99 = s.show_1 = 1;
  std::ostringstream all;
  WriteSimulationReportText(all, *project, false, "<date>\n");
  EXPECT_NE(all.str().find("| Hypothesis    Versus        Median  Mean   99%    95%    5%     1%     Stdev  Max    Min\n"
                           "| ----------    ------        ------  ---    ---    --     --\n"),
            std::string::npos);
  EXPECT_NE(all.str().find("| A (TRUE)      B             3       3.75   4      4      1      1      3.096  8      1      \n"),
            std::string::npos);

  const std::string path = TempPath("report.rtf");
  EXPECT_EQ(WriteSimulationReport(*project, path, false), 1);
  EXPECT_NE(ReadFile(path).find("| DNA SIMULATION REPORT"), std::string::npos);
  std::remove(path.c_str());
  EXPECT_EQ(WriteSimulationReport(*project, "/nonexistent-folder/r.rtf", false), -1);

  // An identity relation: its LRs were drawn and computed with File > Advanced's direct-match
  // settings, which no project file keeps; the report names them.
  project->GetParameters()->typing_error = 0.002;
  project->GetParameters()->dropout = 0.05;
  project->GetParameters()->drop_in = 0.01;
  project->pedigrees.GetAt(1)->relations.Append(new RelationRecord{0, 1, 1});
  std::ostringstream identity;
  WriteSimulationReportText(identity, *project, false, "<date>\n");
  EXPECT_NE(identity.str().find("| Database: Sim db\n| Direct/Identity matches: typing error = 0.002, dropout "
                                "probability = 0.05, dropin parameter = 0.01\n" + rule),
            std::string::npos)
      << identity.str();
}

// A trio: mother, child and alleged father typed; "Paternity" against "Unrelated" (the mother is
// the child's mother in both).
std::unique_ptr<ProjectData> TrioCase(bool second_marker) {
  std::vector<std::pair<std::string, AlleleTable>> systems = {{"M1", {{"1", 0.2}, {"2", 0.3}, {"3", 0.5}}}};
  if (second_marker) systems.push_back({"M2", {{"1", 0.1}, {"2", 0.2}, {"3", 0.3}, {"4", 0.4}}});
  auto project = MakeProject(systems);
  AddPerson(*project, "Mother", 0);
  AddPerson(*project, "Child", 0);
  AddPerson(*project, "Alleged father", 1);
  AddPedigree(*project, "Paternity", {{0, 1}, {2, 1}});
  AddPedigree(*project, "Unrelated", {{0, 1}});
  return project;
}

struct TrioFigures {
  double zero_under_unrelated, mean_unrelated, mean_paternity, share_paternity, share_unrelated;
};

TrioFigures SimulateTrio(ProjectData& project, int n, double limit, LrStatistics& paternity_stats,
                         LrStatistics& unrelated_stats) {
  SimulationRequest request;
  request.simulations = n;
  request.seed = 2024;
  EXPECT_EQ(RunSimulation(project, request).outcome, SimulationOutcome::kFinished);
  const PedigreeSimulationState& under_paternity = project.pedigrees.GetAt(1)->simulation;
  const PedigreeSimulationState& under_unrelated = project.pedigrees.GetAt(2)->simulation;
  std::vector<double> scratch;
  paternity_stats = ComputeLrStatistics(under_paternity, {0, 1, 0}, false, scratch);
  unrelated_stats = ComputeLrStatistics(under_unrelated, {0, 1, 1}, false, scratch);
  int zeros = 0;
  for (int r = 0; r < n; ++r) zeros += under_unrelated.At(r, 0) == -INFINITY;
  return {zeros / double(n), unrelated_stats.mean, paternity_stats.mean,
          CountLrAtOrAbove(under_paternity, 0, 1, limit).at_or_above / double(n),
          CountLrAtOrAbove(under_unrelated, 0, 1, limit).at_or_above / double(n)};
}

double ShareError(double p, int n) { return std::sqrt(p * (1 - p) / n); }

TEST(SimulationDistributionTest, TrioOneMarkerMatchesExactValues) {
  auto project = TrioCase(false);
  const int n = 100000;
  LrStatistics p, u;
  const TrioFigures f = SimulateTrio(*project, n, 1.8, p, u);
  EXPECT_NEAR(f.zero_under_unrelated, 0.336, 4 * ShareError(0.336, n));
  EXPECT_NEAR(f.mean_unrelated, 1.0, 4 * std::sqrt(0.845 / n));  // variance 0.845, summed exactly
  EXPECT_NEAR(f.mean_paternity, 1.845, 4 * std::sqrt(0.8094 / n));
  EXPECT_NEAR(f.share_paternity, 0.4416, 4 * ShareError(0.4416, n));
  EXPECT_NEAR(f.share_unrelated, 0.18306, 4 * ShareError(0.18306, n));
}

TEST(SimulationDistributionTest, TrioTwoMarkersMatchesExactValues) {
  auto project = TrioCase(true);
  const int n = 100000;
  LrStatistics p, u;
  const TrioFigures f = SimulateTrio(*project, n, 8.0, p, u);
  EXPECT_NEAR(f.zero_under_unrelated, 0.6293552, 4 * ShareError(0.6293552, n));
  EXPECT_NEAR(f.share_paternity, 0.13111594, 4 * ShareError(0.13111594, n));
  EXPECT_NEAR(f.share_unrelated, 0.012671928, 4 * ShareError(0.012671928, n));
}

}  // namespace
