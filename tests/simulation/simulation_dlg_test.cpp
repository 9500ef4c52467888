// The simulation windows as a user works them: the pedigrees window's checks, the dialog's
// refusals, include and exclude, a run with its progress and Cancel, the results window (numerator,
// Show all, log10, Display), the limits, Save data and the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "resources/simulation_templates.h"
#include "simulation/simulation_dlg.h"
#include "simulation/simulation_results_dlg.h"
#include "simulation/simulation_test_support.h"
#include "ui/headless/headless_host.h"

namespace {

using namespace simulation_test;
using ui::headless::Driver;
using ui::headless::HeadlessHost;

// A reference statistic computed by sorting every LR of the pair (natural scale).
std::vector<double> SortedLrs(const PedigreeSimulationState& table, int n, int d) {
  // Each row holds one simulation's log likelihoods, one column per pedigree, so exp of the
  // difference between columns n and d is that run's LR on the natural scale. Sorting ascending
  // makes the statistics plain indices: with 100 rows the median is the mean of v[49] and v[50],
  // the 95% value is v[94] and the 5% value is v[4].
  std::vector<double> v;
  for (int r = 0; r < table.rows; ++r) v.push_back(std::exp(table.At(r, n) - table.At(r, d)));
  std::sort(v.begin(), v.end());
  return v;
}

// Formats a value with %.4g so it can be compared as text with a results cell; 123456 gives
// "1.235e+05" and 3.125 gives "3.125".
std::string G4(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.4g", v);
  return b;
}

// Each refusal is checked on a project that passes every earlier check, so one message is expected
// per call and the Simulation dialog is never scripted.
TEST(SimulateButtonTest, ChecksTheCaseBeforeOpeningTheDialog) {
  HeadlessHost host;
  auto empty = MakeProject({});
  // The message is scripted before the call, so the host answers it with OK when the run shows it.
  host.script().message("Please define allele systems in the General DNA data dialog").answer(ui::IDOK);
  RunSimulationFromPedigrees(*empty, nullptr);

  // A system without alleles (the engines never see it).
  auto no_alleles = MakeProject({});
  no_alleles->GetActiveDatabase()->systems.Append(std::make_unique<AlleleSystem>("M1"));
  host.script().message("Please define allele systems with alleles").answer(ui::IDOK);
  RunSimulationFromPedigrees(*no_alleles, nullptr);

  // One system with a single allele of frequency 1.0 and one pedigree without relations: the
  // allele checks pass and the pedigree count is what fails.
  auto one = MakeProject({{"M1", {{"1", 1.0}}}});
  AddPerson(*one, "F", 1);
  AddPerson(*one, "C", 0);
  AddPedigree(*one, "Unrelated", {});
  host.script().message("Please specify at least two pedigrees before continuing").answer(ui::IDOK);
  RunSimulationFromPedigrees(*one, nullptr);

  // The same project now has two pedigrees, but neither holds a relation, so the next check is
  // reached.
  AddPedigree(*one, "Unrelated too", {});
  host.script().message("Please specify at least one pedigree containing relations").answer(ui::IDOK);
  RunSimulationFromPedigrees(*one, nullptr);
  host.Finish();
}

TEST(SimulationDlgTest, RefusalsIncludeAndExclude) {
  HeadlessHost host;
  auto project = PaternityCase();
  // Going by the checks after the run, GetAt(1) is F, GetAt(2) is C and GetAt(3) is M.
  AddPerson(*project, "M", 0, {}, false);
  project->persons.GetAt(2)->include_in_simulation = false;  // only F is typed
  // Going by the check after the run, opening the dialog clears this flag even though no run
  // finishes.
  project->simulation_results_valid = true;  // an earlier opening's results: not shown again
  host.script().dialog("Simulation", [&](Driver& d) {
    EXPECT_EQ(d.column_titles(res::IDC_SIM_GENOTYPED), (std::vector<std::string>{"Will be genotyped"}));
    EXPECT_EQ(d.row_count(res::IDC_SIM_GENOTYPED), 1);
    EXPECT_EQ(d.cell(res::IDC_SIM_NOT_GENOTYPED, 0, 0), "C");
    EXPECT_EQ(d.cell(res::IDC_SIM_NOT_GENOTYPED, 1, 0), "M");
    EXPECT_EQ(d.text(res::IDC_SIM_NUMBER), "1000");
    EXPECT_EQ(d.checked(res::IDC_SIM_RANDOM_SEED), 1);
    EXPECT_FALSE(d.enabled(res::IDC_SIM_SEED));
    EXPECT_EQ(d.checked(res::IDC_SIM_ALL_MARKERS), 1);
    d.click(res::IDC_SIM_RESULTS);  // nothing: no run of this opening has finished
    // Only F is genotyped, so this is the first refusal scripted below.
    d.click(res::IDC_SIM_SIMULATE);
    // Nothing is selected in the not-genotyped list, so Include shows the "Select person to
    // include" error.
    d.click(res::IDC_SIM_INCLUDE);
    d.row_click(res::IDC_SIM_NOT_GENOTYPED, 1);
    d.click(res::IDC_SIM_INCLUDE);  // M, the second not-genotyped person
    EXPECT_EQ(d.cell(res::IDC_SIM_GENOTYPED, 1, 0), "M");
    d.double_click(res::IDC_SIM_GENOTYPED, 0);  // excludes F
    EXPECT_EQ(d.cell(res::IDC_SIM_NOT_GENOTYPED, 0, 0), "F");
    EXPECT_EQ(d.cell(res::IDC_SIM_NOT_GENOTYPED, 1, 0), "C");
    d.double_click(res::IDC_SIM_NOT_GENOTYPED, 1);  // includes C
    d.click(res::IDC_SIM_RANDOM_SEED);
    EXPECT_TRUE(d.enabled(res::IDC_SIM_SEED));
    // A seed of 0 is refused as not valid.
    d.type(res::IDC_SIM_SEED, "0");
    d.click(res::IDC_SIM_SIMULATE);
    // 12 is accepted, so the later refusals come from the number of simulations: 99 is below 100
    // and 1000001 is above 1000000.
    d.type(res::IDC_SIM_SEED, "12");
    d.type(res::IDC_SIM_NUMBER, "99");
    d.click(res::IDC_SIM_SIMULATE);
    d.type(res::IDC_SIM_NUMBER, "1000001");
    d.click(res::IDC_SIM_SIMULATE);
    // Text with letters, or a number with trailing letters, is refused with the same range
    // message; with 99 and 1000001 that makes the four scripted messages.
    for (const char* bad : {"abc", "1000x"}) {
      d.type(res::IDC_SIM_NUMBER, bad);
      d.click(res::IDC_SIM_SIMULATE);
    }
    d.type(res::IDC_SIM_NUMBER, "1000");
    // A seed with trailing letters is refused even though the number is valid again.
    d.type(res::IDC_SIM_SEED, "12x");
    d.click(res::IDC_SIM_SIMULATE);
    // Closing without a run still writes the include and exclude choices back to the persons, as
    // the checks below show.
    d.click(res::IDC_SIM_CLOSE);
  });
  host.script().message("Please include at least two genotyped person in the simulations").expect_caption("Notification").answer(ui::IDOK);
  host.script().message("Select person to include").expect_caption("Error").answer(ui::IDOK);
  host.script().message("Enter valid seed or select random seed").answer(ui::IDOK);
  for (int i = 0; i < 4; ++i)
    host.script().message("Please enter valid number of simulations (100-1000000)").answer(ui::IDOK);
  host.script().message("Enter valid seed or select random seed").answer(ui::IDOK);
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();
  EXPECT_FALSE(project->simulation_results_valid);
  EXPECT_TRUE(project->persons.GetAt(2)->include_in_simulation);
  EXPECT_TRUE(project->persons.GetAt(3)->include_in_simulation);
  EXPECT_FALSE(project->persons.GetAt(1)->include_in_simulation);
  // Pedigree 1's table stays empty because every Simulate click in this opening was refused.
  EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 0);  // no run took place
}

TEST(SimulationDlgTest, RunResultsLimitsSaveDataAndReport) {
  HeadlessHost host;
  auto project = PaternityCase();
  // A fixed seed of 1 makes the run repeatable. The two save flags make the run ask for a raw data
  // file, which is chosen below, and a genotype file, which is cancelled below.
  project->random_seed = false;
  project->simulation_seed = 1;
  project->save_raw_data = true;
  project->save_genotype_data = true;
  // The engine's likelihoods are taken before the run so the test can show that simulating leaves
  // the case's own data as it was.
  const std::vector<double> before = EngineLikelihoods(*project);
  const std::string raw = TempPath("dlg_raw.txt");
  const std::string lrs = TempPath("dlg_lrs.txt");
  const std::string report = TempPath("dlg_report.rtf");

  host.script().dialog("Simulation", [&](Driver& d) {
    EXPECT_EQ(d.text(res::IDC_SIM_SEED), "1");
    d.type(res::IDC_SIM_NUMBER, "100");
    // The file prompts and the results window scripted below are met as this run finishes.
    d.click(res::IDC_SIM_SIMULATE);
    d.click(res::IDC_SIM_CLOSE);
  });
  host.script().file().choose(raw);
  host.script().file().cancel();  // no genotype file
  host.script().dialog("Simulation results", [&](Driver& d) {
    const PedigreeSimulationState& paternity = project->pedigrees.GetAt(1)->simulation;
    const PedigreeSimulationState& unrelated = project->pedigrees.GetAt(2)->simulation;
    EXPECT_EQ(d.column_titles(res::IDC_SIMRES_LIST),
              (std::vector<std::string>{"Numerator", "Denominator", "Median", "Mean", "95%", "5%", "Stdev"}));
    EXPECT_EQ(d.items(res::IDC_SIMRES_NUMERATOR), (std::vector<std::string>{"Paternity", "Unrelated", "Show all"}));
    // With Paternity as numerator there is one row for each pedigree simulated as true, against
    // the one other pedigree: 1 × 2 = 2 rows.
    ASSERT_EQ(d.row_count(res::IDC_SIMRES_LIST), 2);
    // (1 vs 2 | 2) on top of (1 vs 2 | 1).
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 0, 0), "Paternity");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 0, 1), "Unrelated (TRUE)");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 0), "Paternity (TRUE)");
    // Pedigree 1 was simulated under Paternity. Column 0 is the Paternity likelihood and column 1
    // the Unrelated one, which gives the Paternity-over-Unrelated LR that row 1 shows.
    const std::vector<double> under_paternity = SortedLrs(paternity, 0, 1);
    double sum = 0;
    for (double v : under_paternity) sum += v;
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 2), G4((under_paternity[49] + under_paternity[50]) / 2));
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 3), G4(sum / 100));
    // Over 100 runs, the 95% value is sorted index 94 and the 5% value is index 4.
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 4), G4(under_paternity[94]));
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 5), G4(under_paternity[4]));
    // Exclusions under Unrelated give LRs of 0.
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 0, 5), "0");

    // Show all is the last item. It lists both numerators, with a separator row between them: 2 +
    // 1 + 2 = 5 rows.
    d.select(res::IDC_SIMRES_NUMERATOR, 2);  // Show all
    ASSERT_EQ(d.row_count(res::IDC_SIMRES_LIST), 5);
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 2, 0), "---------");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 3, 0), "Unrelated (TRUE)");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 4, 0), "Unrelated");

    // Turning on log10 shows each value's log10, so the LR of 0 from an exclusion is shown as
    // "-inf".
    d.click(res::IDC_SIMRES_LOG10);
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 5), G4(std::log10(under_paternity[4])));
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 0, 5), "-inf");

    // Display opens the Display dialog scripted below, where Median is turned off and Max on. The
    // columns are then Mean, Max, 95%, 5% and Stdev, and Max is the largest LR, index 99, still
    // shown as log10.
    d.click(res::IDC_SIMRES_DISPLAY);
    EXPECT_EQ(d.column_titles(res::IDC_SIMRES_LIST),
              (std::vector<std::string>{"Numerator", "Denominator", "Mean", "Max", "95%", "5%", "Stdev"}));
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 3), G4(std::log10(under_paternity[99])));

    // Limit opens the limits dialog scripted below. Save data asks for the LR file and Report asks
    // for the report file; the report file is the only text sent to the shell, as the transcript
    // check shows.
    d.click(res::IDC_SIMRES_LIMIT);
    d.click(res::IDC_SIMRES_SAVE_DATA);
    d.click(res::IDC_SIMRES_REPORT);
    (void)unrelated;
    d.click(res::IDC_SIMRES_CLOSE);
  });
  host.script().dialog("Display", [&](Driver& d) {
    EXPECT_EQ(d.checked(res::IDC_SIMDISP_MEDIAN), 1);
    d.click(res::IDC_SIMDISP_MEDIAN);  // off
    d.click(res::IDC_SIMDISP_MAX);     // on, after Mean
    d.click(res::IDC_SIMDISP_CLOSE);
  });
  host.script().dialog("Simulation limits", [&](Driver& d) {
    // The threshold starts at 100, and with pedigree 0 chosen the versus list selects the other
    // pedigree, index 1.
    EXPECT_EQ(d.text(res::IDC_SIMLIM_THRESHOLD), "100");
    EXPECT_EQ(d.selection(res::IDC_SIMLIM_VERSUS), 1);
    d.select(res::IDC_SIMLIM_PEDIGREE, 1);
    // Choosing pedigree 1 moves the versus choice to the other pedigree, index 0.
    EXPECT_EQ(d.selection(res::IDC_SIMLIM_VERSUS), 0);
    d.click(res::IDC_SIMLIM_UPDATE);  // Unrelated against Paternity
    d.select(res::IDC_SIMLIM_PEDIGREE, 0);
    // "abc" and "3x" are refused as not numbers, and "0" as not positive: these are the three
    // messages scripted after this dialog.
    d.type(res::IDC_SIMLIM_THRESHOLD, "abc");
    d.click(res::IDC_SIMLIM_UPDATE);
    d.type(res::IDC_SIMLIM_THRESHOLD, "3x");
    d.click(res::IDC_SIMLIM_UPDATE);
    d.type(res::IDC_SIMLIM_THRESHOLD, "0");
    d.click(res::IDC_SIMLIM_UPDATE);
    d.type(res::IDC_SIMLIM_THRESHOLD, "3");
    d.click(res::IDC_SIMLIM_UPDATE);
    // Counted on the natural scale although the results window shows log10 values.
    int c1 = 0, c2 = 0;
    // With 100 simulations the count of LRs at or above 3 equals the percentage, so a count of 37
    // is printed as "37.0000%".
    for (double v : SortedLrs(project->pedigrees.GetAt(1)->simulation, 0, 1)) c1 += v >= 3.0;
    // Pedigree 2's table was simulated under Unrelated, so Paternity-over-Unrelated LRs at or
    // above 3 there are the false positives on the second line.
    for (double v : SortedLrs(project->pedigrees.GetAt(2)->simulation, 0, 1)) c2 += v >= 3.0;
    char line1[200], line2[200];
    std::snprintf(line1, sizeof line1,
                  "Simulating the true relationship (Paternity), %.4f%%\nof the 100 simulations were equal to or above the LR limit",
                  c1 * 1.0);
    std::snprintf(line2, sizeof line2, "Simulating the alternative hypothesis (Unrelated) yielded %.4f%% of false positives",
                  c2 * 1.0);
    EXPECT_EQ(d.text(res::IDC_SIMLIM_RESULT1), line1);
    EXPECT_EQ(d.text(res::IDC_SIMLIM_RESULT2), line2);
    // At least one LR at or above 3 under Paternity keeps the first line from being met by a
    // trivial 0%.
    EXPECT_GT(c1, 0);
    d.click(res::IDC_SIMLIM_CLOSE);
  });
  host.script().message("LR threshold: \"abc\" is not a number").answer(ui::IDOK);
  host.script().message("LR threshold: \"3x\" is not a number").answer(ui::IDOK);
  host.script().message("Enter positive LR threshold").answer(ui::IDOK);
  host.script().file().choose(lrs);
  host.script().file().choose(report);
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();

  EXPECT_TRUE(project->simulation_results_valid);
  // The count typed into the dialog is stored in the project after the run.
  EXPECT_EQ(project->number_of_simulations, 100);
  // The run must not leave simulated typings in the engine: the likelihoods computed for the case
  // are the same as before.
  EXPECT_EQ(EngineLikelihoods(*project), before);  // Calculate sees the case as before
  EXPECT_EQ(host.transcript().Texts("shell"), (std::vector<std::string>{report}));
  // Steps where (t + 1) s is a multiple of 100: s = 0, 50, 100 for t = 1; s = 0, 100 for t = 2.
  EXPECT_EQ(host.transcript().Count("progress"), 5);
  EXPECT_NE(ReadFile(raw).find("Simulation raw data, number of simulations: 100"), std::string::npos);
  // Save data with "Use log10(LR)" ticked writes log10 LRs: row 1 under Paternity has LR 3.125.
  std::string text = ReadFile(lrs);
  EXPECT_NE(text.find("\n\t0.49485\t"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(ReadFile(report).find("| DNA SIMULATION REPORT"), std::string::npos);
  // The three files are deleted so later runs start without them.
  for (const auto& p : {raw, lrs, report}) std::remove(p.c_str());
}

// F's own sample and a second sample S: "Sample is F" holds F -> C and F is S; the other two
// pedigrees hold S as a person of its own.
std::unique_ptr<ProjectData> SampleOfTheFatherCase() {
  auto project = PaternityCase();
  // S is a person of its own, with its own typings, so the two pedigrees without the identity can
  // treat it as unrelated.
  AddPerson(*project, "S", 1, {{1, 1, 2}, {2, 1, 2}});
  AddPedigree(*project, "Sample is F", {{0, 1}});
  // A result of 0 means the relation was added. The true flag marks F and S as one individual,
  // which the report shows as "S (Direct/Identity)".
  EXPECT_EQ(AddPedigreeRelation(*project, 3, 0, 2, true), 0);
  project->random_seed = false;
  // A fixed seed of 5 makes the median read here match the one written to the report.
  project->simulation_seed = 5;
  return project;
}

TEST(SimulationDlgTest, IdentityCaseRunsShowsItsResultsAndReportsTheIdentity) {
  HeadlessHost host;
  auto project = SampleOfTheFatherCase();
  const std::vector<double> before = EngineLikelihoods(*project);
  const std::string report = TempPath("identity_report.txt");
  std::string median;
  host.script().dialog("Simulation", [&](Driver& d) {
    d.type(res::IDC_SIM_NUMBER, "100");
    d.click(res::IDC_SIM_SIMULATE);
    d.click(res::IDC_SIM_CLOSE);
  });
  host.script().dialog("Simulation results", [&](Driver& d) {
    EXPECT_EQ(d.items(res::IDC_SIMRES_NUMERATOR),
              (std::vector<std::string>{"Paternity", "Unrelated", "Sample is F", "Show all"}));
    // Item 2 is "Sample is F". With three pedigrees this numerator has two denominators, each
    // shown once with the numerator true and once with the denominator true: 2 × 2 = 4 rows.
    d.select(res::IDC_SIMRES_NUMERATOR, 2);
    ASSERT_EQ(d.row_count(res::IDC_SIMRES_LIST), 4);
    // Under Paternity S is somebody else: the identity is excluded (LR 0) in nearly every run.
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 3, 0), "Sample is F");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 3, 1), "Paternity (TRUE)");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 3, 2), "0");
    // With S the father's own sample and no typing errors, the identity beats paternity with S
    // unrelated in every simulation.
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 0), "Sample is F (TRUE)");
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 1), "Paternity");
    // Pedigree 3 was simulated under "Sample is F". Column 2 over column 0 is its LR against
    // Paternity, and its smallest value being above 1 means every run favoured the identity.
    const std::vector<double> lrs = SortedLrs(project->pedigrees.GetAt(3)->simulation, 2, 0);
    EXPECT_GT(lrs.front(), 1.0);
    // The median is kept so the report line below can be checked against the same text.
    median = G4((lrs[49] + lrs[50]) / 2);
    EXPECT_EQ(d.cell(res::IDC_SIMRES_LIST, 1, 2), median);
    d.click(res::IDC_SIMRES_REPORT);
    d.click(res::IDC_SIMRES_CLOSE);
  });
  host.script().file().choose(report);
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();
  EXPECT_TRUE(project->simulation_results_valid);
  EXPECT_EQ(project->pedigrees.GetAt(3)->simulation.rows, 100);
  EXPECT_EQ(EngineLikelihoods(*project), before);  // the case's typings are back in the engine
  const std::string text = ReadFile(report);
  EXPECT_NE(text.find("| Pedigree: Sample is F\n|\n| Parent                    Child\n"
                      "| ------                    -----\n| F                         C\n"
                      "| F                         S (Direct/Identity)\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("| Sample is F (TRUE) Paternity     " + median), std::string::npos) << text;
  std::remove(report.c_str());
}

TEST(SimulationDlgTest, IdentitiesThatCannotBeDrawnAreRefusedBeforeAnythingIsAsked) {
  HeadlessHost host;
  auto project = SampleOfTheFatherCase();
  // S is F's father in the identity pedigree: the one individual would be its own parent.
  ASSERT_EQ(AddPedigreeRelation(*project, 3, 2, 0, false), 0);
  // Raw data saving would ask for a file after a run. With no file dialog scripted, the refusal
  // must come before any run or prompt.
  project->save_raw_data = true;
  host.script().dialog("Simulation", [&](Driver& d) {
    d.type(res::IDC_SIM_NUMBER, "100");
    d.click(res::IDC_SIM_SIMULATE);
    d.click(res::IDC_SIM_CLOSE);
  });
  host.script()
      .message("The pedigree \"Sample is F\" cannot be simulated: its identity relations make a person its own parent.")
      .expect_caption("Error")
      .answer(ui::IDOK);
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();  // no file dialog, no results window
  EXPECT_FALSE(project->simulation_results_valid);
  // No pedigree keeps a partial table from the refused run.
  for (const PedigreeRecord& p : project->pedigrees) EXPECT_EQ(p.simulation.rows, 0);
}

TEST(SimulationDlgTest, CancelKeepsNothingAndOpensNoResults) {
  HeadlessHost host;
  auto project = PaternityCase();
  project->random_seed = false;
  const std::vector<double> before = EngineLikelihoods(*project);
  int polls = 0;
  // The callback runs each time a window takes input, and on the 150th time it clicks Cancel on
  // that window.
  host.on_take_input = [&](ui::Dialog& window) {
    if (++polls == 150) window.user_click(ui::IDCANCEL);
  };
  host.script().dialog("Simulation", [&](Driver& d) {
    d.type(res::IDC_SIM_NUMBER, "1000");
    d.click(res::IDC_SIM_SIMULATE);
    d.click(res::IDC_SIM_RESULTS);  // nothing: the run was cancelled
    d.click(res::IDC_SIM_CLOSE);
  });
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();
  // The count staying at exactly 150 shows that no window took input after the Cancel click.
  EXPECT_EQ(polls, 150);  // the run stopped at the click
  EXPECT_FALSE(project->simulation_results_valid);
  for (const PedigreeRecord& p : project->pedigrees) EXPECT_EQ(p.simulation.rows, 0);
  EXPECT_EQ(EngineLikelihoods(*project), before);
  // Neither the progress window nor a results window is left open after the dialog closes.
  EXPECT_TRUE(host.OpenWindows().empty());
}

TEST(SimulationDlgTest, ACancelledRunLeavesTheLastFinishedRunForResults) {
  HeadlessHost host;
  auto project = PaternityCase();
  project->random_seed = false;
  int polls = 0;
  bool cancel = false;
  host.on_take_input = [&](ui::Dialog& window) {
    // Cancelling is armed only after the first run, so that run of 100 finishes and opens its
    // results window.
    if (cancel && ++polls == 150) window.user_click(ui::IDCANCEL);
  };
  std::vector<double> finished;
  int results_shown = 0;
  // Both results windows must show the same 100-row table, so the cancelled 1000-run attempt
  // cannot have replaced the finished run's likelihoods.
  const auto expect_the_finished_run = [&](Driver& r) {
    ++results_shown;
    EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.rows, 100);
    EXPECT_EQ(project->pedigrees.GetAt(1)->simulation.log_likelihoods, finished);
    EXPECT_EQ(r.row_count(res::IDC_SIMRES_LIST), 2);
    r.click(res::IDC_SIMRES_CLOSE);
  };
  host.script().dialog("Simulation", [&](Driver& d) {
    d.type(res::IDC_SIM_NUMBER, "100");
    // The results window is scripted inside the dialog, before the click, because the Simulate
    // click itself opens it. The finished run's likelihoods are taken from the project at that
    // moment.
    host.script().dialog("Simulation results", [&](Driver& r) {
      finished = project->pedigrees.GetAt(1)->simulation.log_likelihoods;
      expect_the_finished_run(r);
    });
    d.click(res::IDC_SIM_SIMULATE);
    cancel = true;
    d.type(res::IDC_SIM_NUMBER, "1000");
    d.click(res::IDC_SIM_SIMULATE);  // cancelled: no results window
    EXPECT_EQ(polls, 150);
    // This window is scripted only after the cancelled run, so a results window opened by that run
    // would have nothing to match.
    host.script().dialog("Simulation results", expect_the_finished_run);
    d.click(res::IDC_SIM_RESULTS);  // the run of this opening that finished
    d.click(res::IDC_SIM_CLOSE);
  });
  RunSimulationFromPedigrees(*project, nullptr);
  host.Finish();
  EXPECT_EQ(results_shown, 2);
  // The finished run of this opening keeps the results marked valid, even after a later run was
  // cancelled.
  EXPECT_TRUE(project->simulation_results_valid);
}

TEST(SimulationDlgTest, SaveDataNeedsExactlyTwoPedigrees) {
  HeadlessHost host;
  auto project = PaternityCase();
  // A third pedigree without relations is enough for Save data to refuse. The results window is
  // opened directly, with no run.
  AddPedigree(*project, "Third", {});
  host.script().dialog("Simulation results", [&](Driver& d) {
    d.click(res::IDC_SIMRES_SAVE_DATA);
    d.click(res::IDC_SIMRES_CLOSE);
  });
  host.script().message("Currently only works with two pedigrees").answer(ui::IDOK);
  CSimulationResultsDlg results(project.get());
  results.DoModal();
  host.Finish();
}

}  // namespace
