// Names in what a simulation writes: the raw data, genotype and LR files keep the columns of their
// header for a standard reader whatever a name holds, and the report stays whole and valid UTF-8,
// its statistics in line by the characters a reader sees, its persons told apart.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/project/message_name.h"
#include "core/project/written_name.h"
#include "delimited_table.h"
#include "io/text/text_file.h"
#include "simulation/simulation_output.h"
#include "simulation/simulation_run.h"
#include "simulation/simulation_test_support.h"

using namespace names_in_files;
using namespace simulation_test;

namespace {

// The paternity case with the father, the child, the first pedigree, the first system and its first
// allele named from `name`.
std::unique_ptr<ProjectData> NamedCase(const std::string& name) {
  auto project = PaternityCase();
  project->persons.GetAt(1)->name = name;
  project->persons.GetAt(2)->name = name + " 2";
  project->pedigrees.GetAt(1)->name = name;
  AlleleSystem& system = *project->GetActiveSystems()->GetAt(1);
  system.name = name;
  system.alleles.GetAt(1)->name = name;
  return project;
}

std::string Report(const ProjectData& project) {
  std::ostringstream out;
  WriteSimulationReportText(out, project, false, "DATE\n");
  return out.str();
}

// Every row from `first` on has as many fields as row `first`.
void ExpectEvenRows(const DelimitedTable& table, std::size_t first) {
  ASSERT_GT(table.rows.size(), first);
  for (std::size_t r = first; r < table.rows.size(); ++r)
    EXPECT_EQ(table.rows[r].size(), table.rows[first].size()) << "row " << r;
}

}  // namespace

TEST(NamesInSimulationFiles, FilesOfBadNamesKeepTheirColumns) {
  PythonCsvCheck python;
  int run = 0;
  for (const HardName& hard : HardNames()) {
    SCOPED_TRACE(hard.what);
    auto project = NamedCase(hard.name);
    SimulationRequest request;
    request.simulations = 20;
    request.seed = 5;
    request.raw_file = request.genotype_file = true;
    request.raw_path = TempPath("names_raw" + std::to_string(++run) + ".txt");
    request.genotype_path = TempPath("names_genotypes" + std::to_string(run) + ".txt");
    ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
    const std::string lr_path = TempPath("names_lr" + std::to_string(run) + ".txt");
    ASSERT_EQ(WriteSimulationLrFile(*project, lr_path, false), 0);

    // Raw data: the count line, an empty line, then the header and 20 x 2 x 2 rows of 12 fields.
    const std::string raw = ReadFile(request.raw_path);
    const DelimitedTable raw_table = ReadDelimited(raw, '\t');
    ASSERT_EQ(raw_table.error, "");
    EXPECT_EQ(raw_table.rows.size(), 3u + 80u);
    ExpectEvenRows(raw_table, 2);
    EXPECT_EQ(raw_table.rows[2].size(), 12u);
    EXPECT_EQ(raw_table.rows[2][3], "logLikelihod(" + WrittenName(hard.name) + ")");
    EXPECT_EQ(raw_table.rows[2][5], WrittenName(hard.name));
    EXPECT_EQ(raw_table.rows[3][1], WrittenName(hard.name));
    // Genotypes: the header and 20 x 2 x 2 rows of 8 fields.
    const std::string genotypes = ReadFile(request.genotype_path);
    const DelimitedTable genotype_table = ReadDelimited(genotypes, '\t');
    ASSERT_EQ(genotype_table.error, "");
    EXPECT_EQ(genotype_table.rows.size(), 1u + 80u);
    ExpectEvenRows(genotype_table, 0);
    EXPECT_EQ(genotype_table.rows[0].size(), 8u);
    EXPECT_EQ(genotype_table.rows[0][2], WrittenName(hard.name) + " 1");
    EXPECT_EQ(genotype_table.rows[1][0], WrittenName(hard.name));
    // LRs: a title, an empty line, three heading rows and 20 rows, all of one width.
    const std::string lrs = ReadFile(lr_path);
    const DelimitedTable lr_table = ReadDelimited(lrs, '\t');
    ASSERT_EQ(lr_table.error, "");
    EXPECT_EQ(lr_table.rows.size(), 2u + 3u + 20u);
    ExpectEvenRows(lr_table, 2);
    EXPECT_EQ(lr_table.rows[2][1], WrittenName(hard.name));
    for (const std::string* text : {&raw, &genotypes, &lrs}) EXPECT_TRUE(IsValidUtf8(*text));
    python.Add(request.raw_path, '\t', RowLengths(raw_table));
    python.Add(request.genotype_path, '\t', RowLengths(genotype_table));
    python.Add(lr_path, '\t', RowLengths(lr_table));

    // The report: whole, one line for each line of the report of plain names.
    const std::string report = Report(*project);
    EXPECT_TRUE(IsValidUtf8(report));
    EXPECT_EQ(Lines(report).size(), Lines(Report(*NamedCase("Plain"))).size());
    EXPECT_NE(report.find("| Pedigree: " + WrittenName(hard.name) + "\n"), std::string::npos);
  }
  python.Check();
  for (int k = 1; k <= run; ++k)
    for (const char* file : {"names_raw", "names_genotypes", "names_lr"})
      std::remove(TempPath(file + std::to_string(k) + ".txt").c_str());
}

TEST(NamesInSimulationFiles, ReportLinesUpAndTellsApart) {
  auto project = PaternityCase();
  project->persons.GetAt(1)->name = kBody1;
  project->persons.GetAt(2)->name = kBody2;
  project->pedigrees.GetAt(1)->name = kReneeDecomposed;
  project->pedigrees.GetAt(2)->name = "\xD9\x85\xDB\x8C" + kZwnj + "\xD8\xAE";  // four letters, a joiner
  SimulationRequest request;
  request.simulations = 20;
  request.seed = 5;
  ASSERT_EQ(RunSimulation(*project, request).outcome, SimulationOutcome::kFinished);
  const std::string report = Report(*project);
  EXPECT_TRUE(IsValidUtf8(report));
  const std::vector<std::string> shown = ColumnNameList(NamesOf(project->persons), 20);
  ASSERT_NE(shown[0], shown[1]);
  EXPECT_NE(report.find("| " + shown[0] + "    Male"), std::string::npos);
  EXPECT_NE(report.find("| " + shown[1] + "    Female"), std::string::npos);
  EXPECT_NE(report.find("| " + shown[0] + "      " + shown[1] + "\n"), std::string::npos);
  // The statistics start at column 30 on every row, after two names of up to 14 columns.
  int rows = 0;
  for (const std::string& line : Lines(report)) {
    if (line.find(" (TRUE)") == std::string::npos) continue;
    EXPECT_EQ(FromColumn(line, 29)[0], ' ') << line;
    EXPECT_NE(FromColumn(line, 30)[0], ' ') << line;
    ++rows;
  }
  EXPECT_EQ(rows, 4);
}
