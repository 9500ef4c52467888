#include "io/reports/dna_comparison_table.h"

#include <gtest/gtest.h>

#include "io/reports/report_case.h"
#include "ui/headless/headless_host.h"
#include "file_test_support.h"

using ui::headless::HeadlessHost;

TEST(SaveCompareTable, SmallCaseResultModeMatchesTheExpectedFile) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const PedigreeRecord* paternity = project->pedigrees.GetAt(1);
    const std::string path = TestOutputFolder("SaveCompareTable.SmallCase") + "/compare.txt";
    const double total = paternity->system_lrs[0] * paternity->system_lrs[1];
    EXPECT_EQ(SaveCompareTable(*project, path, true, project->persons, paternity, {total}), 0);
    EXPECT_EQ(ReadWholeFile(path), ReadFixture("trio_comparison_table.txt"));
    host.Finish();
}

TEST(SaveCompareTable, SinglePersonAndPlainModes) {
    auto project = MakeReportCase();
    ItemList<PersonRecord> one;
    AddPerson(one, "Child", 1, -1, false, {{1, 1, 3}, {2, 2, 0}});
    // 1/RMP, theta 0: 1 / (2 x .25 x .4) = 5; vWA with allele 0 counts as untyped: 1.
    EXPECT_EQ(ComposeCompareTable(*project, false, one, nullptr, {5.0, 1.0, 5.0}),
              "System\t1/RMP\tChild\t\n"
              "D3S1358\t5\t15, 17\t\n"
              "vWA\t1\t17, -\t\n"
              "Total 1/RMP: 5\n");
    EXPECT_EQ(ComposeCompareTable(*project, false, project->persons, nullptr, {}),
              "System\tMother\tChild\tAlleged father\t\n"
              "D3S1358\t15, 16\t15, 17\t17, 17\t\n"
              "vWA\t17, 18\t17, 18\t18, 18\t\n");
}

TEST(SaveCompareTable, StoredPerSystemLrsAndMissingValues) {
    auto project = MakeReportCase();
    PedigreeRecord& half = *project->pedigrees.GetAt(3);
    half.system_lrs = {-1.0};  // shorter than the system list: the missing cell stays empty
    ItemList<PersonRecord> none;
    EXPECT_EQ(ComposeCompareTable(*project, true, none, &half, {}),
              "System\tLR\t\n"
              "D3S1358\t-1\t\n"
              "vWA\t\t\n"
              "Total LR: \n");
}

TEST(SaveCompareTable, UnopenableFileIsReported) {
    HeadlessHost host;
    auto project = MakeReportCase();
    const std::string folder = TestOutputFolder("SaveCompareTable.Unopenable");
    host.script().message(test_files::OutputFailure(test_files::NoFolderReason(folder + "/missing", "x.txt")));
    EXPECT_EQ(SaveCompareTable(*project, folder + "/missing/x.txt", false, project->persons, nullptr, {}), -1);
    host.Finish();
}
